#pragma once
#include "app/MediaPlayerSeam.h"
#include "app/ProgressRelay.h"
#include "app/TFormProgress.h"
#include "app/TOrgWindow.h"
#include "game/Game.h"
#include "game/GameWindow.h"
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace Ui {
class TFormMain;
}
class QAction;

namespace app {

class TBoard;

// The main window. It owns the game state and is the game's window: it turns Qt's events and
// menu commands into calls on the game and shows the game's buffers on its board. The game's
// progress goes to the start window.
class TFormMain : public QMainWindow,
                  public game::BoardView,
                  public game::NoticeView,
                  public game::TunePlayer {
    Q_OBJECT
public:
    static constexpr int kDesignClientWidth = 644;
    static constexpr int kDesignClientHeight = 446;

    // output: where the tune is heard; tests and machines without sound may choose silence.
    explicit TFormMain(QWidget* parent = nullptr, audio::Output output = audio::Output::Desktop);
    ~TFormMain() override;

    // The start window of every game; created by the application right after this window.
    void setProgressWindow(TFormProgress* progress);

    game::Game& game() { return *m_game; }
    // The one way the music goes off for the whole run when this machine cannot play it (no
    // sound output, ...): no error, the item disabled, and note as a line on the start window.
    void musicUnavailable(const QString& note);
    bool fullScreen() const;

    // --- game::BoardView, game::NoticeView, game::TunePlayer -----------------------------------
    void showMessage(const std::string& text, game::MessageIcon icon) override;
    void invalidateWindow() override;
    void copyToWindow(const gfx::Bitmap& buffer, const gfx::Rect& r) override;
    void sizeToWorkArea() override;
    int clientWidth() const override;
    int clientHeight() const override;
    void confinePointer(const gfx::Rect& area) override;
    void releasePointer() override;
    void setMenuChecked(game::MenuItem item, bool checked) override;
    void setMenuEnabled(game::MenuItem item, bool enabled) override;
    void setBusyCursor(bool busy) override;
    void setThumbnailPicture(const gfx::Bitmap* picture) override;
    void setTuneFileName(const std::string& path) override;
    void openAndPlayTune() override;
    void stopTune() override;
    void boardChanged() override;

signals:
    // The window has closed: the program ends.
    void closed();

public slots:
    void NewGameMenuClick();
    void ExitMenuClick();
    void RandomEdgeMenuClick();
    void ArrangeGridMenuClick();
    void RandomMenuClick();
    void ShowThumbnailMenuClick();
    void ShoworiginalMenuClick();
    void FullScreenMenuClick();
    void MusiconMenuClick();
    void TovantaHomePageMenuClick();
    void AboutMenuClick();

private slots:
    void FormPaint();
    void FormResize();
    void FormMouseDown(game::MouseButton button, game::Modifiers modifiers, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);
    void MediaPlayerNotify();
    void saveBoard();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    friend struct AppTestAccess; // what the tests look at (tests/app/support)

    TBoard& board();
    void FormShow();
    void awaitPlacement();
    void formShowOncePlaced();
    void FormClose();
    void connectMenu();
    QAction* menuAction(game::MenuItem item) const;
    template <class Fn> bool runCommand(Fn&& fn);
    void runBoardCommand(QAction* toggled, void (game::Game::*command)());
    void syncBuffersToBoard();
    void recreateBuffers();
    void setFrameless(bool frameless);
    void setCompositorFullScreen(bool fullScreen);
    void placeClient(const QRect& client);
    void noteBoardShown();
    void playTune();
    void playAwaitedTune();

    std::unique_ptr<Ui::TFormMain> m_ui;
    audio::MediaPlayer MediaPlayer;
    QPointer<TFormProgress> FormProgress;
    ProgressRelay m_progress{FormProgress}; // before the game, which reports to it
    std::unique_ptr<game::Game> m_game;
    QPointer<TOrgWindow> m_orgWindow;
    bool m_invalidated = true; // the next paint copies the whole back buffer
    bool m_busy = false;       // a game command is running; nested ones are refused
    bool m_musicAvailable = true; // false once musicUnavailable has switched the music off
    bool m_sizing = false;     // inside sizeToWorkArea: its resizes build the buffers at once
    bool m_resizePending = false;
    int m_busyCursors = 0;
    QMargins m_frame;          // the frame's extent while the window had one
    QMargins m_fittedFrame;    // the frame the work-area fit allowed for
    bool m_fitPending = false; // the window manager may still frame the window differently
    bool m_awaitingPlacement = false; // shown, but the compositor has not sized the window yet
    Qt::WindowStates m_windowedState;  // the state full screen returns to, where the compositor
    QSize m_windowedMinimum{0, 0};     // covers the output
    QSize m_windowedMaximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QTimer m_saveTimer;        // keeps the board at most once a second
    bool m_boardShown = false; // the first show's board has been painted
    bool m_tuneAwaitsBoard = false; // the first show's tune starts once its board is up
    QTimer m_awaitedTune;           // starts the awaited tune
};

} // namespace app
