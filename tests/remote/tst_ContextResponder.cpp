/*
 * Checks ContextResponder without a server by turning what its callbacks receive into a short
 * string. A Shape builds a fresh responder for chosen callback types and context values, feeds it
 * one parsed reply and returns a text such as "document,node". The table test compares that text
 * for accepted, refused and empty replies, and a separate test sends two replies to one responder.
 * The context values are shared objects that said() recognises by their address, so the same
 * pointers must be used throughout.
 */
#include "model/AlbumVO.h"
#include "model/AssetVO.h"
#include "model/UserVO.h"
#include "platform/XmlRequest.h"
#include "remote/ContextResponder.h"
#include "remote/MarvossResponderBase.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/FakeServerFixture.h"

#include <QtTest>

#include <functional>

namespace {

// The values of the calls, made once the application object is up.
const IMarvoss::AssetPtr &node()
{
    // The static is built at the first call and not at program start, which lets init() set up the
    // application first. Later calls return the same pointer, on which the comparison in said()
    // rests.
    static const IMarvoss::AssetPtr made = AssetVO::create(XmlElement::parse("<file name=\"n\" href=\"/n\"/>"), false);
    return made;
}
const IMarvoss::AlbumPtr &album()
{
    static const IMarvoss::AlbumPtr made = AlbumVO::create();
    return made;
}
const IMarvoss::UserPtr &user()
{
    static const IMarvoss::UserPtr made = std::make_shared<UserVO>(XmlElement::parse("<user username=\"ann\"/>"));
    return made;
}

// What a callback was given, in order: "document", "errors <code>", or the value's name.
QString said(const XmlElement::Ptr &document)
{
    return document ? QStringLiteral("document") : QStringLiteral("none");
}
QString said(const MarvossErrors &errors)
{
    // For an empty list, value(0) gives a default-made error instead of reading past the end.
    return QStringLiteral("errors %1").arg(errors.value(0).errorID());
}
QString said(const IMarvoss::AssetPtr &value)
{
    return value == node() ? QStringLiteral("node") : QStringLiteral("?");
}
QString said(const IMarvoss::AlbumPtr &value)
{
    return value == album() ? QStringLiteral("album") : QStringLiteral("?");
}
QString said(const IMarvoss::UserPtr &value)
{
    return value == user() ? QStringLiteral("user") : QStringLiteral("?");
}
QString said(int value)
{
    return QString::number(value);
}

template<typename... Args>
IMarvoss::Callback<Args...> recording(QString &out)
{
    // The braces evaluate said(args) from left to right, so the text keeps the order of the
    // arguments. A callback without arguments writes an empty string, which differs from the
    // "nothing" that stays when no callback ran.
    return [&out](Args... args) { out = QStringList{said(args)...}.join(u','); };
}

// Feeds one reply to a responder of that shape and tells what its callbacks were given.
using Shape = std::function<QString(const QByteArray &reply)>;

template<typename Success, typename Fault, typename... Context>
Shape shape(Context... context)
{
    // The context is captured by copy, so a Shape can be stored in a table row and run later.
    return [=](const QByteArray &reply) {
        QString out = QStringLiteral("nothing");
        // Both pointers are null and serve for their types alone: from them the compiler deduces
        // the argument lists S and F, which recording() needs to build a matching callback.
        auto make = [&]<typename... S, typename... F>(IMarvoss::Callback<S...> *, IMarvoss::Callback<F...> *) {
            return std::make_shared<ContextResponder<Success, Fault, Context...>>(context..., recording<S...>(out),
                                                                                  recording<F...>(out));
        };
        // The callbacks must run before result() returns, because out is read right after it.
        // Status 200 leaves the content of the reply as the one thing that differs between rows.
        make(static_cast<Success *>(nullptr), static_cast<Fault *>(nullptr))
            ->result(XmlRequest::parseReply(reply, 200));
        return out;
    };
}

} // namespace

Q_DECLARE_METATYPE(Shape)

// The echoing responder: which values each callback gets, in which order, and when an empty
// reply counts as an answer.
class TestContextResponder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        FakeServerFixture::resetClientState();
        ApplicationFacade::getInstance(QStringLiteral("orvelle"))->registerProxy(ModuleShell::getInstance());
    }
    void cleanup() { FakeServerFixture::resetClientState(); }

    void callbacksGetTheValuesInTheirOwnOrder_data()
    {
        QTest::addColumn<Shape>("responder");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("given");

        const Shape documentFirst = shape<IMarvoss::AssetDocument, IMarvoss::AssetFault>(node());
        const Shape documentLast =
            shape<IMarvoss::Callback<const IMarvoss::AlbumPtr &, const XmlElement::Ptr &>, IMarvoss::Fault>(album());
        const Shape valuesOnly =
            shape<IMarvoss::Callback<const IMarvoss::AssetPtr &, int>,
                  IMarvoss::Callback<const IMarvoss::AssetPtr &, int, const MarvossErrors &>>(node(), 7);
        const Shape documentOnly = shape<IMarvoss::Document, IMarvoss::UserFault>(user());
        const Shape none = shape<IMarvoss::Done, IMarvoss::Fault>();

        const QByteArray ok("<file/>");
        const QByteArray refused("<r><error code=\"18\"/></r>");
        const QByteArray empty;
        const QString unreadable = QStringLiteral("errors %1").arg(MarvossResponderBase::unreadableReply().errorID());
        QTest::newRow("document first") << documentFirst << ok << "document,node";
        QTest::newRow("document first, refused") << documentFirst << refused << "errors 18,node";
        QTest::newRow("document first, empty") << documentFirst << empty << unreadable + ",node";
        QTest::newRow("document last") << documentLast << ok << "album,document";
        // This fault type has room for the errors alone, so the album is left out instead of
        // causing a mismatch.
        QTest::newRow("document last, refused: the errors alone") << documentLast << refused << "errors 18";
        QTest::newRow("values only") << valuesOnly << ok << "node,7";
        // Neither callback type asks for a document, so an empty reply lacks nothing. In the
        // "document first" row the same empty reply counts as unreadable.
        QTest::newRow("values only, empty: an answer too") << valuesOnly << empty << "node,7";
        QTest::newRow("values only, refused") << valuesOnly << refused << "node,7,errors 18";
        QTest::newRow("document only") << documentOnly << ok << "document";
        QTest::newRow("document only, refused") << documentOnly << refused << "user,errors 18";
        QTest::newRow("nothing, empty") << none << empty << "";
        QTest::newRow("nothing, refused") << none << refused << "errors 18";
    }
    void callbacksGetTheValuesInTheirOwnOrder()
    {
        QFETCH(Shape, responder);
        QFETCH(QByteArray, reply);
        QFETCH(QString, given);
        QCOMPARE(responder(reply), given);
    }

    void theValuesGoWithTheFirstAnswer()
    {
        int calls = 0;
        IMarvoss::AssetPtr seen;
        auto r = std::make_shared<ContextResponder<IMarvoss::AssetDocument, IMarvoss::AssetFault, IMarvoss::AssetPtr>>(
            node(),
            [&](const XmlElement::Ptr &, const IMarvoss::AssetPtr &asset) {
                ++calls;
                seen = asset;
            },
            nullptr);
        // The second, equal reply must not reach the callback again, hence one call in total.
        r->result(XmlRequest::parseReply("<file/>", 200));
        r->result(XmlRequest::parseReply("<file/>", 200));
        QCOMPARE(calls, 1);
        QCOMPARE(seen, node());
        QCOMPARE(node().use_count(), 2); // the one made and the one seen: the responder let go of its own
    }
};

QTEST_GUILESS_MAIN(TestContextResponder)
#include "tst_ContextResponder.moc"
