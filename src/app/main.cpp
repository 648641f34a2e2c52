// The player's entry: the application object, the main window, the hidden progress window and
// the message loop. Whatever escapes the set-up is shown as the standard error report.
#include "app/TApplication.h"
#include "app/TFormMain.h"
#include "app/TFormProgress.h"
#include "game/BoardSizeHint.h"
#include "game/PicturePrefetch.h"
#include "game/StateStore.h"
#include <QScreen>
#include <memory>

namespace {

// The board the main window is about to get, in device pixels: the primary screen's work area
// less about a menu bar. Only a guess for decoding the picture ahead, made without asking the
// fonts, which would hold the decode up by their loading; when it leads to another scale than
// the real board's, the first build decodes the picture itself, as it always did.
QSize expectedBoard()
{
    constexpr int kMenuBarGuess = 30;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize area = screen->availableGeometry().size();
    return (QSizeF(area.width(), area.height() - kMenuBarGuess) * screen->devicePixelRatio()).toSize();
}

// The package's picture starts loading before Qt connects to the display, and for a returning
// user it is decoded at once for the board of the last run. A machine that will not start the
// thread goes without.
std::unique_ptr<game::PicturePrefetch> startPrefetch()
{
    try {
        auto prefetch = std::make_unique<game::PicturePrefetch>(game::Game::kOwnProgramPath);
        if (const std::unique_ptr<game::StateStore> store = game::StateStore::forUser())
            if (const std::optional<game::BoardSizeHint> board = game::BoardSizeHint::read(*store))
                prefetch->setBoard(board->width, board->height);
        return prefetch;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<game::PicturePrefetch> prefetch = startPrefetch();
    app::TApplication application(argc, argv);
    // The main window is the main form: when it closes the program ends, also while the
    // progress window is still up.
    application.setQuitOnLastWindowClosed(false);
    try {
        // The picture is decoded while the windows are made; for the screen's board unless the
        // last run's was known.
        if (prefetch) {
            const QSize board = expectedBoard();
            prefetch->setBoard(board.width(), board.height());
        }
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
