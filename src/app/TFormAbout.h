#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TFormAbout;
}

namespace app {

// The About box: a modal dialog that exists only while it is open.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* owner = nullptr);
    ~TFormAbout() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // The maker's link: opens the maker's home page in the browser.
    void Label4Click();
    // The product link: opens the product's web page in the browser.
    void Label7Click();

private:
    std::unique_ptr<Ui::TFormAbout> m_ui;
};

} // namespace app
