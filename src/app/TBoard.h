#pragma once
#include "app/PointerConfiner.h"
#include "game/MouseInput.h"
#include "gfx/Bitmap.h"
#include <QWidget>

namespace app {

// The main window's client area, the board. It keeps a persistent screen image holding what it
// shows and never erases its background: every paint draws from that image. The image, the
// rectangles it is given and the mouse positions it reports are in device pixels, so that on a
// screen of any scale the board shows its buffers pixel for pixel. Its events go to the main
// window as signals; it knows nothing of the game.
class TBoard : public QWidget {
    Q_OBJECT
public:
    explicit TBoard(QWidget* parent = nullptr);

    // What the board shows, Bgrx32, always deviceSize().
    gfx::Bitmap& screenImage() { return m_screen; }
    const gfx::Bitmap& screenImage() const { return m_screen; }
    // Copies rectangle r of source (a Bgrx32 buffer) into the screen image and repaints it.
    void showRect(const gfx::Bitmap& source, const gfx::Rect& r);

    // The widget's size in device pixels: its size in Qt's pixels times the screen's scale,
    // rounded up so that the image covers every device pixel of the widget.
    QSize deviceSize() const;
    // The device pixel under a point in the widget's own coordinates.
    QPoint toDevice(QPointF point) const;
    // The smallest rectangle in the widget's coordinates that covers device rectangle r.
    QRect toLogical(const QRect& r) const;

    PointerConfiner& confiner() { return m_confiner; }

signals:
    // Sent at the start of every paint, before the screen image is drawn: the owner brings
    // the image up to date.
    void paint();
    void resized();
    void mouseDown(game::MouseButton button, game::Modifiers modifiers, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitScreenToDevice();
    // The device pixels that widget rectangle r touches.
    QRect deviceCover(const QRect& r) const;

    gfx::Bitmap m_screen{0, 0, gfx::PixelFormat::Bgrx32};
    PointerConfiner m_confiner;
};

} // namespace app
