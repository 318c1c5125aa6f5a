#pragma once

#include "common/IDispose.h"
#include "common/MarvossError.h"
#include "platform/Proxy.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class AssetVO;
class FolderVO;
class JobVO;
class MediaSourceVO;
class QTimer;
class RPCVO;
class SearchResultsVO;
class ServiceVO;
class StorageDeviceVO;
class UserVO;

// The device operations that belong to no one folder listing: search, modification times,
// details, ancestors, media sources, jobs and their logs, disk-space warnings; each answer
// becomes a notification. With polling on, pollable calls gather in a queue that a one-shot
// timer sends as one batch request; this client builds it with polling off.
//
// Search and the ancestor tree may show the progress dialog; it goes away with the answer,
// with the failure, and also when the pipeline keeps the reply to itself (session time-out,
// forbidden, release mismatch), so that it never stays up over the screens. Answers that
// arrive once their user has signed out are dropped.
class MarvossMediaSourceProxy : public Proxy, public IDispose, public std::enable_shared_from_this<MarvossMediaSourceProxy>
{
public:
    static inline const QString NAME = QStringLiteral("MarvossMediaSourceProxy");
    static constexpr std::int32_t ERROR_POLLING_NOT_SUPPORTED_ID = 99999;
    static inline const QString ERROR_POLLING_NOT_SUPPORTED_MSG = QStringLiteral("The specified function does not support polling...");
    static inline const QString SEARCH_PROGRESS_PROMPT_KEY = QStringLiteral("mediaLibrary.search.progress.prompt");
    static inline const QString ANCESTORS_PROGRESS_PROMPT_KEY =
        QStringLiteral("mediaLibrary.search.openItemLocation.loadingAncestors.prompt");
    static inline const QString TERMINATED_JOBS_PROMPT_KEY = QStringLiteral("jobManager.history.loading.progressDialog.prompt");
    static inline const QString TERMINATED_JOBS_TITLE_KEY = QStringLiteral("jobManager.history.loading.progressDialog.title");

    // The proxy's operations, as the polling calls name them.
    enum class Operation {
        Search,
        GetDirectoryLastModified,
        GetAssetDetails,
        GetFileSystemLastModified,
        LoadDirectoryAncestors,
        GetActiveJobs,
        GetTerminatedJobs,
        CancelJob,
        ClearJob,
        ClearAllJobs,
        GetLogs,
        GetMediaSources,
        GetDiskSpaceWarnings,
    };

    // With polling, the call mappings are made and the timer is started as the proxy is
    // registered; the client configuration must be loaded by then, as its polling interval
    // is read once, when the timer is made.
    explicit MarvossMediaSourceProxy(bool polling = false);
    ~MarvossMediaSourceProxy() override;

    void onRegister() override;

    // The release function of the RequestReleaseScope around the call runs when the pipeline
    // keeps the reply to itself.
    void search(const QString &query, bool showProgress = true);
    void getDirectoryLastModified(const std::shared_ptr<FolderVO> &folder);
    void getAssetDetails(const std::shared_ptr<AssetVO> &asset);
    void getFileSystemLastModified(const std::shared_ptr<AssetVO> &asset);
    void loadDirectoryAncestors(const QString &href);
    void getActiveJobs(const QString &userId);
    void getTerminatedJobs(const std::shared_ptr<UserVO> &user, const std::shared_ptr<ServiceVO> &service);
    void cancelJob(const std::shared_ptr<JobVO> &job);
    void clearJob(const std::shared_ptr<JobVO> &job);
    void clearAllJobs(const std::shared_ptr<UserVO> &user, const std::shared_ptr<ServiceVO> &service);
    void getLogs(const std::shared_ptr<JobVO> &job);
    void getMediaSources();
    void getDiskSpaceWarnings();

    // The polling queue. An operation without a call mapping (every one while polling is
    // off) gives the error ERROR_POLLING_NOT_SUPPORTED_ID; otherwise nothing. Empty args match
    // any args; a frequency of 0 keeps the template's.
    std::optional<MarvossError> addPollingFunctionCall(Operation operation, const QVariantList &args, std::int32_t frequency = 0);
    // True when the call lost its last consumer and left the queue.
    bool removePollingFunctionCall(Operation operation, const QVariantList &args, MarvossError *error = nullptr);

    bool isPolling() const { return !m_callMappings.isEmpty(); }
    bool hasPollingTimer() const { return m_pollingTimer != nullptr; }
    const QList<std::shared_ptr<RPCVO>> &pollingQueue() const { return m_pollingQueue; }
    int consumerCount(const std::shared_ptr<RPCVO> &call) const { return m_pollingConsumers.value(call.get(), 0); }

    void dispose() override;

private:
    using Self = MarvossMediaSourceProxy;

    void buildCallMappings();
    void startPollingTimer();
    void onPollingAlarm();
    std::shared_ptr<RPCVO> findQueuedCall(const QString &target, const QVariantList &args) const;
    static MarvossError pollingNotSupported();

    void onSearchResults(const std::shared_ptr<SearchResultsVO> &results, bool showProgress);
    void onActiveJobs(const QList<std::shared_ptr<JobVO>> &jobs);
    void onMediaSources(const QList<std::shared_ptr<MediaSourceVO>> &sources);
    void sendDirectoryLastModified(const std::shared_ptr<FolderVO> &folder, qint32 time);
    void sendDirectoryLastModifiedFailure(const std::shared_ptr<FolderVO> &folder, const MarvossErrors &errors);
    void sendFileSystemLastModified(const QString &href, qint32 time);

    QMap<Operation, std::shared_ptr<RPCVO>> m_callMappings;
    QList<std::shared_ptr<RPCVO>> m_pollingQueue;
    QHash<const RPCVO *, int> m_pollingConsumers;
    std::unique_ptr<QTimer> m_pollingTimer;
    int m_pollingInterval = -1;
    bool m_polling = false;
};
