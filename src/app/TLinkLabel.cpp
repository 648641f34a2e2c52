/*
 * Turns a plain-text label into a link look and emits clicked() on a left-button release.
 */
#include "app/TLinkLabel.h"
#include <QMouseEvent>

namespace app {

TLinkLabel::TLinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(palette);
    QFont underlined;
    underlined.setUnderline(true); // only the underline: size and family come from the window
    setFont(underlined);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Emits only when the release lands inside the label, so pressing and dragging out cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace app
