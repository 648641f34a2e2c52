#pragma once
#include "game/ArrangementKind.h"
#include "game/Board.h"
#include "game/BoardState.h"
#include "game/GameWindow.h"
#include "game/MouseInput.h"
#include "game/PieceGrid.h"
#include "game/Random.h"
#include "gfx/Bitmap.h"
#include "gfx/Color.h"
#include "gfx/Rect.h"
#include "puzzle/MaskDevice.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace game {

class PicturePrefetch;
class PrivateFolder;
class StateStore;

// The game state of the main window and the commands its window calls, without any toolkit.
// The window owns one and turns its events into these calls; the game answers through its
// board view, progress view, notices and tune player (GameWindow.h). The pieces and the rules
// about them are its Board's; the game draws what the board changes. The methods are spread
// over several files by subject:
//   GamePackage.cpp  start-up, ReadPackage, destruction of the extracted files
//   GameBuild.cpp    SetLevel, NewGame, CreatePuzzle, ComputeGrid, FreePictures
//   GameCut.cpp      CutPieces
//   GameArrange.cpp  the three arrangements and their commands
//   GameRender.cpp   the board's pixels: CreateBuffers, RedrawBoard, the parts play redraws;
//                    DestroyPieces
//   GamePlay.cpp     the mouse, PickUpGroup, DropGroup, RotateGroup
//   GameHold.cpp     ending a hold, also before a command that redraws or rebuilds the board
//   GameCommands.cpp the other menu commands and the music
//   GameResume.cpp   keeping the board between runs and taking it up again
class Game {
public:
    // The program file itself, which carries the package.
    static constexpr const char* kOwnProgramPath = "/proc/self/exe";
    // The progress window's line when the first show takes up the board of the last run.
    static const char* const kWelcomeBackNote;

    // A stand-in that serves all of the game's surroundings.
    explicit Game(GameWindow& window);
    Game(BoardView& view, ProgressView& progress, NoticeView& notices, TunePlayer& tune);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- state, in the order of the main window's fields -------------------------------------
    bool FirstShow = true;
    bool NoPuzzle = true;
    bool MusicOn = true;
    bool RotatePieces = true;
    bool ShowOriginal = true;
    // The tile and knob sizes of the level, the columns and rows, the trims of the last column
    // and row, and the picture's size (PictureWidth, PictureHeight) that goes with them.
    PieceGrid Grid;
    int BoardWidth = 0;
    int BoardHeight = 0;
    int Level = 1;
    ArrangementKind Arrangement = ArrangementKind::AtEdge;
    gfx::Color BackgroundColor = 128;
    std::unique_ptr<gfx::Bitmap> FrameBuffer; // Bgrx32, board-sized
    std::unique_ptr<gfx::Bitmap> BackBuffer;  // Bgrx32, board-sized
    std::unique_ptr<gfx::Bitmap> PieceSheet;  // Bgr24
    std::unique_ptr<gfx::Bitmap> Picture;     // Bgr24
    std::unique_ptr<gfx::Bitmap> GhostPicture; // Bgr24
    int ScalePercent = 100;
    std::optional<std::string> PicturePath;
    std::string TempPicturePath;
    std::string TempMusicPath;

    // --- where the game meets the system (tests set their own) ---------------------------------
    // The program file that carries the package; kOwnProgramPath unless set.
    void setProgramPath(std::string path) { m_programPath = std::move(path); }
    const std::string& programPath() const { return m_programPath; }
    // The folder this run's own folder is made in; empty (the default): the user's private one,
    // found from the environment (PrivateFolder::create).
    void setTempFolder(std::string folder) { m_tempFolder = std::move(folder); }
    // This run's folder with the extracted files (ReadPackage); the picture is read back through
    // it. nullptr before the package is read.
    const PrivateFolder* extractFolder() const { return m_extractFolder.get(); }
    // The package's picture being decoded ahead of the first build, while the window is still
    // being set up; the first build takes it when it is the picture it would decode itself.
    void setPrefetch(std::unique_ptr<PicturePrefetch> prefetch);
    Random& random() { return m_random; }
    // Boards are kept in store between runs from now on; without a store (the default) nothing
    // is kept or taken up. The window gives the game the user's store.
    void keepBoardsIn(std::unique_ptr<StateStore> store);
    StateStore* states() const { return m_states.get(); }
    // The hash of the package read last (trailer, picture and tune), which names its board.
    std::uint64_t packageKey() const { return m_packageKey; }
    // The board has changed since it was last kept (a drop, a turn, an arrangement, a new game).
    bool stateChanged() const { return m_stateChanged; }
    // Where the pointer was last seen on the board while a group is held or taken up.
    int lastMouseX() const { return m_lastMouseX; }
    int lastMouseY() const { return m_lastMouseY; }

    // --- start-up and package (GamePackage.cpp) -----------------------------------------------
    // The show handler's game part: reseeds, and on the first show reads the package, builds
    // the first game, redraws the board and starts the tune (errors of the music device pass).
    void FormShow(std::uint32_t seed);
    bool ReadPackage();

    // --- building (GameBuild.cpp) --------------------------------------------------------------
    void SetLevel(int code);
    bool NewGame(const std::optional<std::string>& path);
    bool CreatePuzzle(const std::optional<std::string>& path);
    bool ComputeGrid();
    void FreePictures();

    // --- cutting (GameCut.cpp) -----------------------------------------------------------------
    bool CutPieces();

    // --- arrangements (GameArrange.cpp) --------------------------------------------------------
    void ArrangeRandom();
    void ArrangeGrid();
    void ArrangeAtEdge();
    void ArrangeGridMenuClick();
    void RandomMenuClick();
    void RandomEdgeMenuClick();

    // --- rendering (GameRender.cpp) ------------------------------------------------------------
    // Re-creates both buffers at w x h and repaints the board.
    void CreateBuffers(int w, int h);
    void RedrawBoard();
    void DestroyPieces();

    // --- play (GamePlay.cpp) -------------------------------------------------------------------
    void FormMouseDown(MouseButton button, Modifiers modifiers, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);
    bool PickUpGroup(int x, int y);
    gfx::Rect DragSweepRect(int previousX, int previousY, int currentX, int currentY) const;
    void DropGroup(int x, int y);
    void AnnounceSolved();
    void RotateGroup(int angle, int x, int y);
    bool holding() const { return m_board.holding(); }
    // Ends a hold without dropping: used before a command that rebuilds or redraws the board.
    void abandonHold();

    // --- the kept board (GameResume.cpp) ------------------------------------------------------
    // Keeps the board of a game in play when it has changed; the window calls it at most once
    // a second after GameWindow::boardChanged and at exit. False when nothing could be kept. Never throws.
    bool saveState();
    // The board as it would be kept.
    BoardState currentBoard() const;

    // --- other commands and the music (GameCommands.cpp) ---------------------------------------
    void NewGameMenuClick();
    void ShoworiginalMenuClick();
    void MusiconMenuClick();
    // The media player's completion notice; stopped is true when its mode is "stopped".
    void MediaPlayerNotify(bool stopped);

    // --- what the window asks of the game ------------------------------------------------------
    bool awaitingFirstShow() const { return FirstShow; }
    bool inPlay() const { return !NoPuzzle; }
    // The buffer the window paints the board from; nullptr until the buffers are made.
    const gfx::Bitmap* backBuffer() const { return BackBuffer.get(); }
    bool buffersFit(int width, int height) const
    {
        return BackBuffer && BoardWidth == width && BoardHeight == height;
    }
    gfx::Color boardColor() const { return BackgroundColor; }
    // The halved picture the thumbnail window shows; nullptr without a puzzle.
    const gfx::Bitmap* thumbnailPicture() const { return Picture.get(); }
    // Music cannot play on this machine: the game no longer asks for the tune.
    void musicUnavailable() { MusicOn = false; }

    BoardView& view() { return m_view; }
    NoticeView& notices() { return m_notices; }
    // The pieces, their groups and the held group.
    Board& board() { return m_board; }
    const Board& board() const { return m_board; }

private:
    friend struct GameTestAccess; // the tests' seams (tests/support)

    void noteBoardChanged();
    void rememberBoardSize() const;
    void loadSavedBoard();
    std::optional<BoardState> takeMatchingSavedBoard();
    void placeSavedPieces(const BoardState& saved);
    void fitGroupsToBoard(const BoardState& saved);
    void forgetSavedBoard();
    bool abandonCut();
    void chooseArrangement(ArrangementKind arrangement);
    void checkArrangementItem();
    void arrange();
    void trimAndFadePictures();
    void copyTile(int column, int row);
    void prefetchTile(int column, int row);
    void startDrag();
    void composeHeldGroup(const gfx::Rect& r);
    void join(const Snap& snap);
    void drawGroup(std::int16_t group);
    void liftHeldGroup();
    void restoreBoardUnder(const gfx::Rect& r);
    void drawOthersClipped(const TPuzzle& held, const gfx::Rect& clip);
    gfx::Rect ghostRect() const;

    std::string m_programPath = kOwnProgramPath;
    std::string m_tempFolder;
    std::unique_ptr<PrivateFolder> m_extractFolder;
    std::unique_ptr<PicturePrefetch> m_prefetch;
    Random m_random;
    std::unique_ptr<StateStore> m_states;
    std::uint64_t m_packageKey = 0;
    bool m_stateChanged = false;
    puzzle::MaskDevice* m_maskDevice; // the game's own unless a test hands it another
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    BoardView& m_view;
    ProgressView& m_progress;
    NoticeView& m_notices;
    TunePlayer& m_tune;
    Board m_board;
    puzzle::MaskDevice m_ownMaskDevice;
    std::optional<BoardState> m_savedBoard; // read at the first show, taken by its cut
    std::uint64_t m_cutSeed = 0;            // the generator's state at the start of the last cut
};

} // namespace game
