/*
 * Keeps one process-wide table of plug-in factories by class name, from which a service creates
 * the plug-in its element names. Until init() succeeds or setPlugin() supplies one, startup() and
 * shutdown() have nothing to forward to. Active jobs are held twice, in a list that keeps their
 * order and in a hash for lookup by href, and the job methods change both together.
 */
#include "model/ServiceVO.h"

#include "common/IServicePlugin.h"
#include "model/ModuleVO.h"
#include "platform/ResourceManager.h"

#include <QLoggingCategory>

// Warnings are off by default at this threshold, so the message in init() is logged only when the
// logging rules enable it; the error argument does not depend on that.
Q_LOGGING_CATEGORY(lcServiceVO, "common.model.vo.ServiceVO", QtCriticalMsg)

namespace {
QHash<QString, ServiceVO::PluginFactory> &pluginClasses()
{
    static QHash<QString, ServiceVO::PluginFactory> classes;
    return classes;
}
} // namespace

ServiceVO::ServiceVO(XmlElement::Ptr element)
    : RemoteVOBase(std::move(element)), m_activeJobs(std::make_shared<JobList>())
{
}

ServiceVO::~ServiceVO() = default;

void ServiceVO::registerPluginClass(const QString &className, PluginFactory factory)
{
    pluginClasses().insert(className, std::move(factory));
}

void ServiceVO::unregisterPluginClass(const QString &className)
{
    pluginClasses().remove(className);
}

bool ServiceVO::init(Facade *facade, QString *error)
{
    // An unknown name gives an empty factory, which takes the same failure path as a factory that
    // returns null.
    const PluginFactory factory = pluginClasses().value(pluginClassName());
    std::shared_ptr<IServicePlugin> created = factory ? factory() : nullptr;
    if (!created) {
        const QString message =
            QStringLiteral("Plugin instance could not be instanciated, class definition could not be found...");
        qCWarning(lcServiceVO) << message << pluginClassName();
        if (error)
            *error = message;
        return false;
    }
    // Stored before its init() runs, so a plug-in that calls back for plugin() already gets
    // itself.
    m_plugin = std::move(created);
    m_plugin->init(facade, this);
    m_initialized = true;
    return true;
}

void ServiceVO::startup()
{
    if (m_plugin)
        m_plugin->startup();
}

void ServiceVO::shutdown()
{
    if (m_plugin)
        m_plugin->shutdown();
    m_initialized = false;
}

bool ServiceVO::isTargetModule(const ModuleVO &module) const
{
    return targetModules().contains(module.uri());
}

QString ServiceVO::nameLocalized() const
{
    return ResourceManager::instance().getString(resourceBundleName(), id() + u".name");
}

void ServiceVO::addActiveJob(const std::shared_ptr<JobVO> &job)
{
    if (!job)
        return;
    const QString href = job->href();
    // The held record stays and takes over the new data, so pointers handed out by getActiveJob()
    // remain the listed ones.
    if (const auto held = m_activeJobMap.value(href)) {
        if (held != job)
            held->updateVO(*job);
        return;
    }
    m_activeJobs->append(job);
    m_activeJobMap.insert(href, job);
}

void ServiceVO::removeActiveJob(const std::shared_ptr<JobVO> &job)
{
    if (!job)
        return;
    m_activeJobs->remove(job.get());
    // By identity, not by href: the job's href may have changed since it was added, and
    // another record under the same href stays listed.
    m_activeJobMap.removeIf([&](const auto &entry) { return entry.value() == job; });
}

std::shared_ptr<JobVO> ServiceVO::getActiveJob(const QString &href) const
{
    return m_activeJobMap.value(href);
}

void ServiceVO::clearActiveJobs()
{
    // Emptied in place, so holders of activeJobs() keep the same list object.
    m_activeJobs->clear();
    m_activeJobMap.clear();
}

void ServiceVO::clearJobHistory()
{
    if (m_jobHistory)
        m_jobHistory->clear();
}

void ServiceVO::dispose()
{
    RemoteVOBase::dispose();
    if (m_plugin) {
        m_plugin->shutdown();
        m_plugin.reset();
    }
}
