// The player's entry: the application object, the main window, the hidden progress window and
// the message loop. Whatever escapes the set-up is shown as the standard error report.
#include "app/TApplication.h"
#include "app/TFormMain.h"
#include "app/TFormProgress.h"
#include "game/PicturePrefetch.h"
#include <QFontMetrics>
#include <QScreen>
#include <memory>

namespace {

// The board the main window is about to get, in device pixels: the primary screen's work area
// less about a menu bar. Only a guess for decoding the picture ahead; when it leads to another
// scale than the real board's, the first build decodes the picture itself, as it always did.
QSize expectedBoard()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize area = screen->availableGeometry().size();
    const int menuBar = QFontMetrics(QGuiApplication::font()).height() + 8;
    return (QSizeF(area.width(), area.height() - menuBar) * screen->devicePixelRatio()).toSize();
}

} // namespace

int main(int argc, char** argv)
{
    app::TApplication application(argc, argv);
    // The main window is the main form: when it closes the program ends, also while the
    // progress window is still up.
    application.setQuitOnLastWindowClosed(false);
    try {
        // The picture is read and decoded while the windows are made.
        const QSize board = expectedBoard();
        auto prefetch = std::make_unique<game::PicturePrefetch>(game::Game::kOwnProgramPath, board.width(), board.height());
        app::TFormMain FormMain;
        FormMain.game().setPrefetch(std::move(prefetch));
        app::TFormProgress FormProgress;
        FormMain.setProgressWindow(&FormProgress);
        QObject::connect(&FormMain, &app::TFormMain::closed, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        FormMain.show();
        application.exec();
    } catch (const std::exception& error) {
        app::TApplication::showException(error);
    } catch (...) {
        app::TApplication::showError("An unexpected error occurred.");
    }
    return 0;
}
