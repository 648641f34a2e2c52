#include "app/TFormProgress.h"
#include "app/AppLinks.h"
#include "app/DialogFont.h"
#include "app/ProgramIcon.h"
#include "app/ScreenPlacement.h"
#include "ui_TFormProgress.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QStyle>
#include <QUrl>
#include <QWindow>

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
}

TFormProgress::~TFormProgress() = default;

void TFormProgress::setMessage(const QString& text)
{
    m_ui->LabelMessage->setText(text);
    m_ui->LabelMessage->setGeometry(m_ui->LabelMessage->x(), m_ui->LabelMessage->y(), kMessageWidth, kMessageHeight);
}

void TFormProgress::addNote(const QString& line)
{
    const QString text = m_ui->LabelNotes->text();
    setNotes(text.isEmpty() ? line : text + '\n' + line);
}

void TFormProgress::removeNote(const QString& line)
{
    QStringList lines = m_ui->LabelNotes->text().split('\n', Qt::SkipEmptyParts);
    if (lines.removeAll(line) > 0)
        setNotes(lines.join('\n'));
}

// The notes label shows text (hidden when it is empty), and the window fits it.
void TFormProgress::setNotes(const QString& text)
{
    QLabel& notes = *m_ui->LabelNotes;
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
        winId(); // the native window, to name its owner before it is shown
        windowHandle()->setTransientParent(m_owner->windowHandle());
    }
    centreOnScreen(*this);
    show();
    raise();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QProgressBar& TFormProgress::ProgressBar() { return *m_ui->ProgressBar; }

void TFormProgress::Label6Click() { QDesktopServices::openUrl(QUrl(kProductPage)); }

void TFormProgress::BitBtn1Click() { hide(); }

} // namespace app
