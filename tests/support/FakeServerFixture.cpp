/*
 * Builds a fake device and portal in the test's own process and puts the client into a known
 * signed-in or empty state. The constructor prepares the account and links the device to the
 * portal, and start() then makes them listen. signIn() opens a session on the device and writes
 * the same data into the shell's parameters and session record. Much of this state is process-wide
 * (the shell, the bus, the clock source, an environment variable), so tests share it until
 * resetClientState() clears it.
 */
#include "support/FakeServerFixture.h"

#include "model/MarvossSessionVO.h"
#include "platform/Clock.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "remote/Marvoss.h"
#include "remote/RemoteStubBase.h"
#include "shell/ModuleShell.h"

FakeServerFixture::FakeServerFixture()
    : m_device(std::make_unique<FakeDevice>()), m_portal(std::make_unique<FakePortal>()),
      m_ca(std::make_unique<TestCertificateAuthority>())
{
    FakeDevice::Account account;
    account.userName = USER_NAME;
    account.password = PASSWORD;
    account.displayName = QStringLiteral("Demo User");
    account.isAdmin = true;
    m_device->addAccount(account);
    // The portal gets a plain pointer while m_device keeps ownership. m_device is declared before
    // m_portal, so the portal is destroyed first.
    m_portal->addDevice(DEVICE_NAME, m_device.get());
}

FakeServerFixture::~FakeServerFixture()
{
    // The variable belongs to the process and would otherwise still name this fixture's CA file in
    // a later test.
    qunsetenv(HttpService::CA_FILE_VARIABLE);
}

bool FakeServerFixture::start(bool portal, bool trustPortal)
{
    if (!m_device->start()) {
        m_error = QStringLiteral("the fake device could not listen");
        return false;
    }
    // A device alone needs no certificates, so this path makes no CA and leaves the environment as
    // it was.
    if (!portal)
        return true;
    // The CA has to exist first, since the portal starts with the chain and key it issues.
    if (!m_ca->create()) {
        m_error = m_ca->errorString();
        return false;
    }
    if (!m_portal->start(m_ca->serverChain(), m_ca->serverKey())) {
        m_error = QStringLiteral("the fake portal could not listen");
        return false;
    }
    if (trustPortal)
        qputenv(HttpService::CA_FILE_VARIABLE, m_ca->caFile().toLocal8Bit());
    return true;
}

// Nothing is sent over HTTP: the session is opened directly on the fake device, and the client is
// told of it as if it had logged in.
QString FakeServerFixture::signIn()
{
    const QString id = m_device->openSession(USER_NAME);
    const QString href = FakeDevice::API + QStringLiteral("/sessions/") + id;
    XmlElement::Ptr element = XmlElement::create(u"session");
    element->setAttribute(u"href", href);
    element->setAttribute(u"userURI", QString(FakeDevice::API + QStringLiteral("/accounts/users/") + USER_NAME));
    element->setAttribute(u"serverConfigURI", QString(FakeDevice::API + QStringLiteral("/server/config")));
    element->setAttribute(u"locale", QStringLiteral("en_US"));
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    QVariantMap parameters;
    parameters.insert(Marvoss::MARVOSS_URI, m_device->baseUrl());
    parameters.insert(Marvoss::SESSION_ID, id);
    parameters.insert(Marvoss::SESSION_START_TIME_MILLIS, double(Clock::currentTimeMillis()));
    parameters.insert(Marvoss::LOCALE, QStringLiteral("en_US"));
    // The two URIs are read back from the element, so the parameters and the session record cannot
    // differ. For the user "demo" the first ends in /accounts/users/demo.
    parameters.insert(Marvoss::USER_URI, element->attribute(u"userURI"));
    parameters.insert(Marvoss::SERVER_CONFIG_URI, element->attribute(u"serverConfigURI"));
    shell->setInitParametersFromMap(parameters);
    shell->setMarvossSession(std::make_shared<MarvossSessionVO>(element));
    return id;
}

// Only the client forgets: the session opened on the device is not closed here.
void FakeServerFixture::clearClientSession()
{
    const std::shared_ptr<ModuleShell> shell = ModuleShell::getInstance();
    shell->setInitParametersFromMap({});
    shell->setMarvossSession(nullptr);
}

void FakeServerFixture::resetClientState()
{
    ModuleShell::resetInstance();
    Facade::removeCore(QStringLiteral("orvelle"));
    RemoteStubBase::storeReleaseVersion(QString());
    HttpService::setDefaultTimeoutMs(0);
    Marvoss::setInstance(nullptr);
    Clock::setSource(nullptr);
    qunsetenv(HttpService::CA_FILE_VARIABLE);
}

// The caller owns the fixture. On failure the reason is copied out before the fixture is
// destroyed, and `error` may be null.
std::unique_ptr<FakeServerFixture> FakeServerFixture::signedInDevice(QString *error)
{
    auto fixture = std::make_unique<FakeServerFixture>();
    if (!fixture->start(false)) {
        if (error)
            *error = fixture->errorString();
        return nullptr;
    }
    fixture->signIn();
    return fixture;
}
