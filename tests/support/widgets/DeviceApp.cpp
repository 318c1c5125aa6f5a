/*
 * Brings up a fake device, a signed-in client and the application window, in that order, and takes
 * them down in reverse. start() must succeed before a test uses the device, the window or the
 * recorder. stop() can be called more than once, and the destructor calls it as well. Requests and
 * caches belong to process-wide objects, so stop() clears those too.
 */
#include "support/widgets/DeviceApp.h"

#include "model/AssetCache.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "remote/RemoteStubBase.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

DeviceApp::DeviceApp() = default;

DeviceApp::~DeviceApp()
{
    stop();
}

bool DeviceApp::start(const std::function<void(FakeDevice &)> &prepare)
{
    m_fixture = std::make_unique<FakeServerFixture>();
    if (!m_fixture->start(false)) {
        m_error = m_fixture->errorString();
        return false;
    }
    if (prepare)
        prepare(m_fixture->device());
    m_fixture->signIn();
    RemoteStubBase::storeReleaseVersion(m_fixture->device().release());
    // The session, the release and the shell's user are in place before the window exists, so its
    // first screen already finds a signed-in client.
    ModuleShell::getInstance()->setUser(deviceUser());
    m_app = std::make_unique<Orvelle>();
    // No file is there, so the default settings apply.
    m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
    m_app->navigator()->setTransitionDuration(0);
    m_app->resize(480, 800);
    m_app->start();
    // Registered after the application has started, so the recorder holds the test's pushes and
    // not those sent during start().
    m_pushes = std::make_shared<RecordingMediator>(QStringLiteral("pushes"), QStringList{ApplicationFacade::PUSH_VIEW});
    m_app->facade()->registerMediator(m_pushes);
    return true;
}

void DeviceApp::stop()
{
    // Without a fixture there is nothing to wait for, as on the destructor's call after an
    // explicit stop().
    if (m_fixture) {
        // No answer of this test may land in the next one.
        if (!QTest::qWaitFor([] { return HttpService::instance().activeCount() == 0; }, 10000))
            qWarning("requests still under way when the test ended");
    }
    m_pushes.reset();
    // The window goes before the device that answers it, and the client's state is reset once both
    // are gone.
    m_app.reset();
    m_fixture.reset();
    FakeServerFixture::resetClientState();
    AssetCache::instance().dispose();
}

ViewNavigator *DeviceApp::navigator() const
{
    return m_app ? m_app->navigator() : nullptr;
}

OvView *DeviceApp::active() const
{
    return m_app ? m_app->navigator()->activeView() : nullptr;
}

void DeviceApp::push(const QString &screen, const QVariant &data)
{
    m_app->facade()->sendNotification(ApplicationFacade::PUSH_VIEW, QVariantList{screen, data});
}

std::shared_ptr<UserVO> DeviceApp::deviceUser()
{
    return std::make_shared<UserVO>(device().userElement(*device().account(FakeServerFixture::USER_NAME)));
}

bool DeviceApp::showAndSettle()
{
    m_app->show();
    if (!QTest::qWaitForWindowExposed(m_app.get()))
        return false;
    const bool idle = QTest::qWaitFor([] { return HttpService::instance().activeCount() == 0; }, 10000);
    // Handles what the last answers left in the event queue, so that the window is up to date.
    QCoreApplication::processEvents();
    return idle;
}

QImage DeviceApp::screenshot(const QString &fileName)
{
    const QImage shot = m_app->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    return shot;
}
