#pragma once

#include "platform/Facade.h"

class QObject;

// The application's message bus. The program uses one key, "orvelle".
class ApplicationFacade : public Facade
{
public:
    static const QString STARTUP;
    static const QString INITIALIZE_MOBILE_MODULE_SHELL;
    static const QString MOBILE_MODULE_SHELL_INITIALIZED;
    static const QString PUSH_VIEW;
    static const QString POP_VIEW;
    static const QString POP_ALL_VIEWS;
    static const QString POP_TO_FIRST_VIEW;
    static const QString ERROR_REPORTED;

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
