#include "remote/MarvossRemoteStub.h"

#include "common/IModuleShell.h"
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

// Editing, sharing and administration
#include "model/BackupAssetVO.h"
#include "model/BackupJobVO.h"
#include "model/ContactVO.h"
#include "model/JobVO.h"
#include "model/PreferenceVO.h"
#include "model/ServiceVO.h"
#include "remote/AddAssetsToAlbumResponder.h"
#include "remote/CancelJobResponder.h"
#include "remote/ClearAllJobsResponder.h"
#include "remote/ClearJobResponder.h"
#include "remote/CopyAssetsResponder.h"
#include "remote/CreateAlbumResponder.h"
#include "remote/CreateContactResponder.h"
#include "remote/CreateContactsResponder.h"
#include "remote/CreateDirectoryResponder.h"
#include "remote/DeleteAssetResponder.h"
#include "remote/DeleteContactResponder.h"
#include "remote/DeleteMultipleAssetsResponder.h"
#include "remote/EditContactResponder.h"
#include "remote/ExecuteBackupJobResponder.h"
#include "remote/GetAdsResponder.h"
#include "remote/GetContactsResponder.h"
#include "remote/GetDirectoryBackupContentsResponder.h"
#include "remote/GetDiskSpaceReportResponder.h"
#include "remote/GetDiskspaceResponder.h"
#include "remote/GetDownloadURLResponder.h"
#include "remote/GetLogsResponder.h"
#include "remote/GetPreferencesResponder.h"
#include "remote/GetStorageStatisticsResponder.h"
#include "remote/GetTagsResponder.h"
#include "remote/GetTerminatedJobsResponder.h"
#include "remote/GetThemeResponder.h"
#include "remote/GetThemesListingResponder.h"
#include "remote/IsStorageAvailableResponder.h"
#include "remote/MoveAssetsResponder.h"
#include "remote/OrderAlbumResponder.h"
#include "remote/RenameAssetResponder.h"
#include "remote/RequestBodies.h"
#include "remote/ScheduleBackupJobResponder.h"
#include "remote/SendSharingEmailResponder.h"
#include "remote/ServerResponder.h"
#include "remote/SetDetailsResponder.h"
#include "remote/SetDirectoryDMASharingResponder.h"
#include "remote/SetImageRotateLeftResponder.h"
#include "remote/SetImageRotateRightResponder.h"
#include "remote/SetServerPreferenceResponder.h"
#include "remote/SetTagsResponder.h"
#include "remote/SetUserPreferenceResponder.h"
#include "remote/UnsentRequest.h"
#include "remote/UpdateAlbumCoverResponder.h"
#include "remote/UpdateResponder.h"
#include "remote/UpdateStatusResponder.h"
#include "remote/checkModuleUpdatesResponder.h"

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
    const std::shared_ptr<UserVO> user = IModuleShell::instance()->user();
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
    return IModuleShell::instance()->getInitParameters().value(Marvoss::SESSION_ID).toString();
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
    if (userId.isEmpty())
        return UnsentRequest::faultLast(u"getActiveJobs", u"user id", std::move(fault));
    qCDebug(lcMarvossRemoteStub).noquote() << QStringLiteral("get jobs for user:") + userId + QStringLiteral(" sending request to server.");
    executeServiceCall(buildGetActiveJobsURI(userId), GET,
                       std::make_shared<GetActiveJobsResponder>(userId, std::move(success), std::move(fault)), nullptr,
                       {{GET_JOBS_FILTER_PARAM, GET_ACTIVE_JOBS_FILTER}});
    qCDebug(lcMarvossRemoteStub).noquote() << QStringLiteral("get jobs for user:") + userId + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getTerminatedJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &, const QList<JobPtr> &> success, Callback<const ServicePtr &, const MarvossErrors &> fault)
{
    if (!user || user->username().isEmpty() || !service || service->name().isEmpty())
        return UnsentRequest::faultLast(u"getTerminatedJobs", u"user or service", std::move(fault), service);
    const QString label = QStringLiteral("getTerminatedJobs for") + service->id();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    executeServiceCall(buildGetTerminatedJobsURI(user->username(), service->name()), GET,
                       std::make_shared<GetTerminatedJobsResponder>(service, std::move(success), std::move(fault)), nullptr,
                       {{GET_JOBS_FILTER_PARAM, GET_TERMINATED_JOBS_FILTER}});
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::cancelJob(const JobPtr &job, Callback<const JobPtr &, const JobPtr &> success, Callback<const JobPtr &, const MarvossErrors &> fault)
{
    if (!job || job->href().isEmpty())
        return UnsentRequest::faultLast(u"cancelJob", u"job", std::move(fault), job);
    const QString label = QStringLiteral("cancelJob:") + job->href();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    executeServiceCall(job->href(), PUT, std::make_shared<CancelJobResponder>(job, std::move(success), std::move(fault)),
                       parseTemplate(CANCEL_JOB_REQUEST_BODY));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::clearJob(const JobPtr &job, Callback<const JobPtr &> success, Callback<const JobPtr &, const MarvossErrors &> fault)
{
    if (!job || job->href().isEmpty())
        return UnsentRequest::faultLast(u"clearJob", u"job", std::move(fault), job);
    const QString label = QStringLiteral("clearJob:") + job->href();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    executeServiceCall(job->href(), DELETE, std::make_shared<ClearJobResponder>(job, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::clearAllJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &> success, Callback<const ServicePtr &, const MarvossErrors &> fault)
{
    if (!user || user->username().isEmpty() || !service || service->name().isEmpty())
        return UnsentRequest::faultLast(u"clearAllJobs", u"user or service", std::move(fault), service);
    const QString label = QStringLiteral("clearAllJobs:") + service->id();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    executeServiceCall(buildClearAllJobsURI(user->username(), service->name()), DELETE,
                       std::make_shared<ClearAllJobsResponder>(service, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getLogs(const JobPtr &job, Callback<const JobPtr &, const QList<std::shared_ptr<LogVO>> &> success, Callback<const JobPtr &, const MarvossErrors &> fault)
{
    if (!job || job->href().isEmpty())
        return UnsentRequest::faultLast(u"getLogs", u"job", std::move(fault), job);
    const QString label = QStringLiteral("getLogs for") + job->href();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    executeServiceCall(job->href() + LOGS, GET, std::make_shared<GetLogsResponder>(job, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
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
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"getDirectoryBackupContents", u"backup node", std::move(fault), asset, offset, length,
                                         backgroundTask);
    sending("getDirectoryBackupContents");
    ToolBox::QueryPairs pairs;
    if (offset != -1)
        pairs.append({DIR_CONTENTS_OFFSET_PARAM, QString::number(offset)});
    pairs.append({DIR_CONTENTS_LENGTH_PARAM, QString::number(length)});
    pairs.append({DIR_CONTENTS_FOLDER_FILTER_PARAM, QStringLiteral("true")});
    pairs.append({DIR_CONTENTS_MEDIA_FILTER_PARAM, QStringLiteral("all")});
    executeServiceCall(asset->href(), GET,
                       std::make_shared<GetDirectoryBackupContentsResponder>(asset, offset, length, backgroundTask,
                                                                             std::move(success), std::move(fault)),
                       nullptr, pairs);
    waiting("getDirectoryBackupContents");
}

void MarvossRemoteStub::scheduleBackupJob(const std::shared_ptr<BackupJobVO> &job, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    if (!job)
        return UnsentRequest::faultFirst(u"scheduleBackupJob", u"job", std::move(fault), AssetPtr());
    if (!job->m_assets)
        return;
    sending("scheduleBackupJob");
    for (const std::shared_ptr<BackupAssetVO> &asset : *job->m_assets) {
        if (!asset)
            continue;
        executeServiceCall(asset->href(), PUT, std::make_shared<ScheduleBackupJobResponder>(asset, success, fault),
                           RequestBodies::backupSchedule(*job));
    }
    waiting("scheduleBackupJob");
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
    if (!parent || parent->href().isEmpty())
        return UnsentRequest::faultLast(u"createDirectory", u"parent folder", std::move(fault));
    sending("createDirectory");
    XmlElement::Ptr body = parseTemplate(CREATE_DIRECTORY_XML_REQUEST);
    body->setAttribute(u"name", name);
    executeServiceCall(parent->href(), POST,
                       std::make_shared<CreateDirectoryResponder>(parent, name, RequestOwner::signedIn(), std::move(success),
                                                                  std::move(fault)),
                       body);
    waiting("createDirectory");
}

void MarvossRemoteStub::renameAsset(const AssetPtr &asset, const QString &newName, Callback<const AssetPtr &, const AssetPtr &> success, Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"renameAsset", u"node", std::move(fault));
    sending("renameAsset");
    executeServiceCall(asset->href() + NAME, PUT, std::make_shared<RenameAssetResponder>(asset, std::move(success), std::move(fault)),
                       element(u"file", {{u"name", newName}}));
    waiting("renameAsset");
}

void MarvossRemoteStub::updateAlbumCover(const AlbumPtr &album, const AssetPtr &cover, Callback<const AlbumPtr &> success, Fault fault)
{
    if (!album || album->href().isEmpty() || !cover)
        return UnsentRequest::faultLast(u"updateAlbumCover", u"album or cover", std::move(fault));
    sending("updateAlbumCover");
    executeServiceCall(album->href() + QStringLiteral("/cover"), PUT,
                       std::make_shared<UpdateAlbumCoverResponder>(album, std::move(success), std::move(fault)),
                       element(u"file", {{u"href", cover->href()}}));
    waiting("updateAlbumCover");
}

void MarvossRemoteStub::setDirectoryDMASharing(const FolderPtr &folder, bool share, Callback<const FolderPtr &, const AssetPtr &> success, Fault fault)
{
    if (!folder || folder->href().isEmpty())
        return UnsentRequest::faultLast(u"setDirectoryDMASharing", u"folder", std::move(fault));
    sending("setDirectoryDMASharing");
    executeServiceCall(folder->href(), PUT,
                       std::make_shared<SetDirectoryDMASharingResponder>(folder, RequestOwner::signedIn(), std::move(success),
                                                                         std::move(fault)),
                       element(u"file", {{u"sharingWithDMA", trueFalse(share)}}));
    waiting("setDirectoryDMASharing");
}

void MarvossRemoteStub::deleteMediaAsset(const AssetPtr &asset, Callback<const AssetPtr &> success, Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"deleteMediaAsset", u"node", std::move(fault));
    sending("deleteMediaAsset");
    executeServiceCall(asset->href(), DELETE, std::make_shared<DeleteAssetResponder>(asset, std::move(success), std::move(fault)));
    waiting("deleteMediaAsset");
}

void MarvossRemoteStub::deleteMultipleMediaAssets(const Assets &assets, Callback<const Assets &> success, Fault fault)
{
    sending("deleteMultipleMediaAssets");
    executeServiceCall(RequestBodies::trashPath(assets), POST,
                       std::make_shared<DeleteMultipleAssetsResponder>(assets, std::move(success), std::move(fault)),
                       RequestBodies::files(assets, true));
    waiting("deleteMultipleMediaAssets");
}

void MarvossRemoteStub::getAlbumList(const QString &uri, Document success, Fault fault)
{
    sending("getAlbumList");
    executeServiceCall(uri, GET, std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
    waiting("getAlbumList");
}

void MarvossRemoteStub::createAlbum(const UserPtr &user, const AlbumPtr &album, Callback<const AlbumPtr &, const AlbumPtr &> success, Callback<const AlbumPtr &, const MarvossErrors &> fault)
{
    if (!user || user->albumsURI().isEmpty() || !album)
        return UnsentRequest::faultLast(u"createAlbum", u"user or album", std::move(fault), album);
    sending("createAlbum");
    executeServiceCall(user->albumsURI(), POST, std::make_shared<CreateAlbumResponder>(album, std::move(success), std::move(fault)),
                       album->getXML());
    waiting("createAlbum");
}

void MarvossRemoteStub::copyAssets(const FolderPtr &target, const Assets &assets, Callback<const FolderPtr &, const Assets &, const Assets &> success, Fault fault)
{
    if (!target || target->href().isEmpty())
        return UnsentRequest::faultLast(u"copyAssets", u"target folder", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "copyAssets sending request(s) to server.";
    executeServiceCall(target->href(), POST,
                       std::make_shared<CopyAssetsResponder>(target, assets, RequestOwner::signedIn(), std::move(success),
                                                             std::move(fault)),
                       RequestBodies::files(assets, true));
    qCDebug(lcMarvossRemoteStub) << "copyAssets waiting for response(s) from server.";
}

void MarvossRemoteStub::moveAssets(const FolderPtr &source, const FolderPtr &target, const Assets &assets, Callback<const FolderPtr &, const FolderPtr &, const Assets &, const Assets &> success, Fault fault)
{
    if (!target || target->href().isEmpty())
        return UnsentRequest::faultLast(u"moveAssets", u"target folder", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "moveAssets sending request(s) to server.";
    executeServiceCall(target->href() + QStringLiteral("/movelist"), POST,
                       std::make_shared<MoveAssetsResponder>(source, target, assets, RequestOwner::signedIn(),
                                                             std::move(success), std::move(fault)),
                       RequestBodies::files(assets, true));
    qCDebug(lcMarvossRemoteStub) << "moveAssets waiting for response(s) from server.";
}

void MarvossRemoteStub::addAssetsToAlbum(const AlbumPtr &album, const Assets &assets, Callback<const AlbumPtr &, const XmlElement::Ptr &> success, Fault fault)
{
    if (!album || album->href().isEmpty())
        return UnsentRequest::faultLast(u"addAssetsToAlbum", u"album", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "addAssetToAlbum sending request to server.";
    // Each folder goes in a request of its own, the other assets together in one more.
    for (const XmlElement::Ptr &body : RequestBodies::albumAdditions(assets))
        executeServiceCall(album->href(), POST, std::make_shared<AddAssetsToAlbumResponder>(album, success, fault), body);
    qCDebug(lcMarvossRemoteStub) << "addAssetTo waiting for response from server.";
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
    const XmlElement::Ptr body = album && !album->href().isEmpty() ? RequestBodies::albumOrder(*album, assets, index) : nullptr;
    if (!body)
        return UnsentRequest::faultFirst(u"orderAlbum", u"album child to anchor the order to", std::move(fault), album, assets,
                                         index);
    sending("orderAlbum");
    executeServiceCall(album->href() + ORDER, POST,
                       std::make_shared<OrderAlbumResponder>(album, assets, index, std::move(success), std::move(fault)), body);
    waiting("orderAlbum");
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
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setAssetDetails", u"node", std::move(fault), asset);
    sending("setAssetDetails");
    executeServiceCall(asset->href(), PUT, std::make_shared<SetDetailsResponder>(asset, std::move(success), std::move(fault)),
                       RequestBodies::withoutChildren(asset));
    waiting("setAssetDetails");
}

void MarvossRemoteStub::getAssetDetailsTags(const AssetPtr &asset, Document success, Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"getAssetDetailsTags", u"node", std::move(fault));
    executeServiceCall(asset->href(), GET, std::make_shared<GetTagsResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::setAssetDetailsTags(const AssetPtr &asset, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setAssetDetailsTags", u"node", std::move(fault), asset);
    // A copy: the tags stay in the node's element. Without tags the request has no body.
    const XmlElement::Ptr xml = asset->getXML();
    const XmlElement::Ptr tags = xml ? xml->firstChild(u"tags") : nullptr;
    executeServiceCall(asset->href() + QStringLiteral("/tags"), PUT,
                       std::make_shared<SetTagsResponder>(asset, std::move(success), std::move(fault)),
                       tags ? tags->deepCopy() : nullptr);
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
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setImageRotateLeft", u"photo", std::move(fault), asset);
    executeServiceCall(asset->href(), PUT,
                       std::make_shared<SetImageRotateLeftResponder>(asset, std::move(success), std::move(fault)),
                       element(u"file", {{u"href", asset->href()}, {u"rotation", QStringLiteral("270")}}));
}

void MarvossRemoteStub::setImageRotateRight(const AssetPtr &asset, Callback<const XmlElement::Ptr &, const AssetPtr &> success, Callback<const MarvossErrors &, const AssetPtr &> fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setImageRotateRight", u"photo", std::move(fault), asset);
    executeServiceCall(asset->href(), PUT,
                       std::make_shared<SetImageRotateRightResponder>(asset, std::move(success), std::move(fault)),
                       element(u"file", {{u"href", asset->href()}, {u"rotation", QStringLiteral("90")}}));
}

void MarvossRemoteStub::setUserPreference(const PreferencePairs &pairs, Callback<const Preferences &> success, Callback<const PreferencePairs &, const MarvossErrors &> fault)
{
    const QString userURI = initParameter(Marvoss::USER_URI);
    if (userURI.isEmpty())
        return UnsentRequest::faultLast(u"setUserPreference", u"user URI of a session", std::move(fault), pairs);
    sending("setUserPreference");
    executeServiceCall(userURI + PREFERENCES, PUT,
                       std::make_shared<SetUserPreferenceResponder>(pairs, std::move(success), std::move(fault)),
                       RequestBodies::userPreferences(pairs));
    waiting("setUserPreference");
}

void MarvossRemoteStub::setServerPreference(const PreferencePairs &pairs, Callback<const Preferences &> success, Callback<const PreferencePairs &, const MarvossErrors &> fault)
{
    const QString serverConfigURI = initParameter(Marvoss::SERVER_CONFIG_URI);
    if (serverConfigURI.isEmpty())
        return UnsentRequest::faultLast(u"setServerPreference", u"server configuration URI of a session", std::move(fault), pairs);
    sending("setServerPreference");
    executeServiceCall(RequestBodies::serverPreferencesPath(serverConfigURI, pairs), PUT,
                       std::make_shared<SetServerPreferenceResponder>(pairs, std::move(success), std::move(fault)),
                       RequestBodies::serverPreferences(pairs));
    waiting("setServerPreference");
}

void MarvossRemoteStub::getUserPreferences(Callback<const Preferences &> success, Fault fault)
{
    const QString userURI = initParameter(Marvoss::USER_URI);
    if (userURI.isEmpty())
        return UnsentRequest::faultLast(u"getUserPreferences", u"user URI of a session", std::move(fault));
    sending("getUserPreferences");
    executeServiceCall(userURI + PREFERENCES, GET, std::make_shared<GetPreferencesResponder>(std::move(success), std::move(fault)));
    waiting("getUserPreferences");
}

void MarvossRemoteStub::getServerPreferences(Callback<const Preferences &> success, Fault fault, const QString &category)
{
    const QString serverConfigURI = initParameter(Marvoss::SERVER_CONFIG_URI);
    if (serverConfigURI.isEmpty())
        return UnsentRequest::faultLast(u"getServerPreferences", u"server configuration URI of a session", std::move(fault));
    sending("getServerPreferences");
    QString path = serverConfigURI + PREFERENCES;
    if (!category.isEmpty())
        path += u'/' + encodePathSegment(category);
    executeServiceCall(path, GET, std::make_shared<GetPreferencesResponder>(std::move(success), std::move(fault)));
    waiting("getServerPreferences");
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
    if (!album || album->href().isEmpty())
        return UnsentRequest::faultFirst(u"sendSharingEmail", u"album", std::move(fault), album);
    sending("sendSharingEmail");
    executeServiceCall(album->href() + EMAIL, POST,
                       std::make_shared<SendSharingEmailResponder>(album, std::move(success), std::move(fault)),
                       XmlElement::create(u"email"));
    waiting("sendSharingEmail");
}

void MarvossRemoteStub::getThemesListing(const QString &themesURI, const QString &locale, Callback<const QList<std::shared_ptr<AlbumTheme>> &> success, Fault fault)
{
    if (themesURI.isEmpty())
        return UnsentRequest::faultLast(u"getThemesListing", u"themes URI", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "getThemesList sending request to server.";
    executeServiceCall(themesURI, GET, std::make_shared<GetThemesListingResponder>(locale, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub) << "getThemesList waiting for response from server.";
}

void MarvossRemoteStub::getTheme(const AlbumPtr &album, const QString &locale, Callback<const AlbumPtr &, const std::shared_ptr<AlbumTheme> &> success, Fault fault)
{
    if (!album || album->theme().isEmpty())
        return UnsentRequest::faultLast(u"getTheme", u"album theme URI", std::move(fault));
    sending("getTheme");
    executeServiceCall(album->theme(), GET, std::make_shared<GetThemeResponder>(album, locale, std::move(success), std::move(fault)));
    waiting("getTheme");
}

void MarvossRemoteStub::getContacts(const UserPtr &user, Callback<const UserPtr &, const Contacts &> success, Callback<const UserPtr &, const MarvossErrors &> fault)
{
    if (!user || user->contactsURI().isEmpty())
        return UnsentRequest::faultLast(u"getContacts", u"user contacts URI", std::move(fault), user);
    sending("getContacts");
    executeServiceCall(user->contactsURI(), GET, std::make_shared<GetContactsResponder>(user, std::move(success), std::move(fault)));
    waiting("getContacts");
}

void MarvossRemoteStub::createContact(const UserPtr &user, const ContactPtr &contact, Callback<const UserPtr &, const ContactPtr &> success, Callback<const UserPtr &, const ContactPtr &, const MarvossErrors &> fault)
{
    if (!user || user->contactsURI().isEmpty() || !contact)
        return UnsentRequest::faultLast(u"createContact", u"user contacts URI or contact", std::move(fault), user, contact);
    sending("createContact");
    executeServiceCall(user->contactsURI(), POST,
                       std::make_shared<CreateContactResponder>(user, contact, std::move(success), std::move(fault)),
                       contact->getXML());
    waiting("createContact");
}

void MarvossRemoteStub::createContacts(const UserPtr &user, const Contacts &contacts, Callback<const UserPtr &, const Contacts &, const Contacts &> success, Callback<const UserPtr &, const Contacts &, const MarvossErrors &> fault)
{
    if (!user || user->contactsURI().isEmpty())
        return UnsentRequest::faultLast(u"createContacts", u"user contacts URI", std::move(fault), user, contacts);
    sending("createContacts");
    XmlElement::Ptr body = XmlElement::create(u"contacts");
    for (const ContactPtr &contact : contacts) {
        if (contact)
            body->appendChild(contact->getXML());
    }
    executeServiceCall(user->contactsURI(), POST,
                       std::make_shared<CreateContactsResponder>(user, contacts, std::move(success), std::move(fault)), body);
    waiting("createContacts");
}

void MarvossRemoteStub::editContact(const UserPtr &user, const ContactPtr &contact, const QString &previousEmail, Callback<const UserPtr &, const ContactPtr &, const QString &> success, Callback<const UserPtr &, const ContactPtr &, const QString &, const MarvossErrors &> fault)
{
    if (!user || user->contactsURI().isEmpty() || !contact || previousEmail.isEmpty())
        return UnsentRequest::faultLast(u"editContact", u"user contacts URI, contact or previous address", std::move(fault), user,
                                        contact, previousEmail);
    sending("editContact");
    executeServiceCall(user->contactsURI() + u'/' + encodePathSegment(previousEmail), PUT,
                       std::make_shared<EditContactResponder>(user, contact, previousEmail, std::move(success), std::move(fault)),
                       contact->getXML());
    waiting("editContact");
}

void MarvossRemoteStub::deleteContact(const UserPtr &user, const ContactPtr &contact, Callback<const UserPtr &, const ContactPtr &> success, Callback<const UserPtr &, const ContactPtr &, const MarvossErrors &> fault)
{
    if (!contact || contact->contactURI().isEmpty())
        return UnsentRequest::faultLast(u"deleteContact", u"contact URI", std::move(fault), user, contact);
    sending("deleteContact");
    executeServiceCall(contact->contactURI(), DELETE,
                       std::make_shared<DeleteContactResponder>(user, contact, std::move(success), std::move(fault)), nullptr,
                       {{QStringLiteral("force"), QStringLiteral("1")}});
    waiting("deleteContact");
}

void MarvossRemoteStub::checkSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault)
{
    sending("checkSoftwareUpdates");
    executeServiceCall(SERVER_CONFIG_URI + QStringLiteral("/updates/web"), GET,
                       std::make_shared<UpdateResponder>(std::move(success), std::move(fault)));
    waiting("checkSoftwareUpdates");
}

void MarvossRemoteStub::checkLocalSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault)
{
    sending("checkLocalSoftwareUpdates");
    executeServiceCall(SERVER_CONFIG_URI + QStringLiteral("/updates/local"), GET,
                       std::make_shared<UpdateResponder>(std::move(success), std::move(fault)));
    waiting("checkLocalSoftwareUpdates");
}

void MarvossRemoteStub::downloadSoftwareUpdate(Done success, Fault fault)
{
    sendAdminCommand("downloadSoftwareUpdate", QStringLiteral("downloadUpdate"), QString(),
                     std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::applySoftwareUpdate(const QString &fileName, Done success, Fault fault)
{
    sendAdminCommand("applySoftwareUpdate", QStringLiteral("applyUpdate"), fileName,
                     std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::cancelUpdateDownload(Callback<const QString &> success, Fault fault)
{
    sendAdminCommand("CancelUpdateDownloadCommand", QStringLiteral("cancelUpdateDownload"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::cancelUpdate(Callback<const QString &> success, Fault fault)
{
    sendAdminCommand("CancelUpdateCommand", QStringLiteral("cancelUpdate"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::checkUpdateDownloadProgress(Callback<const QString &> success, Fault fault)
{
    // The one request of the server API that never carries the release.
    sendAdminCommand("checkUpdateDownloadProgress", QStringLiteral("checkUpdateDownloadProgress"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)), false);
}

void MarvossRemoteStub::checkUpdateApplyProgress(Callback<const QString &> success, Fault fault)
{
    sendAdminCommand("checkUpdateApplyProgress", QStringLiteral("checkUpdateApplyProgress"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::deleteUpdate(const QString &fileName, Done success, Fault fault)
{
    sendAdminCommand("deleteUpdate", QStringLiteral("deleteUpdate"), fileName,
                     std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::getDiskspace(Document success, Fault fault)
{
    sending("getDiskspace");
    executeServiceCall(SERVER_URI + QStringLiteral("/diskspace"), GET,
                       std::make_shared<ServerResponder>(std::move(success), std::move(fault)));
    waiting("getDiskspace");
}

void MarvossRemoteStub::isStorageAvailable(const QString &storageClass, const UserPtr &user, Callback<const std::shared_ptr<StorageAvailabilityVO> &> success, Callback<const MarvossErrors &, const QString &> fault)
{
    if (storageClass.isEmpty())
        return UnsentRequest::faultFirst(u"isStorageAvailable", u"storage class", std::move(fault), storageClass);
    sending("isStorageAvailable");
    executeServiceCall(QStringLiteral("/api/2.0/rest/backup/storage/availability/") + encodePathSegment(storageClass), GET,
                       std::make_shared<IsStorageAvailableResponder>(storageClass, std::move(success), std::move(fault)));
    waiting("isStorageAvailable");
}

void MarvossRemoteStub::getStorageReport(const QString &storageClass, const UserPtr &user, Callback<const StorageReportPtr &> success, Fault fault)
{
    if (storageClass.isEmpty())
        return UnsentRequest::faultLast(u"getStorageReport", u"storage class", std::move(fault));
    sending("getStorageReport");
    executeServiceCall(QStringLiteral("/api/2.0/rest/backup/storage/stats/") + encodePathSegment(storageClass), GET,
                       std::make_shared<GetStorageStatisticsResponder>(storageClass, std::move(success), std::move(fault)));
    waiting("getStorageReport");
}

void MarvossRemoteStub::executeBackupJob(const std::shared_ptr<BackupJobVO> &job, Document success, Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &> fault)
{
    if (!job)
        return UnsentRequest::faultLast(u"executeBackupJob", u"job", std::move(fault), job);
    sending("executeBackupJob");
    executeServiceCall(QStringLiteral("/api/2.0/rest/backup/storage"), POST,
                       std::make_shared<ExecuteBackupJobResponder>(job, std::move(success), std::move(fault)),
                       RequestBodies::backupJob(*job));
    waiting("executeBackupJob");
}

void MarvossRemoteStub::getAd(const QString &pageId, Callback<const std::shared_ptr<AdVO> &> success, Fault fault)
{
    if (pageId.isEmpty())
        return UnsentRequest::faultLast(u"getAd", u"page id", std::move(fault));
    sending("getAd");
    executeServiceCall(ADS_URI + encodePathSegment(pageId), GET, std::make_shared<GetAdsResponder>(std::move(success), std::move(fault)));
    waiting("getAd");
}

void MarvossRemoteStub::checkModuleUpdates(const QString &moduleName, Callback<double> success, Fault fault)
{
    if (moduleName.isEmpty())
        return UnsentRequest::faultLast(u"checkModuleUpdates", u"module name", std::move(fault));
    sending("checkModuleUpdates");
    executeServiceCall(MODULES_URI + encodePathSegment(moduleName) + QStringLiteral("/updates"), GET,
                       std::make_shared<checkModuleUpdatesResponder>(std::move(success), std::move(fault)));
    waiting("checkModuleUpdates");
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
    sending("getBackupDiskspace");
    executeServiceCall(SERVER_URI + QStringLiteral("/diskspace"), GET,
                       std::make_shared<GetDiskspaceResponder>(std::move(success), std::move(fault)));
    waiting("getBackupDiskspace");
}

void MarvossRemoteStub::getDiskSpaceWarnings(Callback<const QList<std::shared_ptr<StorageDeviceVO>> &> success, Fault fault)
{
    sending("getDiskSpaceReport");
    executeServiceCall(SERVER_URI + DISK_SPACE_WARNINGS_URI, GET,
                       std::make_shared<GetDiskSpaceReportResponder>(std::move(success), std::move(fault)));
    waiting("getDiskSpaceReport");
}

void MarvossRemoteStub::getDownloadURL(const Assets &assets, Callback<const Assets &, const QString &> success, Callback<const Assets &, const MarvossErrors &> fault)
{
    const QString path = RequestBodies::downloadPath(assets);
    qCDebug(lcMarvossRemoteStub) << "getDownloadToken sending request to server.";
    executeServiceCall(path, POST, std::make_shared<GetDownloadURLResponder>(assets, path, std::move(success), std::move(fault)),
                       RequestBodies::files(assets, false));
    qCDebug(lcMarvossRemoteStub) << "getDownloadToken waiting for response from server.";
}


// Paths and batch calls of the browsing family

QString MarvossRemoteStub::buildGetDirectoryLastModifiedURI(const AssetVO &asset)
{
    return asset.href() + LAST_MODIFIED;
}

QString MarvossRemoteStub::buildGetMediaSourcesURI()
{
    const std::shared_ptr<UserVO> user = IModuleShell::instance()->user();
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

// Paths and bodies of the editing, sharing and administration families

XmlElement::Ptr MarvossRemoteStub::CDATA(const QString &name, const QString &content)
{
    XmlElement::Ptr e = XmlElement::create(name);
    e->setText(content, true);
    return e;
}

QString MarvossRemoteStub::buildGetTerminatedJobsURI(const QString &userName, const QString &serviceName)
{
    return JOBS_BASE_URI + encodePathSegment(userName) + u'/' + encodePathSegment(serviceName);
}

QString MarvossRemoteStub::buildClearAllJobsURI(const QString &userName, const QString &serviceName)
{
    return buildGetTerminatedJobsURI(userName, serviceName);
}

QString MarvossRemoteStub::initParameter(const QString &key)
{
    return IModuleShell::instance()->getInitParameters().value(key).toString();
}

XmlElement::Ptr MarvossRemoteStub::parseTemplate(const QString &text)
{
    return XmlElement::parse(text.toUtf8());
}

void MarvossRemoteStub::sendAdminCommand(const char *label, const QString &name, const QString &fileName,
                                         std::shared_ptr<IResponder> responder, bool addRelease)
{
    sending(label);
    XmlElement::Ptr command = element(u"command", {{u"name", name}});
    if (!fileName.isNull())
        command->setAttribute(u"filename", fileName);
    executeServiceCall(SERVER_ADMIN_URI, PUT, std::move(responder), command, {}, addRelease);
    waiting(label);
}
