/*
 * Routes each notification by name through an observer list, where mediators and at most one
 * command entry stand in order of registration. The lists set only the order: delivery checks
 * m_mediators and m_commands again at each entry, so an entry whose owner has gone is passed over.
 * Proxies have no entry and hear nothing. No lock guards the table of facades or their members, so
 * callers must keep to one thread at a time.
 */
#include "platform/Facade.h"

#include "platform/ICommand.h"
#include "platform/IMediator.h"
#include "platform/IProxy.h"
#include "platform/Notification.h"

#include <QLoggingCategory>

#include <map>

Q_LOGGING_CATEGORY(lcFacade, "platform.Facade", QtCriticalMsg)

namespace {
std::map<QString, std::unique_ptr<Facade>> &instances()
{
    // Built on first use, so static initialisers elsewhere may ask for a facade in any order.
    static std::map<QString, std::unique_ptr<Facade>> map;
    return map;
}
}

Facade::Facade(QString key) : m_key(std::move(key)) {}

Facade::~Facade() = default;

Facade *Facade::getInstance(const QString &key, const FacadeFactory &factory)
{
    auto &map = instances();
    auto it = map.find(key);
    if (it != map.end())
        return it->second.get();
    // A plain new, because make_unique cannot reach the protected constructor. Until the emplace
    // below, existingInstance(key) still gives null, even inside the factory.
    std::unique_ptr<Facade> made = factory ? factory(key) : std::unique_ptr<Facade>(new Facade(key));
    Facade *raw = made.get();
    map.emplace(key, std::move(made));
    return raw;
}

Facade *Facade::existingInstance(const QString &key)
{
    auto &map = instances();
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

bool Facade::hasCore(const QString &key)
{
    return existingInstance(key) != nullptr;
}

void Facade::removeCore(const QString &key)
{
    auto &map = instances();
    auto it = map.find(key);
    if (it == map.end())
        return;
    // Take it out of the table first so that teardown code finds no half-destroyed facade.
    std::unique_ptr<Facade> doomed = std::move(it->second);
    // The facade itself dies when doomed leaves scope; pointers from getInstance() dangle from
    // then on. Its destructor calls no onRemove().
    map.erase(it);
}

void Facade::registerProxy(const std::shared_ptr<IProxy> &proxy)
{
    if (!proxy)
        return;
    // Key first, table second, onRegister() last: by then the proxy can already be retrieved by
    // name.
    proxy->initializeNotifier(m_key);
    m_proxies.insert(proxy->getProxyName(), proxy);
    proxy->onRegister();
}

std::shared_ptr<IProxy> Facade::retrieveProxy(const QString &name) const
{
    return m_proxies.value(name);
}

std::shared_ptr<IProxy> Facade::removeProxy(const QString &name)
{
    std::shared_ptr<IProxy> proxy = m_proxies.take(name);
    if (proxy)
        proxy->onRemove();
    return proxy;
}

bool Facade::hasProxy(const QString &name) const
{
    return m_proxies.contains(name);
}

void Facade::registerMediator(const std::shared_ptr<IMediator> &mediator)
{
    if (!mediator)
        return;
    const QString name = mediator->getMediatorName();
    if (auto existing = m_mediators.value(name)) {
        // The same object again changes nothing: no second onRegister() and no doubled observer
        // entries.
        if (existing == mediator)
            return;
        qCDebug(lcFacade) << "mediator" << name << "replaced";
        removeMediator(name);
    }
    mediator->initializeNotifier(m_key);
    m_mediators.insert(name, mediator);
    // Interests are read once, here; a later change to the list has no effect until the mediator
    // is registered anew. A name listed twice is delivered twice.
    const QStringList interests = mediator->listNotificationInterests();
    for (const QString &interest : interests)
        m_observers[interest].append(Observer{mediator, false});
    mediator->onRegister();
}

std::shared_ptr<IMediator> Facade::retrieveMediator(const QString &name) const
{
    return m_mediators.value(name);
}

std::shared_ptr<IMediator> Facade::removeMediator(const QString &name)
{
    std::shared_ptr<IMediator> mediator = m_mediators.take(name);
    if (!mediator)
        return nullptr;
    // Table and observer entries are both gone before onRemove() runs, so a notification sent from
    // there no longer reaches this mediator.
    removeObserversOf(mediator.get());
    mediator->onRemove();
    return mediator;
}

bool Facade::hasMediator(const QString &name) const
{
    return m_mediators.contains(name);
}

void Facade::registerCommand(const QString &notificationName, CommandFactory factory)
{
    if (!factory)
        return;
    // A replaced command keeps its place: with mediator A, command, mediator B, registering again
    // leaves that order, while removing first gives A, B, command.
    if (!m_commands.contains(notificationName))
        m_observers[notificationName].append(Observer{{}, true});
    m_commands.insert(notificationName, std::move(factory));
}

void Facade::removeCommand(const QString &notificationName)
{
    if (m_commands.remove(notificationName) == 0)
        return;
    auto it = m_observers.find(notificationName);
    if (it == m_observers.end())
        return;
    it->removeIf([](const Observer &o) { return o.command; });
    if (it->isEmpty())
        m_observers.erase(it);
}

bool Facade::hasCommand(const QString &notificationName) const
{
    return m_commands.contains(notificationName);
}

void Facade::sendNotification(const QString &name, const QVariant &body, const QString &type)
{
    notifyObservers(Notification(name, body, type));
}

void Facade::notifyObservers(const Notification &notification)
{
    auto it = m_observers.constFind(notification.getName());
    if (it == m_observers.cend())
        return;
    // Handlers may register and remove observers of this very name while we iterate.
    const QList<Observer> snapshot = *it;
    // An observer added by a handler is not in the snapshot and first hears the next notification
    // of this name.
    for (const Observer &observer : snapshot) {
        if (observer.command) {
            executeCommand(notification);
            continue;
        }
        // Holding the lock keeps a mediator that removes itself alive until it returns.
        std::shared_ptr<IMediator> mediator = observer.mediator.lock();
        // Compares the object, not just the name, so a mediator replaced during delivery is
        // skipped even if others still hold it.
        if (!mediator || m_mediators.value(mediator->getMediatorName()) != mediator)
            continue; // removed by an earlier handler of this notification
        mediator->handleNotification(notification);
    }
}

void Facade::removeObserversOf(const IMediator *mediator)
{
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        it->removeIf([mediator](const Observer &o) {
            if (o.command)
                return false;
            auto locked = o.mediator.lock();
            // Entries of mediators that have already died are swept out along the way.
            return !locked || locked.get() == mediator;
        });
        if (it->isEmpty())
            it = m_observers.erase(it);
        else
            ++it;
    }
}

void Facade::executeCommand(const Notification &notification)
{
    auto it = m_commands.constFind(notification.getName());
    if (it == m_commands.cend())
        return; // removed by an earlier handler of this notification
    // Copy the factory: the command may re-register or remove its own mapping.
    const CommandFactory factory = it.value();
    // Each notification gets a fresh command, destroyed on return, so it carries no state to the
    // next.
    std::unique_ptr<ICommand> command = factory();
    if (!command)
        return;
    command->initializeNotifier(m_key);
    command->execute(notification);
}
