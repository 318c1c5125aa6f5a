#include "app/StartupWarmUp.h"

#include "platform/BackgroundHttpService.h"
#include "ui/skins/OvPictures.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <fontconfig/fontconfig.h>

StartupWarmUp::StartupWarmUp() : m_fonts([] { FcInit(); }) {}

void StartupWarmUp::finish()
{
    for (std::thread *work : {&m_fonts, &m_pictures}) {
        if (work->joinable())
            work->join();
    }
}

void StartupWarmUp::startWithApplication()
{
    if (m_pictures.joinable())
        return;
    // The home and sign-in screens' bitmaps (title bar, view menu, home entries).
    m_pictures = std::thread(OvPictures::preloadWork({QStringLiteral(":/images/ui"), QStringLiteral(":/images/home")}));
}

void StartupWarmUp::startNetworkAfterFirstPaint(QWidget *window)
{
    // Looks at the paints of the window and its children; queued behind the first one, so
    // that the frame is flushed first.
    class FirstPaint final : public QObject
    {
    public:
        FirstPaint(QWidget *window, StartupWarmUp *warmUp) : QObject(window), m_window(window), m_warmUp(warmUp)
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (event->type() == QEvent::Paint && widget && widget->window() == m_window) {
                qApp->removeEventFilter(this);
                StartupWarmUp *warmUp = m_warmUp;
                QMetaObject::invokeMethod(
                    qApp, [warmUp] { warmUp->startNetwork(); }, Qt::QueuedConnection);
                deleteLater();
            }
            return false;
        }

    private:
        QWidget *m_window;
        StartupWarmUp *m_warmUp;
    };
    new FirstPaint(window, this);
}

void StartupWarmUp::startNetwork()
{
    // Its thread sets libcurl up as it starts.
    BackgroundHttpService::shared();
}

void StartupWarmUp::waitForFonts()
{
    if (m_fonts.joinable())
        m_fonts.join();
}
