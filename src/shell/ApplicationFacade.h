#pragma once

#include "platform/Facade.h"

class QObject;

// The application's message bus. The program uses one key, "orvelle".
class ApplicationFacade : public Facade
{
public:
    static inline const QString STARTUP = QStringLiteral("startup");
    static inline const QString INITIALIZE_MOBILE_MODULE_SHELL = QStringLiteral("initializeMobileModuleShell");
    static inline const QString MOBILE_MODULE_SHELL_INITIALIZED = QStringLiteral("mobileModuleShellInitialized");
    static inline const QString PUSH_VIEW = QStringLiteral("pushView");
    static inline const QString POP_VIEW = QStringLiteral("popView");
    static inline const QString POP_ALL_VIEWS = QStringLiteral("popAllViews");
    static inline const QString POP_TO_FIRST_VIEW = QStringLiteral("popToFirstView");
    static inline const QString ERROR_REPORTED = QStringLiteral("errorReported");

    // The facade of that key, made on the first call. Null when the key is held by a facade
    // of another kind.
    static ApplicationFacade *getInstance(const QString &key);

    bool initialized() const { return m_initialized; }
    void setInitialized(bool initialized) { m_initialized = initialized; }

    // Sends "startup" with the application object once; later calls do nothing.
    void startup(QObject *application);

protected:
    explicit ApplicationFacade(const QString &key);
    // Maps "startup" to its command; runs once, while the facade is made.
    virtual void initializeController();

private:
    bool m_initialized = false;
};
