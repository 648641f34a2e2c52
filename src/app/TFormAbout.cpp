#include "app/TFormAbout.h"
#include "app/AppLinks.h"
#include "app/DialogFont.h"
#include "app/ProgramIcon.h"
#include "app/ScreenPlacement.h"
#include "ui_TFormAbout.h"
#include <QDesktopServices>
#include <QStyle>
#include <QUrl>

namespace app {

TFormAbout::TFormAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_ui(std::make_unique<Ui::TFormAbout>())
{
    m_ui->setupUi(this);
    applyDialogFont(*this);
    setFixedSize(288, 361);
    m_ui->Image1->setPixmap(programPixmap(32));
    m_ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(m_ui->Label4, &TLinkLabel::clicked, this, &TFormAbout::Label4Click);
    connect(m_ui->Label7, &TLinkLabel::clicked, this, &TFormAbout::Label7Click);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TFormAbout::~TFormAbout() = default;

// Centred on the screen, not over the main window as dialogs are by default.
void TFormAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

void TFormAbout::Label4Click() { QDesktopServices::openUrl(QUrl(kMakerHomePage)); }

void TFormAbout::Label7Click() { QDesktopServices::openUrl(QUrl(kProductPage)); }

} // namespace app
