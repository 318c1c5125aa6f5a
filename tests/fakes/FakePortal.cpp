/*
 * Puts one sign-in route in front of a table of named fake devices. The constructor registers the
 * route before either start method opens the port. Each request reads the tables afresh, so a test
 * can add devices or change their state between requests.
 */
#include "fakes/FakePortal.h"

#include "fakes/FakeDevice.h"

FakePortal::FakePortal(QObject *parent) : QObject(parent)
{
    m_server.addRoute("", SIGN_IN_PATH, [this](const FakeHttpRequest &request) { return signIn(request); });
}

bool FakePortal::start(const QList<QSslCertificate> &chain, const QSslKey &key, quint16 port)
{
    return m_server.listenTls(chain, key, port);
}

bool FakePortal::startPlain(quint16 port)
{
    return m_server.listen(port);
}

QString FakePortal::host() const
{
    // Reads the port at each call, so ask only after a start method has succeeded.
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

void FakePortal::addDevice(const QString &name, FakeDevice *device)
{
    // The same name replaces the earlier device. The table holds a QPointer, so a deleted device
    // reads as null and signs in like an unknown one.
    m_devices.insert(name, device);
}

void FakePortal::setDeviceOffline(const QString &name, bool offline)
{
    if (offline)
        m_offline.insert(name);
    else
        m_offline.remove(name);
}

FakeHttpResponse FakePortal::signIn(const FakeHttpRequest &request)
{
    XmlElement::Ptr body = XmlElement::parse(request.body);
    XmlElement::Ptr root = XmlElement::create(u"sessions");
    if (request.method != "POST" || !body || !body->hasName(u"session")) {
        root->setAttribute(u"code", QStringLiteral("1"));
        return FakeDevice::reply(root);
    }
    const QString deviceName = body->attribute(u"marvoss");
    const QString userName = body->attribute(u"username");
    FakeDevice *device = m_devices.value(deviceName);
    const FakeDevice::Account *account = device ? device->account(userName) : nullptr;
    if (!account || account->password != body->attribute(u"password")) {
        root->setAttribute(u"code", QStringLiteral("1"));
    } else if (m_offline.contains(deviceName)) {
        root->setAttribute(u"code", QStringLiteral("2"));
    } else {
        root->setAttribute(u"code", QStringLiteral("0"));
        XmlElement::Ptr session = XmlElement::create(u"session");
        session->setAttribute(u"marvoss", deviceName);
        session->setAttribute(u"username", userName);
        session->setAttribute(u"auth", device->issueToken(userName));
        // An address set with setDeviceUrl() wins over the device's own.
        session->setAttribute(u"url", m_urls.value(deviceName, device->baseUrl()));
        root->appendChild(session);
    }
    return FakeDevice::reply(root);
}
