#pragma once
#include "gfx/Bitmap.h"
#include "gfx/Rect.h"

namespace game {

// The window's board as the game sees it: its size, the screen it paints, the pointer over it,
// and the thumbnail of the picture. All calls come from the user-interface thread.
class BoardView {
public:
    virtual ~BoardView() = default;

    // Ask for a full repaint from the back buffer (the window then calls FormPaint).
    virtual void invalidateWindow() = 0;
    // Show rectangle r (client coordinates) of buffer on the screen now.
    virtual void copyToWindow(const gfx::Bitmap& buffer, const gfx::Rect& r) = 0;

    // First show: take the system menu's restore, maximize and size away and fit the window to
    // the desktop's available area, never smaller. The resulting resize re-creates the buffers.
    virtual void sizeToWorkArea() = 0;

    // The client size of the window right now.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;

    // Keep the pointer inside area (client coordinates, right and bottom exclusive) until released.
    virtual void confinePointer(const gfx::Rect& area) = 0;
    virtual void releasePointer() = 0;

    virtual void setBusyCursor(bool busy) = 0;

    // The thumbnail window, when it is shown, displays picture (nullptr: white).
    virtual void setThumbnailPicture(const gfx::Bitmap* picture) = 0;

    // The board has changed since it was last kept: the window asks the game to keep it
    // (Game::saveState) within a second, and at exit. A window that keeps nothing ignores it.
    virtual void boardChanged() {}
};

} // namespace game
