#pragma once

class QWidget;

namespace app {

// Puts the window's frame in the middle of its screen. Platforms that place windows themselves
// (Wayland) keep their own choice.
void centreOnScreen(QWidget& window);

// Whether the program talks to a Wayland compositor itself (Qt's wayland platform). Such a
// compositor alone knows the work area and places every window; a program can ask for a state
// (maximized, full screen) but not for a place.
bool compositorPlacesWindows();

// Whether this session runs on a Wayland compositor, the program itself natively or through
// XWayland: there only the compositor can confine the pointer or cover the whole output.
bool onWaylandSession();

} // namespace app
