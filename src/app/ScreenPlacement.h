#pragma once

class QWidget;

namespace app {

// Puts the window's frame in the middle of its screen. Platforms that place windows themselves
// (Wayland) keep their own choice.
void centreOnScreen(QWidget& window);

} // namespace app
