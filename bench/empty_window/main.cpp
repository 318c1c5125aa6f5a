// The baseline of the start-up benchmarks: a program linked to Qt Widgets alone that shows an
// empty 480x800 window and prints, once its first paint has been flushed,
//
//     orvelle-mark empty-window <CLOCK_MONOTONIC ns>
//
// then quits; with --stay it stays up until it is ended (the memory benchmark reads its
// resident set then).

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, bool stay) : m_window(window), m_stay(stay) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // Queued behind the paint, so it runs once the frame has been flushed.
            QMetaObject::invokeMethod(
                qApp,
                [stay = m_stay] {
                    timespec now {};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("orvelle-mark empty-window %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    if (!stay)
                        QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_stay;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    FirstPaint probe(&window, app.arguments().contains(QStringLiteral("--stay")));
    window.installEventFilter(&probe);
    window.resize(480, 800);
    window.show();
    return app.exec();
}
