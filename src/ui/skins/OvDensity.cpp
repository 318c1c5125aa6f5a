/*
 * Returns the density that was set if it is above zero, else classes the primary screen: 210 dots
 * give 240, and no screen counts as 96, giving 160.
 */
#include "ui/skins/OvDensity.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
int g_dpi = 0;
}

int OvDensity::applicationDPI()
{
    if (g_dpi > 0)
        return g_dpi;
    const QScreen *screen = qGuiApp ? qGuiApp->primaryScreen() : nullptr;
    const qreal dots = screen ? screen->logicalDotsPerInch() : 96.0;
    return dots < 200 ? 160 : dots < 280 ? 240 : 320;
}

void OvDensity::setApplicationDPI(int dpi)
{
    g_dpi = dpi;
}
