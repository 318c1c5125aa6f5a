#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ICommand;
class IMediator;
class IProxy;
class Notification;

// The message bus: one instance per key, holding named proxies and mediators and the
// commands mapped to notification names.
//
// Delivery is synchronous and may re-enter: a handler may send further notifications,
// which are delivered before its own send returns. A mediator removed while a notification
// is being delivered receives nothing more, but stays alive until the handler that is
// running returns. Registering under a name that is taken replaces the earlier entry: a
// replaced proxy gets no onRemove(), a replaced mediator gets onRemove() as if removed.
class Facade
{
public:
    using FacadeFactory = std::function<std::unique_ptr<Facade>(const QString &key)>;
    using CommandFactory = std::function<std::unique_ptr<ICommand>()>;

    virtual ~Facade();
    Facade(const Facade &) = delete;
    Facade &operator=(const Facade &) = delete;

    // The facade of that key, made by the factory (a plain Facade without one) on the first call.
    static Facade *getInstance(const QString &key, const FacadeFactory &factory = {});
    // The facade of that key, or null when none was made.
    static Facade *existingInstance(const QString &key);
    static bool hasCore(const QString &key);
    // Drops the facade of that key with everything registered in it.
    static void removeCore(const QString &key);

    const QString &multitonKey() const { return m_key; }

    void registerProxy(const std::shared_ptr<IProxy> &proxy);
    std::shared_ptr<IProxy> retrieveProxy(const QString &name) const;
    template<class T> std::shared_ptr<T> retrieveProxyAs(const QString &name) const
    {
        return std::dynamic_pointer_cast<T>(retrieveProxy(name));
    }
    std::shared_ptr<IProxy> removeProxy(const QString &name);
    bool hasProxy(const QString &name) const;

    void registerMediator(const std::shared_ptr<IMediator> &mediator);
    std::shared_ptr<IMediator> retrieveMediator(const QString &name) const;
    template<class T> std::shared_ptr<T> retrieveMediatorAs(const QString &name) const
    {
        return std::dynamic_pointer_cast<T>(retrieveMediator(name));
    }
    std::shared_ptr<IMediator> removeMediator(const QString &name);
    bool hasMediator(const QString &name) const;

    void registerCommand(const QString &notificationName, CommandFactory factory);
    template<class C> void registerCommand(const QString &notificationName)
    {
        registerCommand(notificationName, [] { return std::unique_ptr<ICommand>(new C()); });
    }
    void removeCommand(const QString &notificationName);
    bool hasCommand(const QString &notificationName) const;

    void sendNotification(const QString &name, const QVariant &body = {}, const QString &type = {});
    void notifyObservers(const Notification &notification);

protected:
    explicit Facade(QString key);

private:
    struct Observer
    {
        std::weak_ptr<IMediator> mediator; // empty for the command entry
        bool command = false;
    };

    void removeObserversOf(const IMediator *mediator);
    void executeCommand(const Notification &notification);

    QString m_key;
    QHash<QString, std::shared_ptr<IProxy>> m_proxies;
    QHash<QString, std::shared_ptr<IMediator>> m_mediators;
    QHash<QString, CommandFactory> m_commands;
    QHash<QString, QList<Observer>> m_observers;
};
