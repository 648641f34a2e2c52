#include "app/TFormMain.h"
#include "app/AppLinks.h"
#include "app/ScreenPlacement.h"
#include "app/TApplication.h"
#include "app/TBoard.h"
#include "app/TFormAbout.h"
#include "app/TFormProgress.h"
#include "app/TOrgWindow.h"
#include "game/StateStore.h"
#include "gfx/Raster.h"
#include "ui_TFormMain.h"
#include <QCloseEvent>
#include <QMoveEvent>
#include <QDesktopServices>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace app {

namespace {

// A single border with a system menu, minimize and close, but neither maximize nor sizing.
constexpr Qt::WindowFlags kMainWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                             | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                             | Qt::WindowCloseButtonHint;
// Qt drops the frameless hint next to any title-bar button, so full screen asks for it alone.
constexpr Qt::WindowFlags kFramelessFlags = Qt::Window | Qt::FramelessWindowHint;

const char* const kNoSoundNote = "No sound output: music is off.";
const char* const kNoFluidSynthNote = "No music player (FluidSynth) on this machine: music is off.";
// The board is kept at most this often while it changes, and at exit.
constexpr int kSaveIntervalMs = 1000;

// How long the first show's tune waits for a board that is never painted (a window covered or
// minimized from the start) before it starts all the same.
constexpr int kTuneWaitMs = 500;

// How long the first show waits for a compositor that never sizes the window before it starts on
// whatever size the window has.
constexpr int kPlacementWaitMs = 2000;

std::uint32_t timeSeed() { return std::uint32_t(std::time(nullptr)); }

// Checkable items toggle themselves before their handler runs; the game sets the marks, so the
// handler first puts the mark back.
void undoAutoToggle(QAction* action) { action->setChecked(!action->isChecked()); }

} // namespace

TFormMain::TFormMain(QWidget* parent, audio::Output output)
    : QMainWindow(parent, kMainWindowFlags)
    , m_ui(std::make_unique<Ui::TFormMain>())
    , MediaPlayer([this](std::function<void()> notice) {
        QMetaObject::invokeMethod(this, std::move(notice), Qt::QueuedConnection);
    }, output)
{
    m_ui->setupUi(this);
    // The design size is the board's; the menu bar comes on top of it.
    resize(kDesignClientWidth, kDesignClientHeight + menuBar()->sizeHint().height());
    layout()->activate();
    m_game = std::make_unique<game::Game>(*this, m_progress, *this, *this);
    m_game->keepBoardsIn(game::StateStore::forUser());
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveIntervalMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &TFormMain::saveBoard);
    m_awaitedTune.setSingleShot(true);
    connect(&m_awaitedTune, &QTimer::timeout, this, &TFormMain::playAwaitedTune);
    MediaPlayer.onNotify = [this] { MediaPlayerNotify(); };
    connectMenu();
    connect(m_ui->Board, &TBoard::paint, this, &TFormMain::FormPaint);
    connect(m_ui->Board, &TBoard::resized, this, &TFormMain::FormResize);
    connect(m_ui->Board, &TBoard::mouseDown, this, &TFormMain::FormMouseDown);
    connect(m_ui->Board, &TBoard::mouseMove, this, &TFormMain::FormMouseMove);
    connect(m_ui->Board, &TBoard::mouseUp, this, &TFormMain::FormMouseUp);
}

TFormMain::~TFormMain()
{
    // The thumbnail shows the game's picture and the game still calls this window: both go
    // before the game, and the game before any Qt object it uses.
    delete m_orgWindow.data();
    m_ui->Board->confiner().release();
    m_game->saveState();
    m_game.reset();
    for (; m_busyCursors > 0; --m_busyCursors)
        QApplication::restoreOverrideCursor();
}

void TFormMain::connectMenu()
{
    const std::pair<QAction*, void (TFormMain::*)()> handlers[] = {
        {m_ui->NewGameMenu, &TFormMain::NewGameMenuClick},
        {m_ui->ExitMenu, &TFormMain::ExitMenuClick},
        {m_ui->RandomEdgeMenu, &TFormMain::RandomEdgeMenuClick},
        {m_ui->ArrangeGridMenu, &TFormMain::ArrangeGridMenuClick},
        {m_ui->RandomMenu, &TFormMain::RandomMenuClick},
        {m_ui->ShowThumbnailMenu, &TFormMain::ShowThumbnailMenuClick},
        {m_ui->ShoworiginalMenu, &TFormMain::ShoworiginalMenuClick},
        {m_ui->FullScreenMenu, &TFormMain::FullScreenMenuClick},
        {m_ui->MusiconMenu, &TFormMain::MusiconMenuClick},
        {m_ui->TovantaHomePageMenu, &TFormMain::TovantaHomePageMenuClick},
        {m_ui->AboutMenu, &TFormMain::AboutMenuClick},
    };
    for (auto [action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
}

TBoard& TFormMain::board() { return *m_ui->Board; }

bool TFormMain::fullScreen() const { return isFullScreen() || windowFlags().testFlag(Qt::FramelessWindowHint); }

void TFormMain::setProgressWindow(TFormProgress* progress)
{
    FormProgress = progress;
    if (progress)
        progress->setOwner(this);
}

// --- running the game's commands -------------------------------------------------------------

// Runs one call on the game and reports what it throws. A build lets pending events through
// once; a command arriving then must not run inside it, so it is refused, and a resize
// arriving then is caught up with afterwards.
template <class Fn> bool TFormMain::runCommand(Fn&& fn)
{
    if (m_busy)
        return false;
    m_busy = true;
    TApplication::guarded(fn);
    m_busy = false;
    if (m_resizePending) {
        m_resizePending = false;
        syncBuffersToBoard();
    }
    return true;
}

// The commands that rebuild, re-arrange or redraw the board end a hold first: a held group must
// never outlive its pieces nor be drawn into a redrawn board.
void TFormMain::runBoardCommand(QAction* checkable, void (game::Game::*command)())
{
    if (checkable)
        undoAutoToggle(checkable);
    runCommand([&] {
        m_game->abandonHold();
        m_ui->Board->confiner().release();
        (m_game.get()->*command)();
    });
}

void TFormMain::syncBuffersToBoard()
{
    if (!isVisible() || !m_game)
        return;
    if (m_game->buffersFit(clientWidth(), clientHeight()))
        return;
    runCommand([&] { recreateBuffers(); });
}

void TFormMain::recreateBuffers() { m_game->CreateBuffers(clientWidth(), clientHeight()); }

// --- window events ---------------------------------------------------------------------------

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous()) // a restore from the task bar is no show of the window
        return;
    if (compositorPlacesWindows() && m_game->awaitingFirstShow())
        awaitPlacement();
    else
        FormShow();
}

// A Wayland compositor alone knows the work area: the window asks to be maximized, which is the
// work area there, and the first show waits until the compositor has given the window its size
// and shown it, so that the puzzle is fitted to the board the user sees.
void TFormMain::awaitPlacement()
{
    if (m_awaitingPlacement)
        return;
    m_awaitingPlacement = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    QTimer::singleShot(kPlacementWaitMs, this, &TFormMain::formShowOncePlaced);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (m_awaitingPlacement && event->type() == QEvent::Expose && watched == windowHandle()
        && windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, &TFormMain::formShowOncePlaced, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::formShowOncePlaced()
{
    if (!m_awaitingPlacement)
        return;
    m_awaitingPlacement = false;
    if (QWindow* window = windowHandle())
        window->removeEventFilter(this);
    FormShow();
}

void TFormMain::FormShow()
{
    runCommand([&] { m_game->FormShow(timeSeed()); });
    syncBuffersToBoard();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    m_saveTimer.stop();
    m_game->saveState();
    FormClose();
    event->accept();
    emit closed();
}

void TFormMain::FormClose()
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        setWindowFlags(kMainWindowFlags);
}

void TFormMain::FormPaint()
{
    if (!m_game)
        return;
    // The first-frame benchmark times the first paint of a built board.
    static const bool tracePaints = std::getenv("TOVANTA_TRACE_FIRST_PAINT") != nullptr;
    if (tracePaints && !m_busy && m_game->inPlay())
        std::fputs("paint\n", stderr);
    if (!m_boardShown && !m_game->awaitingFirstShow())
        noteBoardShown();
    gfx::Bitmap& screen = m_ui->Board->screenImage();
    const gfx::Bitmap* back = m_game->backBuffer();
    // A back buffer of another size is waiting for its re-creation: show what it has, on the
    // board's colour.
    bool otherSize = !back || back->width() != screen.width() || back->height() != screen.height();
    if (otherSize)
        gfx::fillRect(screen, screen.rect(), m_game->boardColor());
    if (back && (m_invalidated || otherSize))
        gfx::bitBlt(screen, 0, 0, back->width(), back->height(), *back, 0, 0, gfx::Rop::Copy);
    m_invalidated = !back;
}

void TFormMain::FormResize()
{
    m_invalidated = true;
    if (!isVisible() || !m_game)
        return;
    if (m_sizing) { // the game asked for this size: its buffers follow at once
        TApplication::guarded([&] { recreateBuffers(); });
        return;
    }
    if (m_busy) {
        m_resizePending = true;
        return;
    }
    runCommand([&] { recreateBuffers(); });
}

void TFormMain::FormMouseDown(game::MouseButton button, game::Modifiers modifiers, int x, int y)
{
    runCommand([&] { m_game->FormMouseDown(button, modifiers, x, y); });
}

void TFormMain::FormMouseMove(int x, int y)
{
    runCommand([&] { m_game->FormMouseMove(x, y); });
}

void TFormMain::FormMouseUp(int x, int y)
{
    runCommand([&] { m_game->FormMouseUp(x, y); });
}

void TFormMain::MediaPlayerNotify()
{
    // Only the tune is touched: safe also while a build lets events through.
    if (m_game)
        TApplication::guarded([&] { m_game->MediaPlayerNotify(MediaPlayer.mode() == audio::Mode::Stopped); });
}

void TFormMain::boardChanged()
{
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

// Never in the middle of a build, whose pieces are not all there yet: a little later then.
void TFormMain::saveBoard()
{
    if (!runCommand([&] { m_game->saveState(); }))
        m_saveTimer.start();
}

// --- menu commands ---------------------------------------------------------------------------

void TFormMain::NewGameMenuClick() { runBoardCommand(nullptr, &game::Game::NewGameMenuClick); }

void TFormMain::ExitMenuClick() { close(); }

void TFormMain::RandomEdgeMenuClick() { runBoardCommand(m_ui->RandomEdgeMenu, &game::Game::RandomEdgeMenuClick); }

void TFormMain::ArrangeGridMenuClick() { runBoardCommand(m_ui->ArrangeGridMenu, &game::Game::ArrangeGridMenuClick); }

void TFormMain::RandomMenuClick() { runBoardCommand(m_ui->RandomMenu, &game::Game::RandomMenuClick); }

void TFormMain::ShoworiginalMenuClick()
{
    runBoardCommand(m_ui->ShoworiginalMenu, &game::Game::ShoworiginalMenuClick);
}

void TFormMain::MusiconMenuClick()
{
    undoAutoToggle(m_ui->MusiconMenu);
    runCommand([&] { m_game->MusiconMenuClick(); });
}

void TFormMain::ShowThumbnailMenuClick()
{
    if (TOrgWindow* open = m_orgWindow) {
        m_orgWindow = nullptr;
        open->hide();
        open->deleteLater(); // the close box may be on the stack
        m_ui->ShowThumbnailMenu->setChecked(false);
        return;
    }
    m_orgWindow = new TOrgWindow(this);
    connect(m_orgWindow, &TOrgWindow::FormClose, this, &TFormMain::ShowThumbnailMenuClick);
    m_orgWindow->SetPicture(m_game->thumbnailPicture());
    m_orgWindow->show();
    activateWindow(); // the keyboard stays with the board
    m_ui->ShowThumbnailMenu->setChecked(true);
}

void TFormMain::FullScreenMenuClick()
{
    if (!runCommand([&] { m_game->abandonHold(); }))
        return;
    m_ui->Board->confiner().release();
    setBusyCursor(true);
    if (onWaylandSession())
        setCompositorFullScreen(!fullScreen());
    else
        setFrameless(!fullScreen());
    setBusyCursor(false);
}

void TFormMain::TovantaHomePageMenuClick() { QDesktopServices::openUrl(QUrl(kProductPage)); }

void TFormMain::AboutMenuClick()
{
    TFormAbout about(this);
    about.exec();
}

// --- the frame -------------------------------------------------------------------------------

// Without a frame the client takes the whole outer rectangle; with one it gets it back less the
// frame: either way the window keeps its place and outer size, and no piece moves.
void TFormMain::setFrameless(bool frameless)
{
    // A frameless window is all client; some platforms report a frame around it all the same.
    QRect outer = frameless ? frameGeometry() : geometry();
    if (frameless)
        m_frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    QRect client = frameless ? outer : outer.marginsRemoved(m_frame);
    bool visible = isVisible();
    setWindowFlags(frameless ? kFramelessFlags : kMainWindowFlags); // hides the window
    placeClient(client);
    if (visible) {
        show();
        activateWindow();
    }
    syncBuffersToBoard();
}

// On Wayland a window without its frame still keeps the compositor's panels: only the compositor
// can cover the whole output. The window asks for that, and afterwards for the state it had; the
// pieces stay where they are as the board grows and shrinks.
void TFormMain::setCompositorFullScreen(bool fullScreen)
{
    if (fullScreen) {
        m_windowedState = windowState();
        m_windowedMinimum = minimumSize();
        m_windowedMaximum = maximumSize();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState(windowState() | Qt::WindowFullScreen); // maximized stays, to return to
    } else {
        setWindowState(m_windowedState);
        setMinimumSize(m_windowedMinimum);
        setMaximumSize(m_windowedMaximum);
    }
    activateWindow();
    syncBuffersToBoard();
}

void TFormMain::placeClient(const QRect& client)
{
    // Never smaller than the work area, and no sizing frame: the board keeps this size.
    setFixedSize(client.size());
    setGeometry(client);
}

// --- the game's board view, notices and tune player ------------------------------------------------------------------------

void TFormMain::showMessage(const std::string& text, game::MessageIcon icon)
{
    QMessageBox box(icon == game::MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information, "Tovanta",
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TFormMain::invalidateWindow()
{
    m_invalidated = true;
    m_ui->Board->update();
}

void TFormMain::copyToWindow(const gfx::Bitmap& buffer, const gfx::Rect& r) { m_ui->Board->showRect(buffer, r); }

void TFormMain::sizeToWorkArea()
{
    if (compositorPlacesWindows()) {
        // The compositor has made the window the work area (maximized); it may not get smaller.
        if (!fullScreen())
            setMinimumSize(size());
        return;
    }
    QScreen* screen = this->screen();
    if (!screen)
        return;
    m_fittedFrame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    m_fitPending = true;
    m_sizing = true;
    placeClient(screen->availableGeometry().marginsRemoved(m_fittedFrame));
    m_sizing = false;
}

// A window manager frames the window only once it is on the screen: when the frame turns out
// other than the one the window was fitted for, fit it again so that frame and all fill the
// work area.
void TFormMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!m_fitPending || fullScreen() || !windowHandle() || !screen())
        return;
    QMargins frame = windowHandle()->frameMargins();
    if (frame == m_fittedFrame)
        return;
    m_fitPending = false;
    m_fittedFrame = frame;
    placeClient(screen()->availableGeometry().marginsRemoved(frame));
}

// The board in device pixels: the game fits, cuts and draws for the screen's real pixels.
int TFormMain::clientWidth() const { return m_ui->Board->deviceSize().width(); }

int TFormMain::clientHeight() const { return m_ui->Board->deviceSize().height(); }

void TFormMain::confinePointer(const gfx::Rect& area)
{
    m_ui->Board->confiner().confine(QRect(area.left, area.top, area.width(), area.height()));
}

void TFormMain::releasePointer() { m_ui->Board->confiner().release(); }

QAction* TFormMain::menuAction(game::MenuItem item) const
{
    switch (item) {
    case game::MenuItem::ShowOriginal: return m_ui->ShoworiginalMenu;
    case game::MenuItem::MusicOn: return m_ui->MusiconMenu;
    case game::MenuItem::ArrangeGrid: return m_ui->ArrangeGridMenu;
    case game::MenuItem::Random: return m_ui->RandomMenu;
    case game::MenuItem::RandomEdge: return m_ui->RandomEdgeMenu;
    }
    return nullptr;
}

void TFormMain::setMenuChecked(game::MenuItem item, bool checked)
{
    if (QAction* action = menuAction(item))
        action->setChecked(checked);
}

void TFormMain::setMenuEnabled(game::MenuItem item, bool enabled)
{
    if (QAction* action = menuAction(item))
        action->setEnabled(enabled);
}

void TFormMain::setBusyCursor(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busyCursors;
    } else if (m_busyCursors > 0) {
        QApplication::restoreOverrideCursor();
        --m_busyCursors;
    }
}

void TFormMain::setThumbnailPicture(const gfx::Bitmap* picture)
{
    if (m_orgWindow)
        m_orgWindow->SetPicture(picture);
}

void TFormMain::setTuneFileName(const std::string& path)
{
    MediaPlayer.setFileName(path);
    // The tune is opened once the first board is on the screen: its synthesizer is made meanwhile.
    if (m_musicAvailable)
        MediaPlayer.preload();
}

// Opening the tune makes the synthesizer, loads the SoundFont and opens the sound output: the
// first show's tune waits until its board is on the screen, so that it starts a moment later
// instead of holding the board up.
void TFormMain::openAndPlayTune()
{
    if (!m_musicAvailable)
        return;
    if (!m_boardShown) {
        m_tuneAwaitsBoard = true;
        if (!m_awaitedTune.isActive())
            m_awaitedTune.start(kTuneWaitMs);
        return;
    }
    playTune();
}

void TFormMain::noteBoardShown()
{
    m_boardShown = true;
    // Once this paint is on the screen.
    if (m_tuneAwaitsBoard)
        m_awaitedTune.start(0);
}

// The first show asks for the tune twice: the new game's start, whose device errors the game lets
// pass, and the show's own, made only for a package with a tune, whose errors are the standard
// error report. Awaited, the two are one start of the same tune, with the same outcome.
void TFormMain::playAwaitedTune()
{
    if (!std::exchange(m_tuneAwaitsBoard, false) || !MediaPlayer.hasFileName())
        return;
    TApplication::guarded([&] { playTune(); });
}

void TFormMain::playTune()
{
    if (!m_musicAvailable)
        return;
    try {
        MediaPlayer.close();
        MediaPlayer.open();
        MediaPlayer.play();
    } catch (const audio::NoFluidSynth&) {
        musicUnavailable(kNoFluidSynthNote);
    } catch (const audio::NoSoundOutput&) {
        musicUnavailable(kNoSoundNote);
    }
}

void TFormMain::stopTune()
{
    m_tuneAwaitsBoard = false;
    MediaPlayer.stop();
}

// Whatever makes music impossible on this machine, it goes off once and for all, quietly: the
// item is disabled and unchecked, the game no longer asks for the tune, and the start window
// says why.
void TFormMain::musicUnavailable(const QString& note)
{
    if (!m_musicAvailable)
        return;
    m_musicAvailable = false;
    MediaPlayer.close();
    m_game->musicUnavailable();
    m_ui->MusiconMenu->setChecked(false);
    m_ui->MusiconMenu->setEnabled(false);
    if (FormProgress)
        FormProgress->addNote(note);
}

} // namespace app
