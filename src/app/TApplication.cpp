#include "app/TApplication.h"
#include "app/ProgramIcon.h"
#include <QMessageBox>

namespace app {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName("tovanta");
    // The title is not Qt's display name: that would be added to every window's own title.
    setProperty("Title", kTitle);
    setDesktopFileName("tovanta"); // the program's name to the desktop (Wayland's app id)
    setProperty("HelpFile", kHelpFile); // kept for completeness; nothing opens it
    setWindowIcon(programIcon());
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void TApplication::showException(const std::exception& error)
{
    showError(QString::fromUtf8(error.what()));
}

void TApplication::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, "Tovanta", text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // texts may quote file names or package data
    box.exec();
}

void TApplication::showCurrentException()
{
    try {
        throw;
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showError("An unexpected error occurred.");
    }
}

} // namespace app
