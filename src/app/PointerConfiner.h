#pragma once
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace app {

// Keeps the pointer inside a rectangle of a widget while a group is dragged. Rectangles and
// points are in the widget's device pixels. On X11 this is a real pointer grab confined to an
// input-only child window of that rectangle. Elsewhere the widget clamps every move into the
// rectangle (clamp), and puts the pointer back where the platform lets a program move it. On
// Wayland, natively or through XWayland, nothing grabs or moves the pointer (XWayland's grab
// confines nothing and its positions past the edge are not the pointer's): a held group stops
// at the edge while the pointer goes on, and is under it again when the pointer comes back.
class PointerConfiner {
public:
    explicit PointerConfiner(QWidget& area);
    ~PointerConfiner();
    PointerConfiner(const PointerConfiner&) = delete;
    PointerConfiner& operator=(const PointerConfiner&) = delete;

    // rect right and bottom exclusive. Replaces an earlier one.
    void confine(const QRect& rect);
    void release();

    bool native() const { return m_native != 0; }

    // The point moved into the rectangle; when it had to move and no grab holds the pointer,
    // the pointer itself is put there where the platform allows it.
    QPoint clamp(QPoint point);

private:
    friend struct AppTestAccess; // what the tests look at (tests/app/support)

    bool grabNative(const QRect& rect);
    void releaseNative();
    void movePointerTo(QPoint device);

    QWidget& m_area;
    std::optional<QRect> m_rect; // the rectangle while one is confined to
    unsigned m_native = 0; // the X window the pointer is confined to, 0 when none
};

} // namespace app
