#include "remote/MarvossRemoteStub.h"

#include "model/CSAuthTokenVO.h"
#include "platform/Clock.h"
#include "remote/DeleteUserResponder.h"
#include "remote/GetAllUsersResponder.h"
#include "remote/GetCentralServerAuthTokenResponder.h"
#include "remote/GetClientConfigResponder.h"
#include "remote/GetServerConfigResponder.h"
#include "remote/Marvoss.h"
#include "remote/MarvossResponder.h"
#include "remote/ServerAdminResponder.h"
#include "remote/TokenLoginResponder.h"
#include "remote/UserResponder.h"
#include "shell/ModuleShell.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMarvossRemoteStub, "common.remote.MarvossRemoteStub", QtCriticalMsg)

namespace {

void sending(const char *operation)
{
    qCDebug(lcMarvossRemoteStub).noquote() << QLatin1String(operation) + QStringLiteral(" sending request to server.");
}

void waiting(const char *operation)
{
    qCDebug(lcMarvossRemoteStub).noquote() << QLatin1String(operation) + QStringLiteral(" waiting for response from server.");
}

XmlElement::Ptr element(QStringView name, std::initializer_list<std::pair<QStringView, QString>> attributes)
{
    XmlElement::Ptr e = XmlElement::create(name);
    for (const auto &[key, value] : attributes)
        e->setAttribute(key, value);
    return e;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::shared_ptr<MarvossRemoteStub> MarvossRemoteStub::getInstance()
{
    static const std::shared_ptr<MarvossRemoteStub> instance(new MarvossRemoteStub());
    return instance;
}

QString MarvossRemoteStub::getSessionID()
{
    return ModuleShell::getInstance()->getInitParameters().value(Marvoss::SESSION_ID).toString();
}

void MarvossRemoteStub::notYetAvailable(QStringView operation)
{
    qCWarning(lcMarvossRemoteStub) << operation << "is not available in this build; no request was sent";
}

// Session, configuration and accounts

void MarvossRemoteStub::log(const QStringList &lines)
{
    XmlElement::Ptr debug = XmlElement::create(u"debug");
    for (const QString &line : lines) {
        XmlElement::Ptr entry = element(u"entry", {{u"level", QStringLiteral("0")}});
        // UTF-8 bytes, one unbroken Base64 text.
        entry->setText(QString::fromLatin1(line.toUtf8().toBase64()));
        debug->appendChild(entry);
    }
    executeServiceCall(LOG_MESSAGE_URI, POST, std::make_shared<MarvossResponder<>>(nullptr, nullptr), debug);
}

void MarvossRemoteStub::getCentralServerAuthToken(const QString &portalURL, const QString &deviceName, const QString &userName,
                                                  const QString &password, AuthTokenSuccess success, AuthTokenFault fault)
{
    sending("getCentralServerAuthToken");
    XmlElement::Ptr body = element(u"session", {{u"marvoss", deviceName}, {u"username", userName}, {u"password", password}});
    executeServiceCall(portalURL, POST,
                       std::make_shared<GetCentralServerAuthTokenResponder>(deviceName, userName, password, std::move(success),
                                                                            std::move(fault)),
                       body, {}, true, true);
    waiting("getCentralServerAuthToken");
}

void MarvossRemoteStub::tokenLogin(const TokenPtr &token, TokenLoginSuccess success, TokenLoginFault fault)
{
    sending("tokenLogin");
    const QString url = (token ? token->cpeURL() : QString()) + USER_SESSION_HREF;
    XmlElement::Ptr body = element(u"session", {{u"code", token ? token->authToken() : QString()}});
    executeServiceCall(url, POST, std::make_shared<TokenLoginResponder>(token, std::move(success), std::move(fault)), body);
    waiting("tokenLogin");
}

void MarvossRemoteStub::getClientConfig(ClientConfigSuccess success, Fault fault)
{
    qCDebug(lcMarvossRemoteStub) << "getClientConfig loading client config file.";
    const ToolBox::QueryPairs pairs{{CONFIG_FILE_NO_CACHE_PARAM, QString::number(Clock::currentTimeMillis())}};
    executeServiceCall(CONFIG_FILE_URI, GET, std::make_shared<GetClientConfigResponder>(std::move(success), std::move(fault)),
                       nullptr, pairs);
    qCDebug(lcMarvossRemoteStub) << "getClientConfig waiting for config file to load.";
}

void MarvossRemoteStub::getServerConfig(const QString &uri, ServerConfigSuccess success, Fault fault)
{
    sending("getServerConfig");
    executeServiceCall(uri, GET, std::make_shared<GetServerConfigResponder>(std::move(success), std::move(fault)));
    waiting("getServerConfig");
}

void MarvossRemoteStub::getUser(const QString &uri, UserSuccess success, Fault fault)
{
    sending("getUser");
    executeServiceCall(uri, GET, std::make_shared<UserResponder>(std::move(success), std::move(fault)));
    waiting("getUser");
}

XmlElement::Ptr MarvossRemoteStub::userElement(const QString &userName, const QString &displayName, const QString &password,
                                               bool isAdmin, bool isFamilyMember)
{
    return element(u"user", {{u"name", QStringLiteral("")},
                             {u"displayName", displayName},
                             {u"password", password},
                             {u"isAdmin", flag(isAdmin)},
                             {u"isFamily", QStringLiteral("")},
                             {u"username", userName},
                             {u"isFamilyMember", flag(isFamilyMember)}});
}

void MarvossRemoteStub::createUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin,
                                   bool isFamilyMember, UserSuccess success, Fault fault)
{
    sending("createUser");
    executeServiceCall(USERS_URI, POST, std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       userElement(userName, displayName, password, isAdmin, isFamilyMember));
    waiting("createUser");
}

void MarvossRemoteStub::updateUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin,
                                   bool isFamilyMember, UserSuccess success, Fault fault)
{
    sending("updateUser");
    executeServiceCall(USERS_URI + u'/' + encodePathSegment(userName), PUT,
                       std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       userElement(userName, displayName, password, isAdmin, isFamilyMember));
    waiting("updateUser");
}

void MarvossRemoteStub::deleteUser(const QString &userName, UserNameSuccess success, Fault fault)
{
    sending("deleteUser");
    executeServiceCall(USERS_URI + u'/' + encodePathSegment(userName), DELETE,
                       std::make_shared<DeleteUserResponder>(userName, std::move(success), std::move(fault)));
    waiting("deleteUser");
}

void MarvossRemoteStub::getAllUsers(UsersSuccess success, Fault fault)
{
    sending("getAllUsers");
    executeServiceCall(USERS_URI, GET, std::make_shared<GetAllUsersResponder>(std::move(success), std::move(fault)));
    waiting("getAllUsers");
}

void MarvossRemoteStub::validateLogin(const QString &userName, const QString &password, UserSuccess success, Fault fault)
{
    sending("validateLogin");
    executeServiceCall(USER_SESSION_HREF, POST, std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       element(u"session", {{u"user", userName}, {u"password", password}}));
    waiting("validateLogin");
}

void MarvossRemoteStub::setGuestPassword(const QString &email, const QString &oldPassword, const QString &newPassword,
                                         UserSuccess success, Fault fault)
{
    sending("setGuestPassword");
    executeServiceCall(GUESTS_URI + encodePathSegment(email), PUT,
                       std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       element(u"user", {{u"email", email}, {u"oldpass", oldPassword}, {u"password", newPassword}}));
    waiting("setGuestPassword");
}

void MarvossRemoteStub::resetGuestPassword(const QString &email, Done success, Fault fault)
{
    qCDebug(lcMarvossRemoteStub) << "ResetGuestPassword sending request to server.";
    executeServiceCall(GUESTS_URI + encodePathSegment(email), PUT,
                       std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"user", {{u"email", email}, {u"reset", QStringLiteral("")}}));
    qCDebug(lcMarvossRemoteStub) << "ResetGuestPassword waiting for response from server.";
}

void MarvossRemoteStub::logout(UserSuccess success, Fault fault)
{
    sending("logout");
    executeServiceCall(USER_SESSION_HREF + u'/' + encodePathSegment(getSessionID()), DELETE,
                       std::make_shared<UserResponder>(std::move(success), std::move(fault)));
    waiting("logout");
}

void MarvossRemoteStub::setReleaseVersion(const QString &release)
{
    storeReleaseVersion(release);
}

QString MarvossRemoteStub::getReleaseVersion() const
{
    return releaseVersion();
}

void MarvossRemoteStub::getServerNotifs(Document success, Fault fault)
{
    executeServiceCall(GET_NOTIFS_URI, GET, std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::restart(Done success, Fault fault)
{
    sending("restart");
    executeServiceCall(SERVER_ADMIN_URI, PUT, std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"command", {{u"name", QStringLiteral("restart")}}));
    waiting("restart");
}

void MarvossRemoteStub::shutdown(Done success, Fault fault)
{
    sending("shutdown");
    executeServiceCall(SERVER_ADMIN_URI, PUT, std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"command", {{u"name", QStringLiteral("shutdown")}}));
    waiting("shutdown");
}

void MarvossRemoteStub::setUserPassword(const QString &userName, const QString &password, Done success, Fault fault)
{
    sending("setUserPassword");
    executeServiceCall(USERS_URI + u'/' + encodePathSegment(userName) + QStringLiteral("/password"), PUT,
                       std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"user", {{u"password", password}}));
    waiting("setUserPassword");
}

// Operations of the other families: each replaces its placeholder below.

void MarvossRemoteStub::getActiveJobs(const QString &userId, Callback<const QList<JobPtr> &> success, Fault fault)
{
    notYetAvailable(u"getActiveJobs");
}

void MarvossRemoteStub::getTerminatedJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &, const QList<JobPtr> &> success, Callback<const ServicePtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getTerminatedJobs");
}

void MarvossRemoteStub::cancelJob(const JobPtr &job, Callback<const JobPtr &, const JobPtr &> success, Callback<const JobPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"cancelJob");
}

void MarvossRemoteStub::clearJob(const JobPtr &job, Callback<const JobPtr &> success, Callback<const JobPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"clearJob");
}

void MarvossRemoteStub::clearAllJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &> success, Callback<const ServicePtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"clearAllJobs");
}

void MarvossRemoteStub::getLogs(const JobPtr &job, Callback<const JobPtr &, const QList<std::shared_ptr<LogVO>> &> success, Callback<const JobPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getLogs");
}

void MarvossRemoteStub::getMediaSources(Callback<const QList<std::shared_ptr<MediaSourceVO>> &> success, Fault fault)
{
    notYetAvailable(u"getMediaSources");
}

void MarvossRemoteStub::getDirectoryListing(const QString &href, Document success, Fault fault)
{
    notYetAvailable(u"getDirectoryListing");
}

void MarvossRemoteStub::getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length, bool folderFilter, const QString &mediaFilter, const QString &sort, Callback<const XmlElement::Ptr &, const FolderPtr &, int, const QString &, int, const QString &> success, Callback<const MarvossErrors &, const FolderPtr &, int, const QString &, int, const QString &> fault, bool audioDetails)
{
    notYetAvailable(u"getDirectoryContents");
}

void MarvossRemoteStub::getDirectoryAncestors(const QString &href, Callback<const QString &, const AssetPtr &> success, Callback<const QString &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getDirectoryAncestors");
}

void MarvossRemoteStub::search(const QString &keywords, bool showProgress, Callback<const std::shared_ptr<SearchResultsVO> &, bool> success, Callback<const MarvossErrors &, const QString &, bool> fault)
{
    notYetAvailable(u"search");
}

void MarvossRemoteStub::getDirectoryBackupContents(const std::shared_ptr<BackupAssetVO> &asset, int offset, int length, bool backgroundTask, Callback<const XmlElement::Ptr &, const std::shared_ptr<BackupAssetVO> &, int, int, bool> success, Callback<const MarvossErrors &, const std::shared_ptr<BackupAssetVO> &, int, int, bool> fault)
{
    notYetAvailable(u"getDirectoryBackupContents");
}

void MarvossRemoteStub::scheduleBackupJob(const std::shared_ptr<BackupJobVO> &job, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    notYetAvailable(u"scheduleBackupJob");
}

void MarvossRemoteStub::getDirectoryLastModified(const FolderPtr &folder, Callback<const FolderPtr &, qint32> success, Callback<const FolderPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getDirectoryLastModified");
}

void MarvossRemoteStub::getFileSystemLastModified(const AssetPtr &asset, Callback<const QString &, qint32> success, Fault fault)
{
    notYetAvailable(u"getFileSystemLastModified");
}

void MarvossRemoteStub::createDirectory(const FolderPtr &parent, const QString &name, Callback<const FolderPtr &, const QString &, const AssetPtr &> success, Fault fault)
{
    notYetAvailable(u"createDirectory");
}

void MarvossRemoteStub::renameAsset(const AssetPtr &asset, const QString &newName, Callback<const AssetPtr &, const AssetPtr &> success, Fault fault)
{
    notYetAvailable(u"renameAsset");
}

void MarvossRemoteStub::updateAlbumCover(const AlbumPtr &album, const AssetPtr &cover, Callback<const AlbumPtr &> success, Fault fault)
{
    notYetAvailable(u"updateAlbumCover");
}

void MarvossRemoteStub::setDirectoryDMASharing(const FolderPtr &folder, bool share, Callback<const FolderPtr &, const AssetPtr &> success, Fault fault)
{
    notYetAvailable(u"setDirectoryDMASharing");
}

void MarvossRemoteStub::deleteMediaAsset(const AssetPtr &asset, Callback<const AssetPtr &> success, Fault fault)
{
    notYetAvailable(u"deleteMediaAsset");
}

void MarvossRemoteStub::deleteMultipleMediaAssets(const Assets &assets, Callback<const Assets &> success, Fault fault)
{
    notYetAvailable(u"deleteMultipleMediaAssets");
}

void MarvossRemoteStub::getAlbumList(const QString &uri, Document success, Fault fault)
{
    notYetAvailable(u"getAlbumList");
}

void MarvossRemoteStub::createAlbum(const UserPtr &user, const AlbumPtr &album, Callback<const AlbumPtr &, const AlbumPtr &> success, Callback<const AlbumPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"createAlbum");
}

void MarvossRemoteStub::copyAssets(const FolderPtr &target, const Assets &assets, Callback<const FolderPtr &, const Assets &, const Assets &> success, Fault fault)
{
    notYetAvailable(u"copyAssets");
}

void MarvossRemoteStub::moveAssets(const FolderPtr &source, const FolderPtr &target, const Assets &assets, Callback<const FolderPtr &, const FolderPtr &, const Assets &, const Assets &> success, Fault fault)
{
    notYetAvailable(u"moveAssets");
}

void MarvossRemoteStub::addAssetsToAlbum(const AlbumPtr &album, const Assets &assets, Callback<const AlbumPtr &, const XmlElement::Ptr &> success, Fault fault)
{
    notYetAvailable(u"addAssetsToAlbum");
}

void MarvossRemoteStub::getAlbumContents(const AlbumPtr &album, int offset, const QString &startHref, int length, const QString &mediaFilter, const QString &sort, Callback<const XmlElement::Ptr &, const AlbumPtr &, int, const QString &, int, const QString &> success, Fault fault, bool audioDetails)
{
    notYetAvailable(u"getAlbumContents");
}

void MarvossRemoteStub::orderAlbum(const AlbumPtr &album, const Assets &assets, qint32 index, Callback<const AlbumPtr &, const Assets &, qint32> success, Callback<const MarvossErrors &, const AlbumPtr &, const Assets &, qint32> fault)
{
    notYetAvailable(u"orderAlbum");
}

void MarvossRemoteStub::getAssetDetails(const AssetPtr &asset, Callback<const AssetPtr &> success, Callback<const AssetPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getAssetDetails");
}

void MarvossRemoteStub::setAssetDetails(const AssetPtr &asset, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    notYetAvailable(u"setAssetDetails");
}

void MarvossRemoteStub::getAssetDetailsTags(const AssetPtr &asset, Document success, Fault fault)
{
    notYetAvailable(u"getAssetDetailsTags");
}

void MarvossRemoteStub::setAssetDetailsTags(const AssetPtr &asset, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    notYetAvailable(u"setAssetDetailsTags");
}

void MarvossRemoteStub::saveMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, double position, Callback<const std::shared_ptr<MultimediaAssetVO> &, const std::shared_ptr<MultimediaAssetVO> &, double> success, Callback<const MarvossErrors &, const std::shared_ptr<MultimediaAssetVO> &, double> fault)
{
    notYetAvailable(u"saveMediaPlaybackSession");
}

void MarvossRemoteStub::resetMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, Callback<const std::shared_ptr<MultimediaAssetVO> &> success, Callback<const MarvossErrors &, const std::shared_ptr<MultimediaAssetVO> &> fault)
{
    notYetAvailable(u"resetMediaPlaybackSession");
}

void MarvossRemoteStub::setImageRotateLeft(const AssetPtr &asset, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    notYetAvailable(u"setImageRotateLeft");
}

void MarvossRemoteStub::setImageRotateRight(const AssetPtr &asset, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    notYetAvailable(u"setImageRotateRight");
}

void MarvossRemoteStub::setUserPreference(const PreferencePairs &pairs, Callback<const Preferences &> success, Callback<const PreferencePairs &, const MarvossErrors &> fault)
{
    notYetAvailable(u"setUserPreference");
}

void MarvossRemoteStub::setServerPreference(const PreferencePairs &pairs, Callback<const Preferences &> success, Callback<const PreferencePairs &, const MarvossErrors &> fault)
{
    notYetAvailable(u"setServerPreference");
}

void MarvossRemoteStub::getUserPreferences(Callback<const Preferences &> success, Fault fault)
{
    notYetAvailable(u"getUserPreferences");
}

void MarvossRemoteStub::getServerPreferences(Callback<const Preferences &> success, Fault fault, const QString &category)
{
    notYetAvailable(u"getServerPreferences");
}

void MarvossRemoteStub::getGalleryListing(const UserPtr &user, Document success, Callback<const UserPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getGalleryListing");
}

void MarvossRemoteStub::sendSharingEmail(const AlbumPtr &album, Callback<const XmlElement::Ptr &, const AlbumPtr &> success, Callback<const MarvossErrors &, const AlbumPtr &> fault)
{
    notYetAvailable(u"sendSharingEmail");
}

void MarvossRemoteStub::getThemesListing(const QString &themesURI, const QString &locale, Callback<const QList<std::shared_ptr<AlbumTheme>> &> success, Fault fault)
{
    notYetAvailable(u"getThemesListing");
}

void MarvossRemoteStub::getTheme(const AlbumPtr &album, const QString &locale, Callback<const AlbumPtr &, const std::shared_ptr<AlbumTheme> &> success, Fault fault)
{
    notYetAvailable(u"getTheme");
}

void MarvossRemoteStub::getContacts(const UserPtr &user, Callback<const UserPtr &, const Contacts &> success, Callback<const UserPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getContacts");
}

void MarvossRemoteStub::createContact(const UserPtr &user, const ContactPtr &contact, Callback<const UserPtr &, const ContactPtr &> success, Callback<const UserPtr &, const ContactPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"createContact");
}

void MarvossRemoteStub::createContacts(const UserPtr &user, const Contacts &contacts, Callback<const UserPtr &, const Contacts &, const Contacts &> success, Callback<const UserPtr &, const Contacts &, const MarvossErrors &> fault)
{
    notYetAvailable(u"createContacts");
}

void MarvossRemoteStub::editContact(const UserPtr &user, const ContactPtr &contact, const QString &previousEmail, Callback<const UserPtr &, const ContactPtr &, const QString &> success, Callback<const UserPtr &, const ContactPtr &, const QString &, const MarvossErrors &> fault)
{
    notYetAvailable(u"editContact");
}

void MarvossRemoteStub::deleteContact(const UserPtr &user, const ContactPtr &contact, Callback<const UserPtr &, const ContactPtr &> success, Callback<const UserPtr &, const ContactPtr &, const MarvossErrors &> fault)
{
    notYetAvailable(u"deleteContact");
}

void MarvossRemoteStub::checkSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault)
{
    notYetAvailable(u"checkSoftwareUpdates");
}

void MarvossRemoteStub::checkLocalSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault)
{
    notYetAvailable(u"checkLocalSoftwareUpdates");
}

void MarvossRemoteStub::downloadSoftwareUpdate(Done success, Fault fault)
{
    notYetAvailable(u"downloadSoftwareUpdate");
}

void MarvossRemoteStub::applySoftwareUpdate(const QString &fileName, Done success, Fault fault)
{
    notYetAvailable(u"applySoftwareUpdate");
}

void MarvossRemoteStub::cancelUpdateDownload(Callback<const QString &> success, Fault fault)
{
    notYetAvailable(u"cancelUpdateDownload");
}

void MarvossRemoteStub::cancelUpdate(Callback<const QString &> success, Fault fault)
{
    notYetAvailable(u"cancelUpdate");
}

void MarvossRemoteStub::checkUpdateDownloadProgress(Callback<const QString &> success, Fault fault)
{
    notYetAvailable(u"checkUpdateDownloadProgress");
}

void MarvossRemoteStub::checkUpdateApplyProgress(Callback<const QString &> success, Fault fault)
{
    notYetAvailable(u"checkUpdateApplyProgress");
}

void MarvossRemoteStub::deleteUpdate(const QString &fileName, Done success, Fault fault)
{
    notYetAvailable(u"deleteUpdate");
}

void MarvossRemoteStub::getDiskspace(Document success, Fault fault)
{
    notYetAvailable(u"getDiskspace");
}

void MarvossRemoteStub::isStorageAvailable(const QString &storageClass, const UserPtr &user, Callback<const std::shared_ptr<StorageAvailabilityVO> &> success, Callback<const MarvossErrors &, const QString &> fault)
{
    notYetAvailable(u"isStorageAvailable");
}

void MarvossRemoteStub::getStorageReport(const QString &storageClass, const UserPtr &user, Callback<const StorageReportPtr &> success, Fault fault)
{
    notYetAvailable(u"getStorageReport");
}

void MarvossRemoteStub::executeBackupJob(const std::shared_ptr<BackupJobVO> &job, Document success, Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &> fault)
{
    notYetAvailable(u"executeBackupJob");
}

void MarvossRemoteStub::getAd(const QString &pageId, Callback<const std::shared_ptr<AdVO> &> success, Fault fault)
{
    notYetAvailable(u"getAd");
}

void MarvossRemoteStub::checkModuleUpdates(const QString &moduleName, Callback<double> success, Fault fault)
{
    notYetAvailable(u"checkModuleUpdates");
}

void MarvossRemoteStub::executeBatchRPC(const QList<std::shared_ptr<RPCVO>> &calls, Callback<const QList<std::shared_ptr<RPCVO>> &> success, Fault fault)
{
    notYetAvailable(u"executeBatchRPC");
}

void MarvossRemoteStub::getBackupDiskspace(Callback<const StorageReportPtr &> success, Fault fault)
{
    notYetAvailable(u"getBackupDiskspace");
}

void MarvossRemoteStub::getDiskSpaceWarnings(Callback<const QList<std::shared_ptr<StorageDeviceVO>> &> success, Fault fault)
{
    notYetAvailable(u"getDiskSpaceWarnings");
}

void MarvossRemoteStub::getDownloadURL(const Assets &assets, Callback<const Assets &, const QString &> success, Callback<const Assets &, const MarvossErrors &> fault)
{
    notYetAvailable(u"getDownloadURL");
}

