/*
 * Builds the signed-in state a test starts from and takes it down again. The parts it touches are
 * shared by the whole process (shell, facade, HTTP service, asset cache), so each start() needs
 * its stop() before the next test. Only the fixture, the recorder, the user and the session id
 * belong to the object itself.
 */
#include "support/SignedInBus.h"

#include "model/AssetCache.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "remote/RemoteStubBase.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/EventWait.h"

#include <QDebug>

SignedInBus::SignedInBus() = default;
SignedInBus::~SignedInBus() = default;

bool SignedInBus::start(const QStringList &heard, Level level)
{
    m_servers = std::make_unique<FakeServerFixture>();
    if (!m_servers->start(false)) {
        qWarning() << m_servers->errorString();
        return false;
    }
    m_sessionId = m_servers->signIn();
    if (level == Level::User) {
        m_user = std::make_shared<UserVO>(device().userElement(*device().account(FakeServerFixture::USER_NAME)));
        ModuleShell::getInstance()->setUser(m_user);
        RemoteStubBase::storeReleaseVersion(device().release());
    }
    facade()->registerProxy(ModuleShell::getInstance());
    // Registered last, so nothing sent during the set-up above is recorded.
    if (!heard.isEmpty()) {
        m_heard = std::make_shared<RecordingMediator>(QStringLiteral("heard"), heard);
        facade()->registerMediator(m_heard);
    }
    return true;
}

bool SignedInBus::settle()
{
    return EventWait::until([] { return HttpService::instance().activeCount() == 0; }, 10000);
}

bool SignedInBus::stop()
{
    m_heard.reset();
    m_user.reset();
    m_servers.reset();
    m_sessionId.clear();
    // With the device gone, what is still open ends at once.
    const bool idle = settle();
    // Comes after the wait, so that normally no request is still open when the cache and the
    // client are reset.
    AssetCache::instance().dispose();
    FakeServerFixture::resetClientState();
    return idle;
}

ApplicationFacade *SignedInBus::facade() const
{
    return ApplicationFacade::getInstance(KEY);
}

// Needs a successful start(), as device() goes through the fixture.
FakeHttpServer &SignedInBus::server() const
{
    return device().server();
}
