#include "remote/MarvossRemoteStub.h"

#include "model/AlbumVO.h"
#include "model/CSAuthTokenVO.h"
#include "model/FolderVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/RPCVO.h"
#include "model/UserVO.h"
#include "platform/Clock.h"
#include "platform/EcmaScript.h"
#include "remote/DeleteUserResponder.h"
#include "remote/ExecuteBatchRPCResponder.h"
#include "remote/GetActiveJobsResponder.h"
#include "remote/GetAlbumContentsResponder.h"
#include "remote/GetAllUsersResponder.h"
#include "remote/GetAssetDetailsResponder.h"
#include "remote/GetCentralServerAuthTokenResponder.h"
#include "remote/GetClientConfigResponder.h"
#include "remote/GetDirectoryAncestorsResponder.h"
#include "remote/GetDirectoryContentsResponder.h"
#include "remote/GetDirectoryLastModifiedResponder.h"
#include "remote/GetFileSystemLastModifiedResponder.h"
#include "remote/GetGalleryListingResponder.h"
#include "remote/GetMediaSourcesResponder.h"
#include "remote/GetServerConfigResponder.h"
#include "remote/LogoutResponder.h"
#include "remote/Marvoss.h"
#include "remote/MarvossResponder.h"
#include "remote/RequestOwner.h"
#include "remote/ResetMediaPlaybackSessionResponder.h"
#include "remote/SaveMediaPlaybackSessionResponder.h"
#include "remote/SearchResponder.h"
#include "remote/ServerAdminResponder.h"
#include "remote/TokenLoginResponder.h"
#include "remote/UserResponder.h"
#include "shell/ModuleShell.h"

#include <QLoggingCategory>
#include <QTimer>

#include <cmath>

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

QString trueFalse(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The query of a folder or album page, its keys in the device's order.
ToolBox::QueryPairs pageQuery(int offset, const QString &startHref, int length, bool folderFilter, const QString &mediaFilter,
                              const QString &sort, bool audioDetails)
{
    ToolBox::QueryPairs pairs;
    if (offset != -1)
        pairs.append({MarvossRemoteStub::DIR_CONTENTS_OFFSET_PARAM, QString::number(offset)});
    if (!startHref.isEmpty())
        pairs.append({MarvossRemoteStub::DIR_CONTENTS_START_HREF, startHref});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_LENGTH_PARAM, QString::number(length)});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_FOLDER_FILTER_PARAM, trueFalse(folderFilter)});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_MEDIA_FILTER_PARAM, mediaFilter});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_SORT_FILTER_PARAM, sort});
    if (audioDetails)
        pairs.append({MarvossRemoteStub::DIR_CONTENTS_INCLUDE_AUDIO_DETAILS_PARAM, QStringLiteral("true")});
    return pairs;
}

QString signedInUserName()
{
    const std::shared_ptr<UserVO> user = ModuleShell::getInstance()->user();
    return user ? user->username() : QString();
}

// A node handed to a batch call as a QVariant, whichever record type it was stored as.
IMarvoss::AssetPtr assetArgument(const QVariant &value)
{
    if (auto asset = value.value<std::shared_ptr<AssetVO>>())
        return asset;
    if (auto folder = value.value<std::shared_ptr<FolderVO>>())
        return folder;
    if (auto album = value.value<std::shared_ptr<AlbumVO>>())
        return album;
    return nullptr;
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
                       std::make_shared<LogoutResponder>(std::move(success), std::move(fault)));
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
    const QString path = buildGetMediaSourcesURI();
    const QString userName = signedInUserName();
    qCDebug(lcMarvossRemoteStub).noquote() << QStringLiteral("getMediaSources:") + userName + QStringLiteral(" sending request to server.");
    if (path.isNull()) {
        qCWarning(lcMarvossRemoteStub) << "getMediaSources without a signed-in user; no request was sent";
        return;
    }
    executeServiceCall(path, GET, std::make_shared<GetMediaSourcesResponder>(std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << QStringLiteral("getMediaSources for") + userName + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getDirectoryListing(const QString &href, Document success, Fault fault)
{
    sending("getDirectoryListing");
    executeServiceCall(href + DIRECTORY_LISTING, GET, std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
    waiting("getDirectoryListing");
}

void MarvossRemoteStub::getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length, bool folderFilter, const QString &mediaFilter, const QString &sort, Callback<const XmlElement::Ptr &, const FolderPtr &, int, const QString &, int, const QString &> success, Callback<const MarvossErrors &, const FolderPtr &, int, const QString &, int, const QString &> fault, bool audioDetails)
{
    if (!folder) {
        qCWarning(lcMarvossRemoteStub) << "getDirectoryContents without a folder; no request was sent";
        return;
    }
    sending("getDirectoryContents");
    executeServiceCall(folder->href(), GET,
                       std::make_shared<GetDirectoryContentsResponder>(folder, offset, startHref, length, mediaFilter,
                                                                       std::move(success), std::move(fault)),
                       nullptr, pageQuery(offset, startHref, length, folderFilter, mediaFilter, sort, audioDetails));
    waiting("getDirectoryContents");
}

void MarvossRemoteStub::getDirectoryAncestors(const QString &href, Callback<const QString &, const AssetPtr &> success, Callback<const QString &, const MarvossErrors &> fault)
{
    sending("getDirectoryAncestors");
    executeServiceCall(href + ANCESTOR_LISTING, GET,
                       std::make_shared<GetDirectoryAncestorsResponder>(href, RequestOwner::signedIn(), std::move(success),
                                                                        std::move(fault)));
    waiting("getDirectoryAncestors");
}

void MarvossRemoteStub::search(const QString &keywords, bool showProgress, Callback<const std::shared_ptr<SearchResultsVO> &, bool> success, Callback<const MarvossErrors &, const QString &, bool> fault)
{
    sending("search");
    executeServiceCall(SEARCH_URI, GET,
                       std::make_shared<SearchResponder>(keywords, showProgress, RequestOwner::signedIn(), std::move(success),
                                                         std::move(fault)),
                       nullptr, {{SEARCH_KEYWORD_PARAM, keywords}});
    waiting("search");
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
    sending("getDirectoryLastModified");
    if (folder) {
        executeServiceCall(buildGetDirectoryLastModifiedURI(*folder), GET,
                           std::make_shared<GetDirectoryLastModifiedResponder>(folder, std::move(success), std::move(fault)));
    }
    waiting("getDirectoryLastModified");
}

void MarvossRemoteStub::getFileSystemLastModified(const AssetPtr &asset, Callback<const QString &, qint32> success, Fault fault)
{
    sending("getFileSystemLastModified");
    if (asset) {
        executeServiceCall(buildGetDirectoryLastModifiedURI(*asset), GET,
                           std::make_shared<GetFileSystemLastModifiedResponder>(std::move(success), std::move(fault)));
    }
    waiting("getFileSystemLastModified");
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
    sending("getAlbumList");
    executeServiceCall(uri, GET, std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
    waiting("getAlbumList");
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
    if (!album) {
        qCWarning(lcMarvossRemoteStub) << "getAlbumContents without an album; no request was sent";
        return;
    }
    sending("getAlbumContents");
    executeServiceCall(album->href(), GET,
                       std::make_shared<GetAlbumContentsResponder>(album, offset, startHref, length, mediaFilter,
                                                                   std::move(success), std::move(fault)),
                       nullptr, pageQuery(offset, startHref, length, false, mediaFilter, sort, audioDetails));
    waiting("getAlbumContents");
}

void MarvossRemoteStub::orderAlbum(const AlbumPtr &album, const Assets &assets, qint32 index, Callback<const AlbumPtr &, const Assets &, qint32> success, Callback<const MarvossErrors &, const AlbumPtr &, const Assets &, qint32> fault)
{
    notYetAvailable(u"orderAlbum");
}

void MarvossRemoteStub::getAssetDetails(const AssetPtr &asset, Callback<const AssetPtr &> success, Callback<const AssetPtr &, const MarvossErrors &> fault)
{
    if (!asset) {
        qCWarning(lcMarvossRemoteStub) << "getAssetDetails without a node; no request was sent";
        return;
    }
    sending("getAssetDetails");
    const bool container = dynamic_cast<const FolderVO *>(asset.get()) || dynamic_cast<const AlbumVO *>(asset.get());
    executeServiceCall(container ? asset->href() + DETAILS : asset->href(), GET,
                       std::make_shared<GetAssetDetailsResponder>(asset, RequestOwner::signedIn(), std::move(success),
                                                                  std::move(fault)));
    waiting("getAssetDetails");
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
    if (!asset) {
        qCWarning(lcMarvossRemoteStub) << "saveMediaPlaybackSession without a node; no request was sent";
        return;
    }
    if (!std::isfinite(position)) {
        // Nothing the device could store: the caller hears of it as of any other failure.
        qCWarning(lcMarvossRemoteStub) << "saveMediaPlaybackSession with a position that is no number; no request was sent";
        QTimer::singleShot(0, [asset, position, fault = std::move(fault)] {
            if (fault)
                fault({MarvossError(QStringLiteral("The playback position is not a number."), MarvossError::INVALID_PARAMETER)},
                      asset, position);
        });
        return;
    }
    sending("saveMediaPlaybackSession");
    XmlElement::Ptr body = element(u"file", {{u"savedPosition", EcmaScript::numberToString(std::floor(position))}});
    executeServiceCall(asset->href() + SAVED_POSITION, PUT,
                       std::make_shared<SaveMediaPlaybackSessionResponder>(asset, position, RequestOwner::signedIn(),
                                                                           std::move(success), std::move(fault)),
                       body);
    waiting("saveMediaPlaybackSession");
}

void MarvossRemoteStub::resetMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, Callback<const std::shared_ptr<MultimediaAssetVO> &> success, Callback<const MarvossErrors &, const std::shared_ptr<MultimediaAssetVO> &> fault)
{
    if (!asset) {
        qCWarning(lcMarvossRemoteStub) << "resetMediaPlaybackSession without a node; no request was sent";
        return;
    }
    sending("resetMediaPlaybackSession");
    executeServiceCall(asset->href() + SAVED_POSITION, DELETE,
                       std::make_shared<ResetMediaPlaybackSessionResponder>(asset, std::move(success), std::move(fault)));
    waiting("resetMediaPlaybackSession");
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
    if (!user) {
        qCWarning(lcMarvossRemoteStub) << "getGalleryListing without a user; no request was sent";
        return;
    }
    sending("getGalleryListing");
    executeServiceCall(user->uri() + GALLERY, GET,
                       std::make_shared<GetGalleryListingResponder>(user, std::move(success), std::move(fault)));
    waiting("getGalleryListing");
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
    sending("executeBatchRPC");
    // Every call counts its tick, due or not.
    QList<std::shared_ptr<RPCVO>> due;
    for (const std::shared_ptr<RPCVO> &call : calls) {
        if (call && call->isDue())
            due.append(call);
    }
    if (due.isEmpty())
        return;
    XmlElement::Ptr requests = XmlElement::create(u"requests");
    for (const std::shared_ptr<RPCVO> &call : std::as_const(due)) {
        populateBatchRPC(*call);
        // A copy: the call keeps its own element for the next batch.
        requests->appendChild(call->getXML()->deepCopy());
    }
    executeServiceCall(BATCH_OPERATION_URI, POST,
                       std::make_shared<ExecuteBatchRPCResponder>(calls, std::move(success), std::move(fault)), requests);
    waiting("executeBatchRPC");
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


// Paths and batch calls of the browsing family

QString MarvossRemoteStub::buildGetDirectoryLastModifiedURI(const AssetVO &asset)
{
    return asset.href() + LAST_MODIFIED;
}

QString MarvossRemoteStub::buildGetMediaSourcesURI()
{
    const std::shared_ptr<UserVO> user = ModuleShell::getInstance()->user();
    if (!user)
        return QString();
    return USERS_URI + u'/' + encodePathSegment(user->username()) + MEDIA_SOURCES;
}

QString MarvossRemoteStub::buildGetActiveJobsURI(const QString &userId, bool forBatch)
{
    const QString path = JOBS_BASE_URI + encodePathSegment(userId);
    if (!forBatch)
        return path;
    return ToolBox::buildURL(path, {{GET_JOBS_FILTER_PARAM, GET_ACTIVE_JOBS_FILTER}});
}

void MarvossRemoteStub::populateBatchRPC(RPCVO &call)
{
    const QString target = call.target();
    const QVariant first = call.args().value(0);
    const RPCVO::SuccessListener success = call.successListener();
    const RPCVO::FaultListener fault = call.faultListener();
    std::shared_ptr<MarvossResponderBase> responder;
    QString href;

    if (target == RPC_GET_DIRECTORY_LAST_MODIFIED) {
        if (const auto folder = std::dynamic_pointer_cast<FolderVO>(assetArgument(first))) {
            responder = std::make_shared<GetDirectoryLastModifiedResponder>(
                folder,
                [success](const FolderPtr &f, qint32 time) {
                    if (success)
                        success({QVariant::fromValue(f), time});
                },
                [fault](const FolderPtr &, const MarvossErrors &errors) {
                    if (fault)
                        fault(errors);
                });
            href = buildGetDirectoryLastModifiedURI(*folder);
        }
    } else if (target == RPC_GET_FILE_SYSTEM_LAST_MODIFIED) {
        if (const AssetPtr asset = assetArgument(first)) {
            responder = std::make_shared<GetFileSystemLastModifiedResponder>(
                [success](const QString &h, qint32 time) {
                    if (success)
                        success({h, time});
                },
                fault);
            href = buildGetDirectoryLastModifiedURI(*asset);
        }
    } else if (target == RPC_GET_ACTIVE_JOBS) {
        const QString userId = first.toString();
        responder = std::make_shared<GetActiveJobsResponder>(
            userId,
            [success](const QList<JobPtr> &jobs) {
                if (success)
                    success({QVariant::fromValue(jobs)});
            },
            fault);
        href = buildGetActiveJobsURI(userId, true);
    } else if (target == RPC_GET_MEDIA_SOURCES) {
        href = buildGetMediaSourcesURI();
        if (!href.isNull()) {
            responder = std::make_shared<GetMediaSourcesResponder>(
                [success](const MediaSourceList &sources) {
                    if (success)
                        success({QVariant::fromValue(sources)});
                },
                fault);
        }
    } else {
        qCWarning(lcMarvossRemoteStub).noquote() << "batch call for" << target << "has no request";
    }

    call.setResponder(std::move(responder));
    call.setHref(href);
    call.setMethod(GET);
}
