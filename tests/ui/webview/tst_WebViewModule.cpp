#include "ui/webview/IWebView.h"
#include "ui/webview/WebViewModule.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

// Read by AddressSanitizer, where it is built in: the web engine, not instrumented, frees some
// of its objects with a size other than the one they were made with.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

namespace {
bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
} // namespace

// The web view comes from a module that the program loads on first use: the web engine is not
// loaded before that, and works when it is.
class TestWebViewModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEngineLoadsWithTheFirstWebViewAndServesIt()
    {
        QVERIFY(!webEngineMapped());

        std::unique_ptr<IWebView> view = WebViewModule::create();
        QVERIFY(view);
        QVERIFY(webEngineMapped());

        QWidget surface;
        surface.resize(480, 800);
        surface.show();
        view->attach(&surface);
        view->setViewport(QRect(0, 728, 480, 72));
        auto *widget = surface.findChild<QWidget *>(QStringLiteral("adWebView"));
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), QRect(0, 728, 480, 72));

        // A page loads, and its main-frame navigation goes through the view's handler first.
        QList<QUrl> asked;
        view->setLocationChanging([&asked](const QUrl &location) {
            asked << location;
            return true;
        });
        QSignalSpy loaded(widget, SIGNAL(loadFinished(bool)));
        const QUrl page(QStringLiteral("data:text/html,<p>strip</p>"));
        view->load(page);
        QVERIFY(loaded.wait(60000));
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(asked, QList<QUrl>{page});

        view->detach();
        QVERIFY(!widget->parentWidget());
    }
};

int main(int argc, char **argv)
{
    // As the program does: the web engine shares contexts set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebViewModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WebViewModule.moc"
