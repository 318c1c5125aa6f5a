/*
 * Finds the two programs relative to the running benchmark's own directory, and prepares a client
 * home whose account store points at a fake device. start() launches the fake first, because the
 * environment needs its CA file and the stored account its sign-in URL.
 */
#include "support/BenchClient.h"

#include "services/AccountDAO.h"
#include "services/AccountVO.h"
#include "services/DatabaseHelper.h"
#include "support/FakeDeviceProcess.h"
#include "support/TimedLaunch.h"

#include <QCoreApplication>
#include <QDir>

namespace BenchClient {

QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../src/app/orvelle"));
}

QString emptyWindowPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("bench_empty_window"));
}

bool SignedInHome::start(QString *error)
{
    // fake() dereferences this pointer, so it may be called only after start().
    m_fake = std::make_unique<FakeDeviceProcess>();
    if (!m_fake->start(error))
        return false;
    const FakeDeviceProcess &fake = *m_fake;
    m_environment = TimedLaunch::clientEnvironment(m_home.path());
    m_environment.insert(QStringLiteral("ORVELLE_CA_FILE"), fake.caFile());
    // Taken from the client's own XDG_DATA_HOME, so that the account is written under the data
    // directory the client is given.
    const QString storage = m_environment.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/Orvelle");
    DatabaseHelper::setStorageDirectory(storage);
    m_store = DatabaseHelper::databasePath(QStringLiteral("marvoss.db"));
    DatabaseHelper::openDatabase(m_store);
    const bool stored = AccountDAO::insertAccount(AccountVO(-1, fake.signInUrl(), FakeDeviceProcess::DEVICE_NAME,
                                                            FakeDeviceProcess::USER_NAME, FakeDeviceProcess::PASSWORD));
    DatabaseHelper::closeDatabase();
    // Done whether or not the insert succeeded: the setting is static and would outlive this
    // object.
    DatabaseHelper::setStorageDirectory(QString());
    if (!stored && error)
        *error = QStringLiteral("the account store %1 could not be written").arg(m_store);
    return stored;
}

} // namespace BenchClient
