/*
 * Runs work on a server thread by blocking calls to a context object living there, and builds on
 * that a fake device with one open session. The device is made, used and deleted on its thread;
 * its address, session and release are copied out once, so reading them later needs no call across
 * threads.
 */
#include "support/BenchDevice.h"

#include "fakes/FakeDevice.h"
#include "model/MarvossSessionVO.h"
#include "model/UserVO.h"
#include "remote/Marvoss.h"
#include "shell/ModuleShell.h"

#include <QDateTime>

ServerThread::ServerThread()
{
    m_thread.setObjectName(QStringLiteral("bench-server"));
    m_context.moveToThread(&m_thread);
    m_thread.start();
}

ServerThread::~ServerThread()
{
    stop();
}

void ServerThread::onThread(const std::function<void()> &work)
{
    // Must not be called from the server thread itself, where a blocking queued call deadlocks. As
    // the caller waits, `work` may capture its locals by reference.
    QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
}

void ServerThread::stop()
{
    if (!m_thread.isRunning())
        return;
    // Runs before quit(), since onThread() needs the thread's event loop to answer. The exchange
    // empties the member, so the teardown cannot run twice.
    if (m_teardown)
        onThread(std::exchange(m_teardown, {}));
    m_thread.quit();
    m_thread.wait();
}

DeviceThread::DeviceThread(const std::function<void(FakeDevice &)> &prepare)
{
    setTeardown([this] { delete std::exchange(m_device, nullptr); });
    onThread([this, &prepare] {
        m_device = new FakeDevice();
        FakeDevice::Account account;
        account.userName = USER;
        account.password = PASSWORD;
        m_device->addAccount(account);
        m_device->server().setLogging(false);
        if (prepare)
            prepare(*m_device);
        m_device->start();
        m_baseUrl = m_device->baseUrl();
        m_session = m_device->openSession(USER);
        m_release = m_device->release();
    });
}

DeviceThread::~DeviceThread()
{
    // The device goes on its thread, before this object's members do.
    stop();
}

void DeviceThread::signInClient() const
{
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    shell->setInitParametersFromMap(
        {{Marvoss::MARVOSS_URI, m_baseUrl},
         {Marvoss::SESSION_ID, m_session},
         {Marvoss::SESSION_START_TIME_MILLIS, double(QDateTime::currentMSecsSinceEpoch())}});
    XmlElement::Ptr session = XmlElement::create(u"session");
    session->setAttribute(u"href", QString(FakeDevice::API + QStringLiteral("/sessions/") + m_session));
    shell->setMarvossSession(std::make_shared<MarvossSessionVO>(session));
}

std::shared_ptr<UserVO> DeviceThread::user()
{
    // Only bytes cross between the threads: the element is serialised on the device's thread and
    // parsed on the caller's, so the record shares nothing with the live device.
    QByteArray element;
    onThread([&] { element = FakeDevice::toBytes(m_device->userElement(*m_device->account(USER))); });
    return std::make_shared<UserVO>(XmlElement::parse(element));
}
