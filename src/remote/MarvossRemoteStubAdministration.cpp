/*
 * Turns administration calls into REST requests of one common shape: check the arguments where
 * there are some to check, log, hand path, method, responder, body and query to
 * executeServiceCall(), and log again. A failed check goes through UnsentRequest to the fault
 * callback instead; faultLast serves callbacks that take the errors last, faultFirst those that
 * take them first. Callbacks are moved into the responder and must not be touched afterwards,
 * except in scheduleBackupJob(), which copies them for several requests. Preference calls first
 * read a base URI from the session's start parameters, and the update commands share one path
 * through sendAdminCommand().
 */
#include "remote/MarvossRemoteStub.h"

#include "common/IModuleShell.h"
#include "model/AlbumVO.h"
#include "model/BackupAssetVO.h"
#include "model/BackupJobVO.h"
#include "model/JobVO.h"
#include "model/ServiceVO.h"
#include "model/UserVO.h"
#include "remote/CancelJobResponder.h"
#include "remote/ClearAllJobsResponder.h"
#include "remote/ClearJobResponder.h"
#include "remote/ExecuteBackupJobResponder.h"
#include "remote/GetActiveJobsResponder.h"
#include "remote/GetAdsResponder.h"
#include "remote/GetDirectoryBackupContentsResponder.h"
#include "remote/GetDiskSpaceReportResponder.h"
#include "remote/GetDiskspaceResponder.h"
#include "remote/GetLogsResponder.h"
#include "remote/GetPreferencesResponder.h"
#include "remote/GetStorageStatisticsResponder.h"
#include "remote/GetTerminatedJobsResponder.h"
#include "remote/GetThemeResponder.h"
#include "remote/GetThemesListingResponder.h"
#include "remote/IsStorageAvailableResponder.h"
#include "remote/Marvoss.h"
#include "remote/RequestBodies.h"
#include "remote/ScheduleBackupJobResponder.h"
#include "remote/ServerAdminResponder.h"
#include "remote/ServerResponder.h"
#include "remote/SetServerPreferenceResponder.h"
#include "remote/SetUserPreferenceResponder.h"
#include "remote/UnsentRequest.h"
#include "remote/UpdateResponder.h"
#include "remote/UpdateStatusResponder.h"
#include "remote/checkModuleUpdatesResponder.h"

#include <QLoggingCategory>

// MarvossRemoteStub, administration: jobs, backups, preferences, themes, updates, storage and ads.

Q_DECLARE_LOGGING_CATEGORY(lcMarvossRemoteStub)

void MarvossRemoteStub::getActiveJobs(const QString &userId, Callback<const QList<JobPtr> &> success, Fault fault)
{
    // Returning the void result reports the fault and leaves the method in one statement. Without
    // the return, the code below would go on with a fault callback that has already been moved
    // from.
    if (userId.isEmpty())
        return UnsentRequest::faultLast(u"getActiveJobs", u"user id", std::move(fault));
    // noquote() stops QDebug from putting quotation marks around the QString. As the text is
    // joined inside the macro, the work is skipped while the category is switched off.
    qCDebug(lcMarvossRemoteStub).noquote()
        << QStringLiteral("get jobs for user:") + userId + QStringLiteral(" sending request to server.");
    // The path is built with forBatch left at false, so it carries no query, and the filter is
    // passed as a pair here. With true the filter and the session id would already be in the URL.
    executeServiceCall(buildGetActiveJobsURI(userId), GET,
                       std::make_shared<GetActiveJobsResponder>(userId, std::move(success), std::move(fault)), nullptr,
                       {{GET_JOBS_FILTER_PARAM, GET_ACTIVE_JOBS_FILTER}});
    qCDebug(lcMarvossRemoteStub).noquote()
        << QStringLiteral("get jobs for user:") + userId + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getTerminatedJobs(const UserPtr &user, const ServicePtr &service,
                                          Callback<const ServicePtr &, const QList<JobPtr> &> success,
                                          ServiceFault fault)
{
    // The null tests have to come before the name tests, since || stops at the first one that
    // holds. Empty names are refused as well, because each name becomes a path segment of its own.
    // The service is handed back to fault even when it is the null one.
    if (!user || user->username().isEmpty() || !service || service->name().isEmpty())
        return UnsentRequest::faultLast(u"getTerminatedJobs", u"user or service", std::move(fault), service);
    // The log shows the service's id, while the path below uses its name; an empty id therefore
    // passes the check and only shortens the log text.
    const QString label = QStringLiteral("getTerminatedJobs for") + service->id();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    // For user "u1" and service "copy" this is a GET of "/api/2.0/rest/jobs/users/u1/copy" with
    // "filter=terminated". The nullptr fills the place of the body, which a GET does not need, so
    // that the query can follow it.
    executeServiceCall(buildGetTerminatedJobsURI(user->username(), service->name()), GET,
                       std::make_shared<GetTerminatedJobsResponder>(service, std::move(success), std::move(fault)),
                       nullptr, {{GET_JOBS_FILTER_PARAM, GET_TERMINATED_JOBS_FILTER}});
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::cancelJob(const JobPtr &job, Callback<const JobPtr &, const JobPtr &> success, JobFault fault)
{
    // The job goes back to fault as it came, so a handler must be ready for a null job. getLogs()
    // and clearJob() keep the same rule.
    if (!job || job->href().isEmpty())
        return UnsentRequest::faultLast(u"cancelJob", u"job", std::move(fault), job);
    const QString label = QStringLiteral("cancelJob:") + job->href();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    // The job's href is used as it stands, with no encoding, because it is already a path and not
    // a single segment. The responder keeps the job so that it can be reported along with the
    // outcome.
    executeServiceCall(job->href(), PUT,
                       std::make_shared<CancelJobResponder>(job, std::move(success), std::move(fault)),
                       parseTemplate(CANCEL_JOB_REQUEST_BODY));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::clearJob(const JobPtr &job, Callback<const JobPtr &> success, JobFault fault)
{
    if (!job || job->href().isEmpty())
        return UnsentRequest::faultLast(u"clearJob", u"job", std::move(fault), job);
    const QString label = QStringLiteral("clearJob:") + job->href();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    // Needs no body: the href names the job and the method says what to do with it. cancelJob()
    // sends a PUT to this same href, so the method must not be mixed up.
    executeServiceCall(job->href(), DELETE,
                       std::make_shared<ClearJobResponder>(job, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::clearAllJobs(const UserPtr &user, const ServicePtr &service,
                                     Callback<const ServicePtr &> success, ServiceFault fault)
{
    if (!user || user->username().isEmpty() || !service || service->name().isEmpty())
        return UnsentRequest::faultLast(u"clearAllJobs", u"user or service", std::move(fault), service);
    const QString label = QStringLiteral("clearAllJobs:") + service->id();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    // The path is the one getTerminatedJobs() reads, but no filter goes with this DELETE, so the
    // request itself names just the user and the service.
    executeServiceCall(buildClearAllJobsURI(user->username(), service->name()), DELETE,
                       std::make_shared<ClearAllJobsResponder>(service, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getLogs(const JobPtr &job,
                                Callback<const JobPtr &, const QList<std::shared_ptr<LogVO>> &> success, JobFault fault)
{
    if (!job || job->href().isEmpty())
        return UnsentRequest::faultLast(u"getLogs", u"job", std::move(fault), job);
    const QString label = QStringLiteral("getLogs for") + job->href();
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" sending request to server.");
    // The suffix brings its own slash, so the href must not end in one: "/x/7" gives "/x/7/logs".
    executeServiceCall(job->href() + LOGS, GET,
                       std::make_shared<GetLogsResponder>(job, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote() << label + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getDirectoryBackupContents(const std::shared_ptr<BackupAssetVO> &asset, int offset, int length,
                                                   bool backgroundTask, BackupPageSuccess success,
                                                   BackupPageFault fault)
{
    // The arguments after the callback are handed back behind the errors, in the order the
    // callback takes them, so a caller can tell which page was refused.
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"getDirectoryBackupContents", u"backup node", std::move(fault), asset, offset,
                                         length, backgroundTask);
    sending("getDirectoryBackupContents");
    ToolBox::QueryPairs pairs;
    // Only -1 means "no offset"; 0 is sent like any other number. With length 50, an offset of -1
    // gives "length=50&folderfilter=true&mediafilter=all", and an offset of 100 puts "offset=100"
    // in front of that. The responder below still receives the offset as it was passed, -1
    // included.
    if (offset != -1)
        pairs.append({DIR_CONTENTS_OFFSET_PARAM, QString::number(offset)});
    pairs.append({DIR_CONTENTS_LENGTH_PARAM, QString::number(length)});
    // Both filters are fixed for backup listings, so a caller can choose the page but not the
    // kinds of entries. The pairs are appended in the key order that the folder pages use.
    pairs.append({DIR_CONTENTS_FOLDER_FILTER_PARAM, QStringLiteral("true")});
    pairs.append({DIR_CONTENTS_MEDIA_FILTER_PARAM, QStringLiteral("all")});
    executeServiceCall(asset->href(), GET,
                       std::make_shared<GetDirectoryBackupContentsResponder>(asset, offset, length, backgroundTask,
                                                                             std::move(success), std::move(fault)),
                       nullptr, pairs);
    waiting("getDirectoryBackupContents");
}

void MarvossRemoteStub::scheduleBackupJob(const std::shared_ptr<BackupJobVO> &job, AssetDocument success,
                                          AssetFault fault)
{
    // The callback's first value after the errors is an asset, and without a job there is none to
    // name, so a null AssetPtr stands in its place.
    if (!job)
        return UnsentRequest::faultFirst(u"scheduleBackupJob", u"job", std::move(fault), AssetPtr());
    if (!job->m_assets)
        return;
    sending("scheduleBackupJob");
    // One request goes out for each asset: three entries of which one is null make two requests.
    // An empty list makes none, and then neither callback runs.
    for (const std::shared_ptr<BackupAssetVO> &asset : *job->m_assets) {
        if (!asset)
            continue;
        // The callbacks are copied on purpose: moving them would leave the second and later
        // responders with callbacks that were already moved from. The body is asked for again on
        // each pass, although it depends on the job alone.
        executeServiceCall(asset->href(), PUT, std::make_shared<ScheduleBackupJobResponder>(asset, success, fault),
                           RequestBodies::backupSchedule(*job));
    }
    waiting("scheduleBackupJob");
}

void MarvossRemoteStub::setUserPreference(const PreferencePairs &pairs, PreferencesSuccess success,
                                          PreferencesFault fault)
{
    // Read on each call and not cached, so after a new sign-in the request follows the URI of the
    // current session.
    const QString userURI = initParameter(Marvoss::USER_URI);
    if (userURI.isEmpty())
        return UnsentRequest::faultLast(u"setUserPreference", u"user URI of a session", std::move(fault), pairs);
    sending("setUserPreference");
    // The pairs are used twice, for the body and for the responder, which can then report the
    // preferences that the outcome belongs to. They are passed by const reference and not moved,
    // so the order in which the arguments are evaluated does not matter.
    executeServiceCall(userURI + PREFERENCES, PUT,
                       std::make_shared<SetUserPreferenceResponder>(pairs, std::move(success), std::move(fault)),
                       RequestBodies::userPreferences(pairs));
    waiting("setUserPreference");
}

void MarvossRemoteStub::setServerPreference(const PreferencePairs &pairs, PreferencesSuccess success,
                                            PreferencesFault fault)
{
    const QString serverConfigURI = initParameter(Marvoss::SERVER_CONFIG_URI);
    if (serverConfigURI.isEmpty())
        return UnsentRequest::faultLast(u"setServerPreference", u"server configuration URI of a session",
                                        std::move(fault), pairs);
    sending("setServerPreference");
    // The path depends on the pairs here, unlike the fixed "/prefs" suffix of a user's
    // preferences, so path and body must be made from the same list.
    executeServiceCall(RequestBodies::serverPreferencesPath(serverConfigURI, pairs), PUT,
                       std::make_shared<SetServerPreferenceResponder>(pairs, std::move(success), std::move(fault)),
                       RequestBodies::serverPreferences(pairs));
    waiting("setServerPreference");
}

void MarvossRemoteStub::getUserPreferences(PreferencesSuccess success, Fault fault)
{
    const QString userURI = initParameter(Marvoss::USER_URI);
    if (userURI.isEmpty())
        return UnsentRequest::faultLast(u"getUserPreferences", u"user URI of a session", std::move(fault));
    sending("getUserPreferences");
    // Same path as setUserPreference(), told apart by the method; a change of the suffix has to
    // keep reading and writing together.
    executeServiceCall(userURI + PREFERENCES, GET,
                       std::make_shared<GetPreferencesResponder>(std::move(success), std::move(fault)));
    waiting("getUserPreferences");
}

void MarvossRemoteStub::getServerPreferences(PreferencesSuccess success, Fault fault, const QString &category)
{
    const QString serverConfigURI = initParameter(Marvoss::SERVER_CONFIG_URI);
    if (serverConfigURI.isEmpty())
        return UnsentRequest::faultLast(u"getServerPreferences", u"server configuration URI of a session",
                                        std::move(fault));
    sending("getServerPreferences");
    QString path = serverConfigURI + PREFERENCES;
    // The category is encoded because a "/" inside it would otherwise split it into two segments.
    // An empty one adds nothing, not even the slash, so the path then ends in "/prefs".
    if (!category.isEmpty())
        path += u'/' + encodePathSegment(category);
    executeServiceCall(path, GET, std::make_shared<GetPreferencesResponder>(std::move(success), std::move(fault)));
    waiting("getServerPreferences");
}

void MarvossRemoteStub::getThemesListing(const QString &themesURI, const QString &locale,
                                         Callback<const QList<std::shared_ptr<AlbumTheme>> &> success, Fault fault)
{
    if (themesURI.isEmpty())
        return UnsentRequest::faultLast(u"getThemesListing", u"themes URI", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "getThemesList sending request to server.";
    // The locale is not part of the request: it goes to the responder alone, so the same URI is
    // fetched whatever the language. getTheme() treats its locale in the same way.
    executeServiceCall(themesURI, GET,
                       std::make_shared<GetThemesListingResponder>(locale, std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub) << "getThemesList waiting for response from server.";
}

void MarvossRemoteStub::getTheme(const AlbumPtr &album, const QString &locale,
                                 Callback<const AlbumPtr &, const std::shared_ptr<AlbumTheme> &> success, Fault fault)
{
    // theme() is used as a URI, not as a display name, and an album without one has nothing to
    // fetch. This fault carries no album, so the handler receives the errors alone.
    if (!album || album->theme().isEmpty())
        return UnsentRequest::faultLast(u"getTheme", u"album theme URI", std::move(fault));
    sending("getTheme");
    executeServiceCall(album->theme(), GET,
                       std::make_shared<GetThemeResponder>(album, locale, std::move(success), std::move(fault)));
    waiting("getTheme");
}

void MarvossRemoteStub::checkSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault)
{
    sending("checkSoftwareUpdates");
    // The last segment is the only difference from checkLocalSoftwareUpdates(): "web" here,
    // "local" there. Both answers go through the same responder type, so a change in it affects
    // both checks.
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
    // The default-constructed QString is null, which keeps the "filename" attribute out of the
    // command; a literal "" in its place would add an empty one.
    sendAdminCommand("downloadSoftwareUpdate", QStringLiteral("downloadUpdate"), QString(),
                     std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::applySoftwareUpdate(const QString &fileName, Done success, Fault fault)
{
    // For a file "a.bin" the body is a command element with name "applyUpdate" and filename
    // "a.bin". The file name is an attribute value and not part of a path, so it is not encoded as
    // a segment.
    sendAdminCommand("applySoftwareUpdate", QStringLiteral("applyUpdate"), fileName,
                     std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::cancelUpdateDownload(Callback<const QString &> success, Fault fault)
{
    // The log label differs from the method's name, so look for "CancelUpdateDownloadCommand" when
    // following this call in the log. UpdateStatusResponder serves the callbacks that expect a
    // string, where ServerAdminResponder serves those without a value.
    sendAdminCommand("CancelUpdateDownloadCommand", QStringLiteral("cancelUpdateDownload"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::cancelUpdate(Callback<const QString &> success, Fault fault)
{
    sendAdminCommand("CancelUpdateCommand", QStringLiteral("cancelUpdate"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)));
}

// Asking for progress is a PUT of a command like the others, not a GET, and a single call makes a
// single request; repeating it is up to the caller.
void MarvossRemoteStub::checkUpdateDownloadProgress(Callback<const QString &> success, Fault fault)
{
    // The one request of the server API that never carries the release.
    sendAdminCommand("checkUpdateDownloadProgress", QStringLiteral("checkUpdateDownloadProgress"), QString(),
                     std::make_shared<UpdateStatusResponder>(std::move(success), std::move(fault)), false);
}

// Leaves addRelease at its default of true, which is what sets it apart from the download progress
// request besides the command name.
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
    // getBackupDiskspace() fetches this same path with another responder, so a change of the path
    // has to be made in both places.
    executeServiceCall(SERVER_URI + QStringLiteral("/diskspace"), GET,
                       std::make_shared<ServerResponder>(std::move(success), std::move(fault)));
    waiting("getDiskspace");
}

void MarvossRemoteStub::isStorageAvailable(const QString &storageClass, const UserPtr &user,
                                           Callback<const std::shared_ptr<StorageAvailabilityVO> &> success,
                                           Callback<const MarvossErrors &, const QString &> fault)
{
    // This callback takes the errors first and the storage class second, hence faultFirst, where
    // getStorageReport() with its plain Fault uses faultLast.
    if (storageClass.isEmpty())
        return UnsentRequest::faultFirst(u"isStorageAvailable", u"storage class", std::move(fault), storageClass);
    sending("isStorageAvailable");
    const QString path = QStringLiteral("/api/2.0/rest/backup/storage/availability/") + encodePathSegment(storageClass);
    executeServiceCall(
        path, GET, std::make_shared<IsStorageAvailableResponder>(storageClass, std::move(success), std::move(fault)));
    waiting("isStorageAvailable");
}

void MarvossRemoteStub::getStorageReport(const QString &storageClass, const UserPtr &user,
                                         Callback<const StorageReportPtr &> success, Fault fault)
{
    if (storageClass.isEmpty())
        return UnsentRequest::faultLast(u"getStorageReport", u"storage class", std::move(fault));
    sending("getStorageReport");
    // The storage class selects the report as the last path segment. It also goes to the responder
    // in its raw form, since the encoded text is meant for the URL alone.
    executeServiceCall(QStringLiteral("/api/2.0/rest/backup/storage/stats/") + encodePathSegment(storageClass), GET,
                                      std::make_shared<GetStorageStatisticsResponder>(storageClass, std::move(success),
                                                                                      std::move(fault)));
    waiting("getStorageReport");
}

void MarvossRemoteStub::executeBackupJob(const std::shared_ptr<BackupJobVO> &job, Document success,
                                         Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &> fault)
{
    if (!job)
        return UnsentRequest::faultLast(u"executeBackupJob", u"job", std::move(fault), job);
    sending("executeBackupJob");
    // The job is not named in the path: its description travels in the body, built from the
    // dereferenced job, so the null check above has to stay in front.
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
    // ADS_URI already ends in a slash, so the encoded id follows directly; an empty id would
    // address the collection itself, which the check above prevents.
    executeServiceCall(ADS_URI + encodePathSegment(pageId), GET,
                       std::make_shared<GetAdsResponder>(std::move(success), std::move(fault)));
    waiting("getAd");
}

void MarvossRemoteStub::checkModuleUpdates(const QString &moduleName, Callback<double> success, Fault fault)
{
    if (moduleName.isEmpty())
        return UnsentRequest::faultLast(u"checkModuleUpdates", u"module name", std::move(fault));
    sending("checkModuleUpdates");
    // The module name sits in the middle of the path, so "x" gives
    // "/api/2.0/rest/modules/x/updates", and an empty name would leave two slashes in a row.
    executeServiceCall(MODULES_URI + encodePathSegment(moduleName) + QStringLiteral("/updates"), GET,
                       std::make_shared<checkModuleUpdatesResponder>(std::move(success), std::move(fault)));
    waiting("checkModuleUpdates");
}

void MarvossRemoteStub::getBackupDiskspace(Callback<const StorageReportPtr &> success, Fault fault)
{
    sending("getBackupDiskspace");
    executeServiceCall(SERVER_URI + QStringLiteral("/diskspace"), GET,
                       std::make_shared<GetDiskspaceResponder>(std::move(success), std::move(fault)));
    waiting("getBackupDiskspace");
}

void MarvossRemoteStub::getDiskSpaceWarnings(Callback<const QList<std::shared_ptr<StorageDeviceVO>> &> success,
                                             Fault fault)
{
    // Logged as "getDiskSpaceReport", not under the method's own name; sending() and waiting()
    // must get the same text for the two entries to match.
    sending("getDiskSpaceReport");
    executeServiceCall(SERVER_URI + DISK_SPACE_WARNINGS_URI, GET,
                       std::make_shared<GetDiskSpaceReportResponder>(std::move(success), std::move(fault)));
    waiting("getDiskSpaceReport");
}

QString MarvossRemoteStub::buildGetTerminatedJobsURI(const QString &userName, const QString &serviceName)
{
    // The two names are encoded one by one and the slash between them is added raw. Encoding the
    // joined text would treat that separator as part of a name.
    return JOBS_BASE_URI + encodePathSegment(userName) + u'/' + encodePathSegment(serviceName);
}

QString MarvossRemoteStub::buildClearAllJobsURI(const QString &userName, const QString &serviceName)
{
    // Delegates so that jobs are cleared at exactly the address they are listed from; a change to
    // the listing path carries over to the DELETE.
    return buildGetTerminatedJobsURI(userName, serviceName);
}

QString MarvossRemoteStub::initParameter(const QString &key)
{
    // A missing key gives an invalid QVariant, whose toString() is a null QString, so the
    // isEmpty() tests of the callers cover both a missing and an empty value. The shell is
    // dereferenced at once, so it must exist before a preference call is made.
    return IModuleShell::instance()->getInitParameters().value(key).toString();
}

void MarvossRemoteStub::sendAdminCommand(const char *label, const QString &name, const QString &fileName,
                                         std::shared_ptr<IResponder> responder, bool addRelease)
{
    sending(label);
    // The action travels as the "name" attribute, so that a call with "cancelUpdate" and no file
    // sends a command element with that one attribute.
    XmlElement::Ptr command = element(u"command", {{u"name", name}});
    // Tests for null and not for empty: a caller without a file passes QString(), while an empty
    // string that is not null is still written as an attribute.
    if (!fileName.isNull())
        command->setAttribute(u"filename", fileName);
    // The empty braces stand for a query without pairs; they are there so that addRelease, the
    // last argument, can be given. The responder is taken by value and moved on, so this method
    // keeps no share in it.
    executeServiceCall(SERVER_ADMIN_URI, PUT, std::move(responder), command, {}, addRelease);
    waiting(label);
}
