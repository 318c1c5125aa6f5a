/*
 * Sends requests to Marvoss and turns the answers into notifications, first updating the user,
 * services or jobs that an answer changes. Listeners get the proxy through a weak pointer, so a
 * pending request does not keep it alive. Requests with a progress dialog hide it through one
 * shared flag, whether they are answered, fail or are released. With polling on, onRegister()
 * builds a template call per operation; consumers add counted clones to a queue, and a single-shot
 * timer sends the queue as a batch and is started again when the batch ends. dispose() undoes the
 * polling and empties the services' job lists.
 */
#include "services/MarvossMediaSourceProxy.h"

#include "common/Constants.h"
#include "common/IModuleShell.h"
#include "model/AssetVO.h"
#include "model/ClientConfigVO.h"
#include "model/FolderVO.h"
#include "model/JobVO.h"
#include "model/LogVO.h"
#include "model/MediaSourceVO.h"
#include "model/RPCVO.h"
#include "model/SearchResultsVO.h"
#include "model/ServiceVO.h"
#include "model/StorageDeviceVO.h"
#include "model/UserVO.h"
#include "platform/ResourceManager.h"
#include "remote/Marvoss.h"
#include "remote/RequestReleaseScope.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcMarvossMediaSourceProxy, "common.model.MarvossMediaSourceProxy", QtCriticalMsg)

namespace {

QString text(const QString &key, const QStringList &parameters = {})
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key, parameters);
}

void report(const MarvossErrors &errors)
{
    IModuleShell::instance()->reportSystemErrors(errors, false);
}

// Hides the progress dialog an operation showed, once, whichever way its request ends.
class ProgressHandle
{
public:
    // Copies of the handle share one flag through the pointer, which is how the success, fault and
    // release paths together hide the dialog at most once.
    explicit ProgressHandle(bool shown) : m_shown(std::make_shared<bool>(shown)) {}
    void hide() const
    {
        // The flag is cleared before the shell is called, so a nested hide() does nothing. A
        // handle made with false leaves the dialog alone from the start.
        if (std::exchange(*m_shown, false))
            IModuleShell::instance()->hideProgressDialog();
    }
    // A callback that hides the dialog, then calls f with the answer.
    template<typename F>
    auto hidingFirst(F f) const
    {
        // The callback keeps its own copy of the handle, since the local one in the requesting
        // method is gone by the time a later answer arrives.
        return [progress = *this, f = std::move(f)](auto &&...answer) {
            progress.hide();
            f(std::forward<decltype(answer)>(answer)...);
        };
    }

private:
    std::shared_ptr<bool> m_shown;
};

// Gives null without a client config as well as for an unknown name, so the result has to be
// tested.
std::shared_ptr<ServiceVO> serviceNamed(const QString &name)
{
    const std::shared_ptr<ClientConfigVO> config = IModuleShell::instance()->clientConfig();
    return config ? config->services().value(name) : nullptr;
}

} // namespace

MarvossMediaSourceProxy::MarvossMediaSourceProxy(bool polling) : Proxy(NAME), m_polling(polling) {}

MarvossMediaSourceProxy::~MarvossMediaSourceProxy() = default;

void MarvossMediaSourceProxy::onRegister()
{
    // Registering again while polling runs leaves the mappings and the timer as they are.
    if (!m_polling || isPolling())
        return;
    // This cannot move to the constructor: weak_from_this() is still empty there, and the
    // listeners would never reach the proxy. The mappings come before the timer so that they exist
    // before the first alarm.
    buildCallMappings();
    startPollingTimer();
}

MarvossError MarvossMediaSourceProxy::pollingNotSupported()
{
    return MarvossError(ERROR_POLLING_NOT_SUPPORTED_MSG, ERROR_POLLING_NOT_SUPPORTED_ID);
}

// Search, times, details, ancestors

void MarvossMediaSourceProxy::search(const QString &query, bool showProgress)
{
    if (showProgress)
        IModuleShell::instance()->showProgressDialog(text(SEARCH_PROGRESS_PROMPT_KEY), true);
    // Takes the same flag as the dialog above, so a search without progress does not hide a dialog
    // that another operation shows.
    const ProgressHandle progress(showProgress);
    const std::weak_ptr<MarvossMediaSourceProxy> weak = weak_from_this();
    // A reply the pipeline keeps to itself sends neither notification: the caller's own
    // release (the search screen's loading prompt) runs with the dialog's.
    const RequestReleaseScope release([progress, caller = RequestReleaseScope::current()] {
        // The caller's release was read in the capture, before this scope was constructed, so it
        // is the enclosing one and not this function itself.
        progress.hide();
        if (caller)
            caller();
    });
    // Both answers hide the dialog before the notification goes out; a receiver that opens a
    // dialog of its own would otherwise have it closed again.
    Marvoss::getInstance()->search(
        query, showProgress,
        progress.hidingFirst(whileAlive(weak, [](Self &self, const std::shared_ptr<SearchResultsVO> &results,
                                                 bool showProgress) { self.onSearchResults(results, showProgress); })),
        progress.hidingFirst(whileAlive(weak, [query](Self &self, const MarvossErrors &errors, const QString &, bool) {
            // The query comes from the capture, so the receiver gets the text exactly as it was
            // asked for.
            self.sendNotification(Constants::MV_SEARCH_FAULT, QVariantList{query, QVariant::fromValue(errors)});
        })));
}

void MarvossMediaSourceProxy::onSearchResults(const std::shared_ptr<SearchResultsVO> &results, bool)
{
    // Null results send no notification; the dialog has already been hidden by the wrapper around
    // this listener.
    if (!results)
        return;
    // Has to run before the notification, whose receivers get this same object.
    results->initAssets();
    sendNotification(Constants::MV_SEARCH_SUCCESS, QVariant::fromValue(results));
}

void MarvossMediaSourceProxy::getDirectoryLastModified(const std::shared_ptr<FolderVO> &folder)
{
    Marvoss::getInstance()->getDirectoryLastModified(
        folder,
        whileAlive(weak_from_this(), [](Self &self, const std::shared_ptr<FolderVO> &folder,
                                        qint32 time) { self.sendDirectoryLastModified(folder, time); }),
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<FolderVO> &folder, const MarvossErrors &errors) {
                       self.sendDirectoryLastModifiedFailure(folder, errors);
                   }));
}

// Used by the single request and by the polled call, so receivers get one payload from both: the
// folder, then the time.
void MarvossMediaSourceProxy::sendDirectoryLastModified(const std::shared_ptr<FolderVO> &folder, qint32 time)
{
    sendNotification(Constants::GET_DIRECTORY_LAST_MODIFIED_SUCCESS, QVariantList{QVariant::fromValue(folder), time});
}

// The folder may be null, as it is from the polling template's fault listener; the list still has
// two elements, with the errors second.
void MarvossMediaSourceProxy::sendDirectoryLastModifiedFailure(const std::shared_ptr<FolderVO> &folder, const MarvossErrors &errors)
{
    sendNotification(Constants::GET_DIRECTORY_LAST_MODIFIED_FAILURE,
                     QVariantList{QVariant::fromValue(folder), QVariant::fromValue(errors)});
}

void MarvossMediaSourceProxy::getAssetDetails(const std::shared_ptr<AssetVO> &asset)
{
    // Both listeners are handed the asset again, so receivers can tell the answers of several
    // pending requests apart.
    Marvoss::getInstance()->getAssetDetails(
        asset,
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<AssetVO> &asset) {
                       self.sendNotification(Constants::GET_ASSET_DETAILS_SUCCESS, QVariant::fromValue(asset));
                   }),
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<AssetVO> &asset, const MarvossErrors &errors) {
                       self.sendNotification(Constants::GET_ASSET_DETAILS_FAULT,
                                             QVariantList{QVariant::fromValue(asset), QVariant::fromValue(errors)});
                   }));
}

void MarvossMediaSourceProxy::getFileSystemLastModified(const std::shared_ptr<AssetVO> &asset)
{
    Marvoss::getInstance()->getFileSystemLastModified(
        asset,
        whileAlive(weak_from_this(),
                   [](Self &self, const QString &href, qint32 time) { self.sendFileSystemLastModified(href, time); }),
        whileAlive(weak_from_this(), [](Self &self, const MarvossErrors &errors) {
            // Carries the errors alone; unlike the directory failure, it does not name what was
            // asked about.
            self.sendNotification(Constants::GET_FILE_SYSTEM_LAST_MODIFIED_FAILURE, QVariant::fromValue(errors));
        }));
}

void MarvossMediaSourceProxy::sendFileSystemLastModified(const QString &href, qint32 time)
{
    sendNotification(Constants::GET_FILE_SYSTEM_LAST_MODIFIED_SUCCESS, QVariantList{href, time});
}

void MarvossMediaSourceProxy::loadDirectoryAncestors(const QString &href)
{
    IModuleShell::instance()->showProgressDialog(text(ANCESTORS_PROGRESS_PROMPT_KEY), true);
    const ProgressHandle progress(true);
    const std::weak_ptr<MarvossMediaSourceProxy> weak = weak_from_this();
    // Hides the dialog when the request is released with neither listener called; the shared flag
    // makes this harmless after an answer.
    const RequestReleaseScope release([progress] { progress.hide(); });
    Marvoss::getInstance()->getDirectoryAncestors(
        href,
        progress.hidingFirst(whileAlive(weak,
                                        [](Self &self, const QString &href, const std::shared_ptr<AssetVO> &asset) {
                                            self.sendNotification(Constants::GET_DIRECTORY_ANCESTOR_TREE_SUCCESS,
                                                                  QVariantList{href, QVariant::fromValue(asset)});
                                        })),
        progress.hidingFirst(whileAlive(weak, [](Self &self, const QString &href, const MarvossErrors &errors) {
            self.sendNotification(Constants::GET_DIRECTORY_ANCESTOR_TREE_FAILURE,
                                  QVariantList{href, QVariant::fromValue(errors)});
        })));
}

// Media sources

void MarvossMediaSourceProxy::getMediaSources()
{
    Marvoss::getInstance()->getMediaSources(
        whileAlive(weak_from_this(), [](Self &self, const MediaSourceList &sources) { self.onMediaSources(sources); }),
        whileAlive(weak_from_this(), [](Self &self, const MarvossErrors &) {
            // The errors are not passed on: this fault notification has no body.
            self.sendNotification(Constants::GET_MEDIA_SOURCES_FAULT);
        }));
}

void MarvossMediaSourceProxy::onMediaSources(const QList<std::shared_ptr<MediaSourceVO>> &sources)
{
    // Only the count is compared: lists of equal length are taken to be the same.
    if (const std::shared_ptr<UserVO> user = IModuleShell::instance()->user()) {
        // Read before the list is replaced, as the update notification tells growth from shrinkage
        // by it. With 2 sources held, an answer of 3 sends true and one of 1 sends false; another
        // 2 leaves the user's list alone and sends no update.
        const qsizetype held = user->mediaSources().size();
        if (sources.size() != held) {
            user->setMediaSources(sources);
            sendNotification(Constants::MEDIA_SOURCES_UPDATED, sources.size() > held);
        }
    }
    // Goes out for each answer, also when no user is there or the user's list was left unchanged,
    // and carries the list as received.
    sendNotification(Constants::GET_MEDIA_SOURCES_SUCCESS, QVariant::fromValue(sources));
}

// Jobs

void MarvossMediaSourceProxy::getActiveJobs(const QString &userId)
{
    Marvoss::getInstance()->getActiveJobs(
        userId,
        whileAlive(weak_from_this(),
                   [](Self &self, const QList<std::shared_ptr<JobVO>> &jobs) { self.onActiveJobs(jobs); }),
        whileAlive(weak_from_this(), [](Self &self, const MarvossErrors &errors) {
            self.sendNotification(Constants::GET_ACTIVE_JOBS_FAULT, QVariant::fromValue(errors));
        }));
}

void MarvossMediaSourceProxy::onActiveJobs(const QList<std::shared_ptr<JobVO>> &jobs)
{
    const std::shared_ptr<ClientConfigVO> config = IModuleShell::instance()->clientConfig();
    // Without a config the map is empty: both loops below change nothing, and the answer is still
    // announced.
    const ServiceMap services = config ? config->services() : ServiceMap();

    // What each service held before this answer; a job the answer names is struck out.
    QHash<QString, std::vector<std::shared_ptr<JobVO>>> before;
    for (auto it = services.cbegin(); it != services.cend(); ++it) {
        // The jobs are copied before addActiveJob() touches the lists, so a job that is new in
        // this answer is not among those considered for removal.
        if (it.value())
            before.insert(it.key(), it.value()->activeJobs()->toVector());
    }
    for (const std::shared_ptr<JobVO> &job : jobs) {
        if (!job)
            continue;
        const std::shared_ptr<ServiceVO> service = services.value(job->serviceName());
        if (!service)
            continue;
        service->addActiveJob(job);
        // The entry is there already, since each non-null service got one above, even with no
        // jobs.
        std::vector<std::shared_ptr<JobVO>> &left = before[job->serviceName()];
        // Jobs are matched by href, because the answer may bring another object for a job already
        // held. With A and B held and an answer of B and C, C is added and B struck out, which
        // leaves A as the one no longer reported.
        std::erase_if(left, [&job](const std::shared_ptr<JobVO> &held) { return held && held->href() == job->href(); });
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const std::shared_ptr<ServiceVO> service = services.value(it.key());
        // Only services that purge lose the jobs left over; in the example above A is removed from
        // such a service and stays in another. An empty answer therefore removes every job the
        // purging services held.
        if (!service || !service->purgeTerminated())
            continue;
        // The loop runs over the copy made above, so removing from the service's own list does not
        // disturb it.
        for (const std::shared_ptr<JobVO> &gone : it.value()) {
            if (gone)
                service->removeActiveJob(gone);
        }
    }
    // Comes after the services are up to date, so receivers can read them. The list is passed as
    // received, including jobs whose service is unknown.
    sendNotification(Constants::GET_ACTIVE_JOBS_SUCCESS, QVariant::fromValue(jobs));
}

void MarvossMediaSourceProxy::getTerminatedJobs(const std::shared_ptr<UserVO> &user, const std::shared_ptr<ServiceVO> &service)
{
    // Tested before the dialog is shown: its title needs the service, and returning after it had
    // opened would leave it on screen.
    if (!service) {
        qCWarning(lcMarvossMediaSourceProxy) << "terminated jobs asked for without a service";
        return;
    }
    IModuleShell::instance()->showProgressDialog(text(TERMINATED_JOBS_PROMPT_KEY), true,
                                                   text(TERMINATED_JOBS_TITLE_KEY, {service->nameLocalized()}));
    const ProgressHandle progress(true);
    const std::weak_ptr<MarvossMediaSourceProxy> weak = weak_from_this();
    const RequestReleaseScope release([progress] { progress.hide(); });
    Marvoss::getInstance()->getTerminatedJobs(
        user, service,
        progress.hidingFirst(whileAlive(
            weak,
            [](Self &self, const std::shared_ptr<ServiceVO> &service, const QList<std::shared_ptr<JobVO>> &jobs) {
                // The wrapper has hidden the dialog before this runs, so returning here leaves
                // nothing open.
                if (!service)
                    return;
                // The service gets its new history before the notification, so a receiver that
                // looks at the service finds these jobs there.
                service->setJobHistory(
                    std::make_shared<JobList>(std::vector<std::shared_ptr<JobVO>>(jobs.cbegin(), jobs.cend())));
                self.sendNotification(Constants::GET_TERMINATED_JOBS_SUCCESS,
                                      QVariantList{QVariant::fromValue(service), QVariant::fromValue(jobs)});
            })),
        progress.hidingFirst(
            whileAlive(weak, [](Self &self, const std::shared_ptr<ServiceVO> &service, const MarvossErrors &errors) {
                // The errors go to the shell here and travel in the notification as well; a
                // receiver that reported them again would report them twice.
                report(errors);
                self.sendNotification(Constants::GET_TERMINATED_JOBS_FAULT,
                                      QVariantList{QVariant::fromValue(service), QVariant::fromValue(errors)});
            })));
}

void MarvossMediaSourceProxy::cancelJob(const std::shared_ptr<JobVO> &job)
{
    if (!job)
        return;
    // Set before the request goes out, so a fault finds the pending state in place to reset,
    // however early it arrives.
    job->setState(JobVO::CANCEL_PENDING);
    Marvoss::getInstance()->cancelJob(
        job,
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<JobVO> &job, const std::shared_ptr<JobVO> &returned) {
                       if (!job)
                           return;
                       // The caller's object is updated in place and not swapped for the returned
                       // one, so whoever holds it sees the change. With nothing returned, or the
                       // same object, there is nothing to copy.
                       if (returned && returned != job)
                           job->updateVO(*returned);
                       self.sendNotification(Constants::CANCEL_JOB_SUCCESS, QVariant::fromValue(job));
                   }),
        whileAlive(weak_from_this(), [](Self &self, const std::shared_ptr<JobVO> &job, const MarvossErrors &errors) {
            // Takes back the pending state set when the request was made, before receivers of the
            // fault look at the job.
            if (job)
                job->resetState();
            report(errors);
            self.sendNotification(Constants::CANCEL_JOB_FAULT,
                                  QVariantList{QVariant::fromValue(job), QVariant::fromValue(errors)});
        }));
}

void MarvossMediaSourceProxy::clearJob(const std::shared_ptr<JobVO> &job)
{
    if (!job)
        return;
    // As in cancelJob(), the pending state comes first: a fault resets it, while success takes the
    // job out of its service's history.
    job->setState(JobVO::CLEAR_PENDING);
    Marvoss::getInstance()->clearJob(
        job,
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<JobVO> &job) {
                       if (!job)
                           return;
                       // The service is looked up when the answer arrives, not when the request is
                       // made, as the config or the history may have changed meanwhile. If either
                       // is missing, the job is still announced as cleared.
                       if (const std::shared_ptr<ServiceVO> service = serviceNamed(job->serviceName())) {
                           if (const std::shared_ptr<JobList> history = service->jobHistory())
                               history->remove(job.get());
                       }
                       self.sendNotification(Constants::CLEAR_JOB_SUCCESS, QVariant::fromValue(job));
                   }),
        whileAlive(weak_from_this(), [](Self &self, const std::shared_ptr<JobVO> &job, const MarvossErrors &errors) {
            if (job)
                job->resetState();
            report(errors);
            self.sendNotification(Constants::CLEAR_JOB_FAULT,
                                  QVariantList{QVariant::fromValue(job), QVariant::fromValue(errors)});
        }));
}

void MarvossMediaSourceProxy::clearAllJobs(const std::shared_ptr<UserVO> &user, const std::shared_ptr<ServiceVO> &service)
{
    if (!service)
        return;
    if (const std::shared_ptr<JobList> history = service->jobHistory()) {
        // Marks each stored job as pending before the request; on a fault the listener below goes
        // through the service's history and resets them.
        for (const std::shared_ptr<JobVO> &job : history->storedItems()) {
            if (job)
                job->setState(JobVO::CLEAR_PENDING);
        }
    }
    Marvoss::getInstance()->clearAllJobs(
        user, service,
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<ServiceVO> &service) {
                       if (!service)
                           return;
                       // The history is emptied before the notification, so receivers that read it
                       // from the service no longer find the cleared jobs.
                       service->clearJobHistory();
                       self.sendNotification(Constants::CLEAR_ALL_JOBS_SUCCESS, QVariant::fromValue(service));
                   }),
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<ServiceVO> &service, const MarvossErrors &errors) {
                       // Tested again, because by the time the fault arrives the service may hold
                       // another history or none.
                       if (service && service->jobHistory()) {
                           for (const std::shared_ptr<JobVO> &job : service->jobHistory()->storedItems()) {
                               if (job)
                                   job->resetState();
                           }
                       }
                       report(errors);
                       self.sendNotification(Constants::CLEAR_ALL_JOBS_FAULT,
                                             QVariantList{QVariant::fromValue(service), QVariant::fromValue(errors)});
                   }));
}

void MarvossMediaSourceProxy::getLogs(const std::shared_ptr<JobVO> &job)
{
    if (!job)
        return;
    Marvoss::getInstance()->getLogs(
        job,
        whileAlive(weak_from_this(),
                   [](Self &self, const std::shared_ptr<JobVO> &job, const QList<std::shared_ptr<LogVO>> &logs) {
                       if (!job)
                           return;
                       // The logs are stored on the job, which is why the success notification
                       // carries the job alone.
                       job->setLogs(logs);
                       self.sendNotification(Constants::GET_LOGS_SUCCESS, QVariant::fromValue(job));
                   }),
        whileAlive(weak_from_this(), [](Self &self, const std::shared_ptr<JobVO> &job, const MarvossErrors &errors) {
            report(errors);
            self.sendNotification(Constants::GET_LOGS_FAULT,
                                  QVariantList{QVariant::fromValue(job), QVariant::fromValue(errors)});
        }));
}

void MarvossMediaSourceProxy::getDiskSpaceWarnings()
{
    Marvoss::getInstance()->getDiskSpaceWarnings(
        whileAlive(weak_from_this(),
                   [](Self &self, const QList<std::shared_ptr<StorageDeviceVO>> &devices) {
                       // The devices are not kept in any model object here; receivers get them
                       // only through this notification.
                       self.sendNotification(Constants::GET_DISK_SPACE_WARNINGS_SUCCESS, QVariant::fromValue(devices));
                   }),
        whileAlive(weak_from_this(), [](Self &self, const MarvossErrors &errors) {
            self.sendNotification(Constants::GET_DISK_SPACE_WARNINGS_FAULT, QVariant::fromValue(errors));
        }));
}

// Polling

void MarvossMediaSourceProxy::buildCallMappings()
{
    // The proxy owns these calls through m_callMappings and the calls own their listeners, so a
    // strong pointer in a listener would form a cycle and the proxy would never be destroyed.
    const std::weak_ptr<MarvossMediaSourceProxy> weak = weak_from_this();
    const auto mapping = [this](Operation operation, const QString &target, RPCVO::SuccessListener success,
                                RPCVO::FaultListener fault) {
        // A template has no arguments and stays out of the queue; addPollingFunctionCall() queues
        // clones of it that carry the arguments of their consumers.
        m_callMappings.insert(operation,
                              std::make_shared<RPCVO>(target, QVariantList(), std::move(success), std::move(fault)));
    };
    mapping(Operation::GetActiveJobs, IMarvoss::RPC_GET_ACTIVE_JOBS,
            whileAlive(weak,
                       [](Self &self, const QVariantList &values) {
                           // A missing value, or one of another type, becomes an empty list, which
                           // onActiveJobs() takes to mean that no job is active.
                           self.onActiveJobs(values.value(0).value<QList<std::shared_ptr<JobVO>>>());
                       }),
            whileAlive(weak, [](Self &self, const MarvossErrors &errors) {
                self.sendNotification(Constants::GET_ACTIVE_JOBS_FAULT, QVariant::fromValue(errors));
            }));
    mapping(Operation::GetDirectoryLastModified, IMarvoss::RPC_GET_DIRECTORY_LAST_MODIFIED,
            whileAlive(weak,
                       [](Self &self, const QVariantList &values) {
                           // The reply holds the folder, then the time; a missing element gives a
                           // null folder or the time 0.
                           self.sendDirectoryLastModified(values.value(0).value<std::shared_ptr<FolderVO>>(),
                                                          values.value(1).toInt());
                       }),
            whileAlive(weak, [](Self &self, const MarvossErrors &errors) {
                // The template does not know which folder it will be asked about, so it passes
                // null; a queued clone gets a listener that names its folder.
                self.sendDirectoryLastModifiedFailure(nullptr, errors);
            }));
    mapping(Operation::GetFileSystemLastModified, IMarvoss::RPC_GET_FILE_SYSTEM_LAST_MODIFIED,
            whileAlive(weak,
                       [](Self &self, const QVariantList &values) {
                           self.sendFileSystemLastModified(values.value(0).toString(), values.value(1).toInt());
                       }),
            whileAlive(weak, [](Self &self, const MarvossErrors &errors) {
                // Sends the same notification as the single request, so receivers need not know
                // whether a failure came from polling.
                self.sendNotification(Constants::GET_FILE_SYSTEM_LAST_MODIFIED_FAILURE, QVariant::fromValue(errors));
            }));
    mapping(Operation::GetMediaSources, IMarvoss::RPC_GET_MEDIA_SOURCES,
            whileAlive(weak,
                       [](Self &self, const QVariantList &values) {
                           self.onMediaSources(values.value(0).value<MediaSourceList>());
                       }),
            whileAlive(weak, [](Self &self, const MarvossErrors &) {
                self.sendNotification(Constants::GET_MEDIA_SOURCES_FAULT);
            }));
}

std::shared_ptr<RPCVO> MarvossMediaSourceProxy::findQueuedCall(const QString &target, const QVariantList &args) const
{
    // The latest matching call wins.
    for (qsizetype i = m_pollingQueue.size() - 1; i >= 0; --i) {
        const std::shared_ptr<RPCVO> &call = m_pollingQueue[i];
        if (call->target() != target)
            continue;
        const QVariantList own = call->args();
        // A queued call without arguments matches any request for its target; one with arguments
        // matches only an equal list. With [A] queued first and an empty list after it, asking for
        // [A] gives the later, empty one; with [A] and [B] queued it gives [A].
        if (own.isEmpty() || own == args)
            return call;
    }
    return nullptr;
}

std::optional<MarvossError> MarvossMediaSourceProxy::addPollingFunctionCall(Operation operation, const QVariantList &args,
                                                                            std::int32_t frequency)
{
    // No mapping exists when polling was not started, and none is left after dispose(); both cases
    // answer with the not-supported error.
    const std::shared_ptr<RPCVO> mapping = m_callMappings.value(operation);
    if (!mapping)
        return pollingNotSupported();
    if (const std::shared_ptr<RPCVO> queued = findQueuedCall(mapping->target(), args)) {
        // Consumers of a matching call share it, so it is sent once per batch for all of them. The
        // frequency given by a later consumer has no effect; the first one's stays.
        ++m_pollingConsumers[queued.get()];
        return std::nullopt;
    }
    // A clone is changed, not the template, so arguments, frequency and listener set for this
    // consumer do not reach calls added later.
    const std::shared_ptr<RPCVO> call = mapping->cloneCall();
    call->setArgs(args);
    // Zero stands for no wish of the caller, and the clone keeps the frequency it has.
    if (frequency != 0)
        call->setFrequency(frequency);
    if (operation == Operation::GetDirectoryLastModified) {
        // The failure names the folder it is about.
        const auto folder = args.value(0).value<std::shared_ptr<FolderVO>>();
        call->setFaultListener(whileAlive(weak_from_this(), [folder](Self &self, const MarvossErrors &errors) {
            self.sendDirectoryLastModifiedFailure(folder, errors);
        }));
    }
    m_pollingQueue.append(call);
    // The count is keyed by the call's address, which stays valid only while the queue holds the
    // call; an entry must therefore go together with its call.
    m_pollingConsumers.insert(call.get(), 1);
    return std::nullopt;
}

// Returns true only when the last consumer leaves and the call is taken out of the queue. False
// covers an operation without a mapping, a call that is not queued and one others still use; of
// these, only the first fills error.
bool MarvossMediaSourceProxy::removePollingFunctionCall(Operation operation, const QVariantList &args, MarvossError *error)
{
    const std::shared_ptr<RPCVO> mapping = m_callMappings.value(operation);
    if (!mapping) {
        if (error)
            *error = pollingNotSupported();
        return false;
    }
    const std::shared_ptr<RPCVO> queued = findQueuedCall(mapping->target(), args);
    if (!queued)
        return false;
    int &count = m_pollingConsumers[queued.get()];
    // Two adds bring the count to 2: the first removal makes it 1 and the call stays queued, the
    // second makes it 0 and the call goes. The reference points into the hash and must not be used
    // after the entry is removed below.
    if (--count > 0)
        return false;
    m_pollingConsumers.remove(queued.get());
    // The local shared pointer keeps the call alive until the method returns, although the queue
    // gives up its own here.
    m_pollingQueue.removeOne(queued);
    return true;
}

// Creates the timer on the first call and only arms it again on later ones. The interval is read
// when the timer is created and stays in force until dispose() drops the timer.
void MarvossMediaSourceProxy::startPollingTimer()
{
    if (!m_pollingTimer) {
        const std::shared_ptr<ClientConfigVO> config = IModuleShell::instance()->clientConfig();
        // A missing config counts as polling turned off. As no timer is made then, the next call
        // reads the config again.
        m_pollingInterval = config ? config->pollingInterval() : -1;
        // -1 means no polling; a zero interval would poll without pause.
        if (m_pollingInterval <= 0) {
            qCDebug(lcMarvossMediaSourceProxy) << "no polling timer for the interval" << m_pollingInterval;
            return;
        }
        m_pollingTimer = std::make_unique<QTimer>();
        // The next interval starts only when the timer is started again after a batch, so a slow
        // batch is not overtaken by another alarm. With an interval of 5000 ms and a batch that
        // takes 2000 ms, alarms come about 7000 ms apart.
        m_pollingTimer->setSingleShot(true);
        // The lambda can hold the plain this pointer because the proxy owns the timer, and the
        // connection ends with it.
        QObject::connect(m_pollingTimer.get(), &QTimer::timeout, m_pollingTimer.get(), [this] { onPollingAlarm(); });
    }
    // Starting a timer that is already running begins its interval anew, so several restarts for
    // one batch still leave a single pending alarm.
    m_pollingTimer->start(m_pollingInterval);
}

void MarvossMediaSourceProxy::onPollingAlarm()
{
    if (m_pollingQueue.isEmpty()) {
        // Goes on ticking with nothing to send, so a call queued later is picked up although
        // adding it does not start the timer.
        startPollingTimer();
        return;
    }
    // A call the batch fills gets its method; none filled means nothing was sent.
    for (const std::shared_ptr<RPCVO> &call : std::as_const(m_pollingQueue))
        call->setMethod(QString());
    const std::weak_ptr<MarvossMediaSourceProxy> weak = weak_from_this();
    // Serves as success, fault and release callback alike: whichever way the batch ends, polling
    // goes on. It holds the proxy weakly because the batch may end after the proxy has gone.
    auto restart = [weak] {
        if (auto self = weak.lock())
            self->startPollingTimer();
    };
    // A copy, so that calls added or removed while the batch is being sent change neither the list
    // sent nor the one tested below.
    const QList<std::shared_ptr<RPCVO>> calls = m_pollingQueue;
    {
        // The block limits this release to the batch call; it ends before the test for sent calls.
        const RequestReleaseScope release(restart);
        Marvoss::getInstance()->executeBatchRPC(
            calls, [restart](const QList<std::shared_ptr<RPCVO>> &) { restart(); }, [restart](const MarvossErrors &) { restart(); });
    }
    const bool sent = std::any_of(calls.cbegin(), calls.cend(),
                                  [](const std::shared_ptr<RPCVO> &call) { return !call->method().isEmpty(); });
    // The methods were emptied above, so one that is filled now was filled by this batch. With
    // none filled there is no request whose end could restart the timer, and polling would stop
    // here without this start.
    if (!sent)
        startPollingTimer();
}

void MarvossMediaSourceProxy::dispose()
{
    // The timer goes first, so no alarm fires while the queue and the mappings are taken down.
    if (m_pollingTimer)
        m_pollingTimer->stop();
    m_pollingTimer.reset();
    // The keys are addresses of queued calls, so the counts are dropped before the queue lets go
    // of those calls.
    m_pollingConsumers.clear();
    // Clearing the list gives up only the proxy's references, and a batch under way may hold its
    // own copy of it; the calls are therefore disposed of one by one first.
    for (const std::shared_ptr<RPCVO> &call : std::as_const(m_pollingQueue))
        call->dispose();
    m_pollingQueue.clear();
    for (const std::shared_ptr<RPCVO> &mapping : std::as_const(m_callMappings))
        mapping->dispose();
    m_callMappings.clear();
    // The services belong to the client config and not to the proxy, so the jobs stored in them
    // would remain if they were not cleared here.
    if (const std::shared_ptr<ClientConfigVO> config = IModuleShell::instance()->clientConfig()) {
        const ServiceMap services = config->services();
        for (const std::shared_ptr<ServiceVO> &service : services) {
            if (service) {
                service->clearActiveJobs();
                service->clearJobHistory();
            }
        }
    }
}
