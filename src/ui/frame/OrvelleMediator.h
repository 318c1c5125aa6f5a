#pragma once

#include "platform/Mediator.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>

class IProxy;
class Orvelle;
class ProgressIndicator;

// The application mediator: the only part of the program that changes the stack of screens,
// the owner of the progress dialog on screen, and the driver of the chain that loads the
// client configuration, the server configuration and the user after each sign-in.
class OrvelleMediator : public Mediator
{
public:
    static inline const QString NAME = QStringLiteral("marvossMobileMediator");
    // The screens it pushes, by their registered names (ViewRegistry).
    static inline const QString LOGIN_VIEW = QStringLiteral("LoginView");
    static inline const QString SEARCH_VIEW = QStringLiteral("SearchView");
    using ProxyFactory = std::function<std::shared_ptr<IProxy>()>;

    explicit OrvelleMediator(Orvelle *application);
    ~OrvelleMediator() override;

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;
    void onRemove() override;

    // The proxies each chain registers anew; each requests its record from its registration.
    void setServerConfigProxyFactory(ProxyFactory factory) { m_serverConfigProxyFactory = std::move(factory); }
    void setUserProxyFactory(ProxyFactory factory) { m_userProxyFactory = std::move(factory); }

    ProgressIndicator *progressIndicator() const;
    bool moduleShellProxyInitialized() const { return m_moduleShellProxyInitialized; }
    bool serverConfigProxyInitialized() const { return m_serverConfigProxyInitialized; }

private:
    Orvelle *application() const;
    void pushView(const QVariant &viewClass, const QVariant &data);
    void showProgress(const QString &prompt);
    void hideProgress();
    void startChain();
    void registerUserProxyWhenReady();
    void finishChain(const QVariant &user);
    void onShowSearchView();

    QPointer<ProgressIndicator> m_progressIndicator;
    bool m_moduleShellProxyInitialized = false;
    bool m_serverConfigProxyInitialized = false;
    bool m_chainRunning = false;
    bool m_userProxyRegistered = false;
    ProxyFactory m_serverConfigProxyFactory;
    ProxyFactory m_userProxyFactory;
    QMetaObject::Connection m_searchConnection;
};
