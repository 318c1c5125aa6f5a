// Start-up time: process start to the first painted home screen, against a tiny program that
// shows an empty Qt Widgets window, both offscreen. Run without arguments; prints the medians
// and their ratio (target: at most 3).

#include "app/OrvelleScreens.h"
#include "screens/HomeView.h"
#include "shell/ModuleShell.h"
#include "ui/Orvelle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Prints "painted" once the first paint of a widget that the predicate accepts has ended.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<bool(QObject *)> accept) : m_accept(std::move(accept)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && m_accept(watched)) {
            m_done = true;
            // After this paint has been delivered and the frame flushed.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_accept;
    bool m_done = false;
};

bool insideHomeView(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (qobject_cast<HomeView *>(o))
            return true;
    }
    return false;
}

int runEmpty(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    FirstPaint probe([&window](QObject *o) { return o == &window; });
    app.installEventFilter(&probe);
    window.resize(480, 800);
    window.show();
    return app.exec();
}

int runOrvelle(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvelle"));
    FirstPaint probe(insideHomeView);
    app.installEventFilter(&probe);
    OrvelleScreens::registerAll();
    int status = 0;
    {
        Orvelle window;
        window.resize(480, 800);
        window.show();
        status = app.exec();
    }
    ModuleShell::resetInstance();
    return status;
}

// Milliseconds from starting the child to its "painted" line.
double timeChild(const QString &program, const QString &mode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    child.start(program, {mode});
    double painted = -1;
    while (child.waitForReadyRead(10000)) {
        if (child.readAllStandardOutput().contains("painted")) {
            painted = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    child.waitForFinished(10000);
    return painted;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--empty") == 0)
        return runEmpty(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--orvelle") == 0)
        return runOrvelle(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int rounds = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 9;
    QList<double> empty, orvelle;
    timeChild(self, QStringLiteral("--empty")); // warm the file cache
    timeChild(self, QStringLiteral("--orvelle"));
    for (int i = 0; i < rounds; ++i) {
        empty << timeChild(self, QStringLiteral("--empty"));
        orvelle << timeChild(self, QStringLiteral("--orvelle"));
    }
    if (empty.contains(-1) || orvelle.contains(-1)) {
        QTextStream(stderr) << "a child did not paint\n";
        return 2;
    }
    const double e = median(empty), o = median(orvelle);
    const double ratio = o / e;
    QTextStream(stdout) << QStringLiteral("empty window: %1 ms, home screen: %2 ms (medians of %3), ratio %4 (target <= 3)\n")
                               .arg(e, 0, 'f', 1)
                               .arg(o, 0, 'f', 1)
                               .arg(rounds)
                               .arg(ratio, 0, 'f', 2);
    return ratio <= 3 ? 0 : 1;
}
