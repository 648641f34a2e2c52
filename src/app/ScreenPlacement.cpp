#include "app/ScreenPlacement.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace app {

void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

bool compositorPlacesWindows() { return QGuiApplication::platformName().startsWith("wayland"); }

bool onWaylandSession()
{
    return compositorPlacesWindows() || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace app
