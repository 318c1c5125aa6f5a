#pragma once

#include "model/ArrayCollection.h"
#include "model/JobVO.h"
#include "model/RemoteVOBase.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class Facade;
class IServicePlugin;
class ModuleVO;

using JobList = ArrayCollection<JobVO>;

// A plug-in service of the client configuration, with its active jobs (one record per job
// href, later copies merged into it) and its job history.
class ServiceVO : public RemoteVOBase
{
public:
    using PluginFactory = std::function<std::shared_ptr<IServicePlugin>()>;

    explicit ServiceVO(XmlElement::Ptr element);
    ~ServiceVO() override;

    QString id() const { return getAttribute(u"id"); }
    QString name() const { return getAttribute(u"name"); }
    QString href() const { return getAttribute(u"href"); }
    // The attribute split at every comma, blanks kept; an absent attribute gives one empty id.
    QStringList targetModules() const { return getAttribute(u"targetModules").split(u','); }
    QString pluginClassName() const { return getAttribute(u"pluginClassName"); }
    QString resourceRoot() const { return getAttribute(u"resourceRoot"); }
    QString resourceBundleName() const { return getAttribute(u"resourceBundleName"); }
    QString cssURI() const { return getAttribute(u"cssURI"); }
    QString accessURI() const { return getAttribute(u"accessURI"); }

    // The plug-in classes the program knows by name (this client registers none).
    static void registerPluginClass(const QString &className, PluginFactory factory);
    static void unregisterPluginClass(const QString &className);

    std::shared_ptr<IServicePlugin> plugin() const { return m_plugin; }
    void setPlugin(std::shared_ptr<IServicePlugin> plugin) { m_plugin = std::move(plugin); }
    bool initialized() const { return m_initialized; }
    // Creates the plug-in of pluginClassName and starts it. False, with the reason in error,
    // when no such class is known; the service then stays without a plug-in.
    bool init(Facade *facade, QString *error = nullptr);
    void startup();
    void shutdown();

    bool isTargetModule(const ModuleVO &module) const;
    QString nameLocalized() const;

    const std::shared_ptr<JobList> &activeJobs() const { return m_activeJobs; }
    bool hasActiveJobs() const { return !m_activeJobs->empty(); }
    // A job whose href is held already updates the held one; otherwise it is appended.
    void addActiveJob(const std::shared_ptr<JobVO> &job);
    void removeActiveJob(const std::shared_ptr<JobVO> &job);
    std::shared_ptr<JobVO> getActiveJob(const QString &href) const;
    void clearActiveJobs();

    std::shared_ptr<JobList> jobHistory() const { return m_jobHistory; }
    void setJobHistory(std::shared_ptr<JobList> history) { m_jobHistory = std::move(history); }
    void clearJobHistory();
    bool purgeTerminated() const { return m_purgeTerminated; }
    void setPurgeTerminated(bool v) { m_purgeTerminated = v; }

    // Drops the element, then shuts the plug-in down and drops it.
    void dispose() override;

private:
    std::shared_ptr<IServicePlugin> m_plugin;
    bool m_initialized = false;
    std::shared_ptr<JobList> m_activeJobs;
    QHash<QString, std::shared_ptr<JobVO>> m_activeJobMap;
    std::shared_ptr<JobList> m_jobHistory;
    bool m_purgeTerminated = true;
};

Q_DECLARE_METATYPE(std::shared_ptr<ServiceVO>)
