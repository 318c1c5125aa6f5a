/*
 * Builds the demo library, brings up the device and then the portal in front of it, and can write
 * an account store for a client. Calls run in that order: the store takes its sign-in address and
 * credentials from what start() set up. A step that fails leaves its reason in m_error and returns
 * false.
 */
#include "fakes/FakeDemoServers.h"

#include "services/AccountDAO.h"
#include "services/AccountVO.h"
#include "services/DatabaseHelper.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The demo library, with a folder of many photos in the second media source and a second
// owner's album of some of them beside the user's own.
FakeLibrary demoLibrary(const QString &owner)
{
    FakeLibrary library = FakeLibrary::demo(owner);
    const QList<const FakeAsset *> roots = library.mediaSourceRoots();
    const QString garden = library.addPhotoFolder(roots.last()->href, QStringLiteral("Garden"), 18);
    FakeAsset album;
    album.name = QStringLiteral("Garden in spring");
    album.type = QStringLiteral("folder");
    album.album = true;
    album.owner = FakeDemoServers::SECOND_OWNER;
    album.ownerFullName = QStringLiteral("Alex Moreau");
    const QString albumHref = library.add({}, album).href;
    // The album lists the first 5 of the folder's 18 photo hrefs. The photos' own parent links are
    // not touched here, so an ancestor walk from one does not pass through the album.
    library.find(albumHref)->children = library.find(garden)->children.mid(0, 5);
    return library;
}

} // namespace

FakeDemoServers::FakeDemoServers() = default;
// Members go in reverse order of declaration, so the portal and the admin routes are destroyed
// before the device they were given a pointer to.
FakeDemoServers::~FakeDemoServers() = default;

bool FakeDemoServers::start(const Options &options)
{
    m_options = options;
    FakeDevice::Account account;
    account.userName = options.userName;
    account.password = options.password;
    account.displayName = QStringLiteral("Demo User");
    account.isAdmin = true;
    m_device.addAccount(account);
    m_device.setLibrary(demoLibrary(options.userName));
    // The account, library and admin routes are in place before the device starts to listen, so
    // the first request already finds them.
    m_adminRoutes = std::make_unique<FakeAdminRoutes>(&m_device);
    if (!m_device.start(options.devicePort)) {
        m_error = QStringLiteral("The device cannot listen on port %1").arg(options.devicePort);
        return false;
    }
    // The CA must exist before the portal starts, which takes its certificate chain and key from
    // it.
    if (!m_ca.create(QStringLiteral("Orvelle fake portal CA"))) {
        m_error = m_ca.errorString();
        return false;
    }
    m_portal.addDevice(options.deviceName, &m_device);
    if (!m_portal.start(m_ca.serverChain(), m_ca.serverKey(), options.portalPort)) {
        m_error = QStringLiteral("The portal cannot listen on port %1").arg(options.portalPort);
        return false;
    }
    return true;
}

bool FakeDemoServers::writeAccountStore(const QString &file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        m_error = QStringLiteral("Cannot create the folder of %1").arg(file);
        return false;
    }
    // Any result but Failed goes on to the insert; after Failed the insert is skipped. The
    // database is closed in both cases.
    const bool written = DatabaseHelper::openDatabase(file) != DatabaseHelper::OpenResult::Failed
                         && AccountDAO::insertAccount(AccountVO(-1, signInUrl(), m_options.deviceName,
                                                                m_options.userName, m_options.password));
    DatabaseHelper::closeDatabase();
    if (!written)
        m_error = QStringLiteral("Cannot write the account store %1").arg(file);
    return written;
}
