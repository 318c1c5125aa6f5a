#include "services/DatabaseHelper.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

#include <chrono>
#include <future>
#include <utility>

Q_LOGGING_CATEGORY(lcDatabaseHelper, "clients.mobile.common.dao.DatabaseHelper", QtCriticalMsg)

QString DatabaseHelper::PASSWORD;

namespace {

sqlite3 *g_connection = nullptr;
QString g_storageDirectory;
QString g_passPhraseOverride; // null: read the setting

const char *const CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS account ( "
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "centralServer VARCHAR(100) NOT NULL, "
    "marvoss VARCHAR(50) NOT NULL, "
    "username VARCHAR(50) NOT NULL, "
    "password VARCHAR(50) NOT NULL,"
    "lastLogin DATETIME )";

// Files SQLite keeps beside the database; they belong to whichever file they sit next to.
const char *const COMPANION_SUFFIXES[] = {"-journal", "-wal", "-shm"};

QString readPassPhraseSetting()
{
    if (!g_passPhraseOverride.isNull())
        return g_passPhraseOverride;
    if (qEnvironmentVariableIsSet(DatabaseHelper::PASS_PHRASE_ENV))
        return qEnvironmentVariable(DatabaseHelper::PASS_PHRASE_ENV);
    const QSettings settings;
    const QVariant value = settings.value(DatabaseHelper::PASS_PHRASE_SETTING);
    if (value.isValid())
        return value.toString();
    return DatabaseHelper::DEFAULT_PASS_PHRASE;
}

bool exec(sqlite3 *db, const char *sql, QString *error)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// 1 when the table exists, 0 when not, -1 when the schema cannot be read (wrong key, damage).
int accountTableExists(sqlite3 *db, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='account'", -1,
                                &stmt, nullptr);
    int result = -1;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            result = sqlite3_column_int(stmt, 0) > 0 ? 1 : 0;
    }
    if (result < 0 && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return result;
}

// Opens the file with the key and reads its schema, which is where a wrong key or a damaged
// file shows. Sets *isNew when the file has no table yet (a new file, or one left empty by an
// interrupted first start).
sqlite3 *openKeyed(const QString &file, QByteArray key, bool *isNew, QString *error)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(file);
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // The key begins with a zero byte: it goes with its length, never as a C string.
    rc = sqlite3_key(db, key.constData(), int(key.size()));
    key.fill('\0');
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    // Fixed rather than left to the library default, which differs between SQLCipher releases.
    if (!exec(db, "PRAGMA cipher_page_size = 1024", error)) {
        sqlite3_close(db);
        return nullptr;
    }
    const int exists = accountTableExists(db, error);
    if (exists < 0) {
        sqlite3_close(db);
        return nullptr;
    }
    *isNew = exists == 0;
    if (*isNew && (!exec(db, "PRAGMA page_size = 1024", error) || !exec(db, "PRAGMA auto_vacuum = NONE", error))) {
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1)
        qCWarning(lcDatabaseHelper) << "account database is read-only:" << file;
    return db;
}

// Moves the file and its companions aside under one time-stamped name; false when the file
// stays where it is.
bool moveAside(const QString &file, QString *aside)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = file + QStringLiteral(".unreadable-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = file + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(file, target))
        return false;
    for (const char *suffix : COMPANION_SUFFIXES) {
        const QString companion = file + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !QFile::rename(companion, target + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    *aside = target;
    return true;
}

bool createTable(sqlite3 *db)
{
    QString error;
    if (!db || !exec(db, CREATE_TABLE_SQL, &error)) {
        qCWarning(lcDatabaseHelper) << "cannot create the account table:" << error;
        return false;
    }
    return true;
}

struct Opened
{
    sqlite3 *db = nullptr;
    DatabaseHelper::OpenResult result = DatabaseHelper::OpenResult::Failed;
    QString phrase;
};

// The whole open of a file, touching no shared state, so that it may run on any thread.
Opened openFile(const QString &file, QString phrase)
{
    QByteArray key = DatabaseHelper::buildKey(phrase);
    if (key.isEmpty()) {
        qCWarning(lcDatabaseHelper) << "pass phrase setting is not 14 UTF-8 bytes long; using the default";
        phrase = DatabaseHelper::DEFAULT_PASS_PHRASE;
        key = DatabaseHelper::buildKey(phrase);
    }

    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        qCWarning(lcDatabaseHelper) << "cannot create the folder of the account database:" << info.absolutePath();

    bool isNew = false;
    QString error;
    sqlite3 *db = openKeyed(file, key, &isNew, &error);
    using Result = DatabaseHelper::OpenResult;
    Result result = isNew ? Result::Created : Result::Opened;
    if (!db && info.exists()) {
        QString aside;
        if (moveAside(file, &aside)) {
            qCWarning(lcDatabaseHelper).nospace() << "account database " << file << " could not be opened (" << error
                                                  << "); moved to " << aside << ", creating a new one";
            db = openKeyed(file, key, &isNew, &error);
            result = Result::Recreated;
        } else {
            qCWarning(lcDatabaseHelper) << "account database" << file << "could not be opened (" << error
                                        << ") nor moved aside";
        }
    }
    key.fill('\0');
    if (!db) {
        qCWarning(lcDatabaseHelper) << "account database unavailable:" << file << error;
        return {nullptr, Result::Failed, phrase};
    }
    if (isNew && !createTable(db)) {
        sqlite3_close(db);
        return {nullptr, Result::Failed, phrase};
    }
    qCDebug(lcDatabaseHelper) << "account database open:" << file << (isNew ? "(new)" : "");
    return {db, result, phrase};
}

// An open running on its thread, the file it opens, and the work that waits for its end.
std::future<Opened> g_pendingOpen;
QString g_openFile;
QList<std::pair<QPointer<QObject>, std::function<void()>>> g_waitingForOpen;

// Lives on the thread that starts the opens, which may be before the application object
// exists: the end of an open is posted to it.
QObject &openNotifier()
{
    static QObject notifier;
    return notifier;
}

} // namespace

// Takes over the connection of an open that has ended (waiting for it if need be) and runs
// the work that waited for it.
void DatabaseHelper::settlePendingOpen()
{
    if (!g_pendingOpen.valid())
        return;
    const Opened opened = g_pendingOpen.get();
    g_connection = opened.db;
    PASSWORD = opened.phrase;
    const auto waiting = std::exchange(g_waitingForOpen, {});
    for (const auto &[context, work] : waiting) {
        if (context)
            work();
    }
}

// The process must not end under a running key derivation (its crypto library is torn down at
// exit): the application's end waits for it and keeps the connection, as an open one is kept.
// The work that waited belongs to objects that are gone.
void DatabaseHelper::endPendingOpen()
{
    g_waitingForOpen.clear();
    settlePendingOpen();
}

DatabaseHelper::OpenResult DatabaseHelper::openDatabase(const QString &file)
{
    closeDatabase();
    const Opened opened = openFile(file, readPassPhraseSetting());
    g_connection = opened.db;
    g_openFile = file;
    PASSWORD = opened.phrase;
    return opened.result;
}

void DatabaseHelper::openDatabaseInBackground(const QString &file)
{
    if ((g_pendingOpen.valid() || g_connection) && g_openFile == file)
        return;
    closeDatabase();
    g_openFile = file;
    qRemovePostRoutine(&DatabaseHelper::endPendingOpen); // once in the list
    qAddPostRoutine(&DatabaseHelper::endPendingOpen);
    QObject *notifier = &openNotifier();
    g_pendingOpen = std::async(std::launch::async, [file, phrase = readPassPhraseSetting(), notifier] {
        Opened opened = openFile(file, phrase);
        QMetaObject::invokeMethod(notifier, &DatabaseHelper::settlePendingOpen, Qt::QueuedConnection);
        return opened;
    });
}

void DatabaseHelper::whenOpen(QObject *context, std::function<void()> work)
{
    // An open that ended before anything could be told (no event loop yet) is taken over now.
    if (g_pendingOpen.valid() && g_pendingOpen.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        settlePendingOpen();
    if (!g_pendingOpen.valid()) {
        work();
        return;
    }
    g_waitingForOpen.append({QPointer<QObject>(context), std::move(work)});
}

sqlite3 *DatabaseHelper::sqlConnection()
{
    settlePendingOpen();
    return g_connection;
}

void DatabaseHelper::closeDatabase()
{
    settlePendingOpen();
    if (g_connection) {
        sqlite3_close_v2(g_connection);
        g_connection = nullptr;
    }
    g_openFile.clear();
}

bool DatabaseHelper::createDatabase()
{
    return createTable(g_connection);
}

QString DatabaseHelper::storageDirectory()
{
    if (!g_storageDirectory.isEmpty())
        return g_storageDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DatabaseHelper::setStorageDirectory(const QString &directory)
{
    g_storageDirectory = directory;
}

QString DatabaseHelper::databasePath(const QString &fileName)
{
    return QDir(storageDirectory()).filePath(fileName);
}

void DatabaseHelper::setPassPhrase(const QString &phrase)
{
    g_passPhraseOverride = phrase;
}

QByteArray DatabaseHelper::buildKey(const QString &phrase)
{
    const QByteArray utf8 = phrase.toUtf8();
    if (utf8.size() != KEY_LENGTH - 2)
        return {};
    QByteArray key;
    key.reserve(KEY_LENGTH);
    key.append(char((utf8.size() >> 8) & 0xff));
    key.append(char(utf8.size() & 0xff));
    key.append(utf8);
    return key;
}
