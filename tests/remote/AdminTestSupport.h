#pragma once

// Shared by the editing and the administration operation tests: a signed-in client against
// the fake device with its editing and administration routes.

#include "common/Constants.h"
#include "fakes/FakeAdminRoutes.h"
#include "model/AssetCache.h"
#include "model/AssetVO.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "platform/XmlElement.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"
#include "support/SignedInBus.h"

#include <QStringList>
#include <QTest>

#include <memory>

namespace admintest {

// A request body in short: element name, its attributes in order, then its children. A node
// of the device's tree (a `file` element with a parentHref, as the device writes them) is
// shown by its href alone, followed by its child nodes.
inline QString describe(const XmlElement::Ptr &e)
{
    if (!e)
        return QStringLiteral("-");
    QString out;
    if (e->hasName(u"file") && e->hasAttribute(u"parentHref")) {
        out = QStringLiteral("file:") + e->attribute(u"href").section(u'/', 5);
    } else {
        out = e->name();
        QStringList attributes;
        for (const QString &name : e->attributeNames())
            attributes.append(name + u'=' + e->attribute(name));
        if (!attributes.isEmpty())
            out += u'(' + attributes.join(u',') + u')';
    }
    QStringList children;
    for (const XmlElement::Ptr &child : e->children())
        children.append(describe(child));
    if (!children.isEmpty())
        out += u'[' + children.join(u';') + u']';
    if (e->childCount() == 0 && !e->text().isEmpty())
        out += u'"' + e->text() + u'"';
    return out;
}

inline QString describe(const QByteArray &body)
{
    return body.isEmpty() ? QStringLiteral("-") : describe(XmlElement::parse(body));
}

inline QList<int> codes(const MarvossErrors &errors)
{
    QList<int> out;
    for (const MarvossError &e : errors)
        out << e.errorID();
    return out;
}

// The demo library's hrefs, shortened as describe() shows them.
inline QString files(const QString &rest) { return QStringLiteral("/api/2.0/rest/files/") + rest; }
inline QString albums(const QString &rest) { return QStringLiteral("/api/2.0/rest/albums/") + rest; }

class Client
{
public:
    // The fake device with the admin routes, a device session, the device's release held,
    // and the device's user as the shell's signed-in user.
    bool start()
    {
        FakeServerFixture::resetClientState();
        if (!bus.start({Constants::SYSTEM_ERROR, Constants::FATAL_SYSTEM_ERROR, Constants::SERVER_MISMATCH,
                        Constants::DISPLAY_DISK_SPACE_ALERT},
                       SignedInBus::Level::User))
            return false;
        routes = std::make_unique<FakeAdminRoutes>(&bus.device());
        recorder = bus.recorder();
        user = bus.user();
        sessionId = bus.sessionId();
        return true;
    }

    void stop()
    {
        routes.reset();
        recorder.reset();
        user.reset();
        QVERIFY(bus.stop());
    }

    static std::shared_ptr<IMarvoss> api() { return Marvoss::getInstance(); }
    FakeDevice &device() { return bus.device(); }
    FakeHttpServer &server() { return bus.server(); }
    FakeLibrary &library() { return bus.device().library(); }

    // The node of a library href through the identity map; with its children for a folder
    // or an album.
    template <typename T = AssetVO>
    std::shared_ptr<T> node(const QString &href, bool withChildren = false)
    {
        const FakeAsset *asset = library().find(href);
        if (!asset) {
            qWarning() << "no such node in the fake library:" << href;
            return nullptr;
        }
        const XmlElement::Ptr e = withChildren ? library().page(*asset, 0, {}, -1, true, QStringLiteral("all"), QStringLiteral("name"))
                                               : library().element(*asset);
        return std::dynamic_pointer_cast<T>(ToolBox::buildAssetVO(e));
    }

    // Waits until every request sent has been answered and its reply handed on.
    bool settle() { return bus.settle(); }

    SignedInBus bus;
    std::unique_ptr<FakeAdminRoutes> routes;
    std::shared_ptr<RecordingMediator> recorder;
    std::shared_ptr<UserVO> user;
    QString sessionId;
};

} // namespace admintest
