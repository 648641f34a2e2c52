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
    , ui(std::make_unique<Ui::TFormProgress>())
{
    ui->setupUi(this);
    applyDialogFont(*this);
    setFixedSize(371, 272);
    ui->Image1->setPixmap(programPixmap(32));
    ui->LabelMessage->adjustSize();
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(ui->Label6, &TLinkLabel::Click, this, &TFormProgress::Label6Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormProgress::BitBtn1Click);
}

TFormProgress::~TFormProgress() = default;

void TFormProgress::SetMessage(const QString& text)
{
    ui->LabelMessage->setText(text);
    ui->LabelMessage->setGeometry(ui->LabelMessage->x(), ui->LabelMessage->y(), kMessageWidth, kMessageHeight);
}

void TFormProgress::AddNote(const QString& line)
{
    const QString text = ui->LabelNotes->text();
    SetNotes(text.isEmpty() ? line : text + '\n' + line);
}

void TFormProgress::RemoveNote(const QString& line)
{
    QStringList lines = ui->LabelNotes->text().split('\n', Qt::SkipEmptyParts);
    if (lines.removeAll(line) > 0)
        SetNotes(lines.join('\n'));
}

// The notes label shows text (hidden when it is empty), and the window fits it.
void TFormProgress::SetNotes(const QString& text)
{
    QLabel& notes = *ui->LabelNotes;
    const int before = notes.isHidden() ? 0 : notes.height();
    notes.setText(text);
    const int height = text.isEmpty() ? 0 : notes.heightForWidth(notes.width());
    notes.resize(notes.width(), height);
    notes.setVisible(!text.isEmpty());
    GrowBelowMessage(height - before);
}

QString TFormProgress::Notes() const { return ui->LabelNotes->text(); }

// The message panel grows by dy; everything below it moves down and the window grows with it.
void TFormProgress::GrowBelowMessage(int dy)
{
    if (dy == 0)
        return;
    ui->Panel2->resize(ui->Panel2->width(), ui->Panel2->height() + dy);
    for (QWidget* below : {static_cast<QWidget*>(ui->Panel4), static_cast<QWidget*>(ui->Panel1),
                           static_cast<QWidget*>(ui->ProgressBar), static_cast<QWidget*>(ui->BitBtn1)})
        below->move(below->x(), below->y() + dy);
    ui->Panel3->resize(ui->Panel3->width(), ui->Panel3->height() + dy);
    setFixedSize(width(), height() + dy);
    if (isVisible())
        centreOnScreen(*this);
}

void TFormProgress::ShowAndPaint()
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

QProgressBar& TFormProgress::ProgressBar() { return *ui->ProgressBar; }

void TFormProgress::Label6Click() { QDesktopServices::openUrl(QUrl(kProductPage)); }

void TFormProgress::BitBtn1Click() { hide(); }

} // namespace app
