#include "app/TBoard.h"
#include "app/BitmapImage.h"
#include "gfx/Raster.h"
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <optional>

namespace app {

namespace {

std::optional<game::MouseButton> gameButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return game::MouseButton::Left;
    case Qt::RightButton: return game::MouseButton::Right;
    case Qt::MiddleButton: return game::MouseButton::Middle;
    default: return std::nullopt;
    }
}

game::Modifiers gameModifiers(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

} // namespace

TBoard::TBoard(QWidget* parent)
    : QWidget(parent)
    , m_confiner(*this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true); // a held group follows every move
}

QSize TBoard::deviceSize() const
{
    const qreal ratio = devicePixelRatioF();
    // A hair less than the product: 300 x 1.1 must not come to 331.
    auto device = [ratio](int v) { return int(std::ceil(v * ratio - 1e-6)); };
    return {device(width()), device(height())};
}

QPoint TBoard::toDevice(QPointF point) const
{
    const qreal ratio = devicePixelRatioF();
    return {int(std::floor(point.x() * ratio + 1e-6)), int(std::floor(point.y() * ratio + 1e-6))};
}

QRect TBoard::toLogical(const QRect& r) const
{
    const qreal ratio = devicePixelRatioF();
    const int left = int(std::floor(r.left() / ratio)), top = int(std::floor(r.top() / ratio));
    const int right = int(std::ceil((r.left() + r.width()) / ratio));
    const int bottom = int(std::ceil((r.top() + r.height()) / ratio));
    return {left, top, right - left, bottom - top};
}

QRect TBoard::deviceCover(const QRect& r) const
{
    const qreal ratio = devicePixelRatioF();
    const QPoint topLeft = toDevice(r.topLeft());
    const int right = int(std::ceil((r.left() + r.width()) * ratio - 1e-6));
    const int bottom = int(std::ceil((r.top() + r.height()) * ratio - 1e-6));
    return {topLeft.x(), topLeft.y(), right - topLeft.x(), bottom - topLeft.y()};
}

void TBoard::showRect(const gfx::Bitmap& source, const gfx::Rect& r)
{
    gfx::Rect visible = gfx::intersected(r, m_screen.rect());
    if (visible.isEmpty())
        return;
    gfx::bitBlt(m_screen, visible.left, visible.top, visible.width(), visible.height(), source, visible.left,
                visible.top, gfx::Rop::Copy);
    update(toLogical(QRect(visible.left, visible.top, visible.width(), visible.height())));
}

void TBoard::paintEvent(QPaintEvent* event)
{
    emit paint();
    QPainter painter(this);
    QImage image = wrapBitmap(m_screen);
    const qreal ratio = devicePixelRatioF();
    image.setDevicePixelRatio(ratio);
    // Each rectangle to repaint, widened to whole device pixels, is copied one to one.
    for (const QRect& r : event->region()) {
        const QRect device = deviceCover(r).intersected(QRect(QPoint(0, 0), deviceSize()));
        if (device.isEmpty())
            continue;
        painter.drawImage(QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio),
                          image, QRectF(device));
    }
}

void TBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitScreenToDevice();
}

// Moving to a screen of another scale changes the device size without a resize.
bool TBoard::event(QEvent* event)
{
    bool handled = QWidget::event(event);
    if (event->type() == QEvent::ScreenChangeInternal && deviceSize() != QSize(m_screen.width(), m_screen.height()))
        fitScreenToDevice();
    return handled;
}

void TBoard::fitScreenToDevice()
{
    const QSize device = deviceSize();
    m_screen.resize(device.width(), device.height());
    emit resized();
}

void TBoard::mousePressEvent(QMouseEvent* event)
{
    if (auto button = gameButton(event->button())) {
        QPoint p = toDevice(event->position());
        emit mouseDown(*button, gameModifiers(event->modifiers()), p.x(), p.y());
    }
}

void TBoard::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = m_confiner.clamp(toDevice(event->position()));
    emit mouseMove(p.x(), p.y());
}

void TBoard::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint p = toDevice(event->position());
    emit mouseUp(p.x(), p.y());
    m_confiner.release(); // whatever the owner did, no button release leaves the pointer caught
}

} // namespace app
