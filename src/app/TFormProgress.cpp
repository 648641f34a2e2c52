/*
 * Runs the start window: a fixed-size message, a notes label that grows or shrinks the window, and
 * a throttled progress bar. addNote and removeNote rebuild the whole notes text through setNotes,
 * which resizes the label and passes the height change to growBelowMessage. setBarPosition only
 * records the position; showBarPosition pushes it to the bar, either at once or later from the
 * held-position timer.
 */
#include "app/TFormProgress.h"
#include "app/AppLinks.h"
#include "app/DialogFont.h"
#include "app/ProgramIcon.h"
#include "app/ScreenPlacement.h"
#include "ui_TFormProgress.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QProgressBar>
#include <QStyle>
#include <QUrl>
#include <QWindow>
#include <algorithm>

namespace app {

TFormProgress::TFormProgress(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::TFormProgress>())
{
    m_ui->setupUi(this);
    applyDialogFont(*this);
    setFixedSize(371, 272);
    m_ui->Image1->setPixmap(programPixmap(32));
    m_ui->LabelMessage->adjustSize();
    m_ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(m_ui->Label6, &TLinkLabel::clicked, this, &TFormProgress::Label6Click);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormProgress::BitBtn1Click);
    // A zero-interval single-shot timer fires when the event loop next runs, so a held position
    // waits only until events are processed.
    m_heldBarPosition.setSingleShot(true);
    m_heldBarPosition.setInterval(0);
    connect(&m_heldBarPosition, &QTimer::timeout, this, &TFormProgress::showBarPosition);
}

TFormProgress::~TFormProgress() = default;

void TFormProgress::setMessage(const QString& text)
{
    m_ui->LabelMessage->setText(text);
    // Set after the text so the label keeps the fixed 300 x 53 box however long the text is.
    m_ui->LabelMessage->setGeometry(m_ui->LabelMessage->x(), m_ui->LabelMessage->y(), kMessageWidth, kMessageHeight);
}

void TFormProgress::addNote(const QString& line)
{
    const QString text = m_ui->LabelNotes->text();
    setNotes(text.isEmpty() ? line : text + '\n' + line);
}

void TFormProgress::removeNote(const QString& line)
{
    // Empty lines are dropped, and removeAll drops every copy of line; when line is absent nothing
    // is redrawn.
    QStringList lines = m_ui->LabelNotes->text().split('\n', Qt::SkipEmptyParts);
    if (lines.removeAll(line) > 0)
        setNotes(lines.join('\n'));
}

// The notes label shows text (hidden when it is empty), and the window fits it.
void TFormProgress::setNotes(const QString& text)
{
    QLabel& notes = *m_ui->LabelNotes;
    // A hidden label counts as 0 high. Example: the first 16-pixel note gives dy 16, and removing
    // it again gives 0 - 16 = -16.
    const int before = notes.isHidden() ? 0 : notes.height();
    notes.setText(text);
    const int height = text.isEmpty() ? 0 : notes.heightForWidth(notes.width());
    notes.resize(notes.width(), height);
    notes.setVisible(!text.isEmpty());
    growBelowMessage(height - before);
}

QString TFormProgress::notes() const { return m_ui->LabelNotes->text(); }

// The message panel grows by dy; everything below it moves down and the window grows with it.
void TFormProgress::growBelowMessage(int dy)
{
    if (dy == 0)
        return;
    m_ui->Panel2->resize(m_ui->Panel2->width(), m_ui->Panel2->height() + dy);
    for (QWidget* below : {static_cast<QWidget*>(m_ui->Panel4), static_cast<QWidget*>(m_ui->Panel1),
                           static_cast<QWidget*>(m_ui->ProgressBar), static_cast<QWidget*>(m_ui->BitBtn1)})
        below->move(below->x(), below->y() + dy);
    m_ui->Panel3->resize(m_ui->Panel3->width(), m_ui->Panel3->height() + dy);
    setFixedSize(width(), height() + dy);
    if (isVisible())
        centreOnScreen(*this);
}

void TFormProgress::showAndPaint()
{
    if (m_owner && m_owner->windowHandle()) {
        // Creates the native window so that windowHandle() is not null for the next line.
        winId(); // the native window, to name its owner before it is shown
        windowHandle()->setTransientParent(m_owner->windowHandle());
    }
    centreOnScreen(*this);
    show();
    raise();
    // Paints the window now, before the caller's work blocks the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QProgressBar& TFormProgress::ProgressBar() { return *m_ui->ProgressBar; }

void TFormProgress::setBarRange(int maximum)
{
    m_ui->ProgressBar->setRange(0, std::max(0, maximum));
    // Example: position 500 and a new maximum of 200 gives 200; a negative maximum gives the range
    // 0..0.
    m_barPosition = std::clamp(m_barPosition, 0, m_ui->ProgressBar->maximum());
    showBarPosition();
}

void TFormProgress::setBarPosition(int position)
{
    // About one frame of a 60 Hz screen.
    constexpr qint64 kFrameMs = 16;
    const QProgressBar& bar = *m_ui->ProgressBar;
    m_barPosition = std::clamp(position, bar.minimum(), bar.maximum());
    const bool atAnEnd = m_barPosition == bar.minimum() || m_barPosition == bar.maximum();
    // Example: a position 5 ms after the last shown one is held and the timer starts once; the
    // next call 16 ms or more after the last shown position, or at 0 or the maximum, shows at
    // once.
    if (atAnEnd || !m_sinceBarShown.isValid() || m_sinceBarShown.elapsed() >= kFrameMs)
        showBarPosition();
    else if (!m_heldBarPosition.isActive())
        m_heldBarPosition.start();
}

void TFormProgress::showBarPosition()
{
    // Stops a pending timer so a position already shown is not pushed again.
    m_heldBarPosition.stop();
    m_sinceBarShown.start();
    m_ui->ProgressBar->setValue(m_barPosition);
}

void TFormProgress::Label6Click() { QDesktopServices::openUrl(QUrl(kProductPage)); }

void TFormProgress::BitBtn1Click() { hide(); }

} // namespace app
