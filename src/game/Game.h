#pragma once
#include "game/BoardState.h"
#include "game/GameWindow.h"
#include "game/MouseInput.h"
#include "game/Pieces.h"
#include "game/Random.h"
#include "game/Selection.h"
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

// The whole game state of the main window and every operation on it, without any toolkit.
// The window owns one and turns its events into these calls; the game answers through
// GameWindow. The methods are spread over several files by subject:
//   GamePackage.cpp  start-up, ReadPackage, destruction of the extracted files
//   GameBuild.cpp    SetLevel, NewGame, CreatePuzzle, ComputeGrid, FreePictures
//   GameCut.cpp      CutPieces
//   GameArrange.cpp  the three arrangements and their commands
//   GameRender.cpp   CreateBuffers, RedrawBoard, DestroyPieces
//   GamePlay.cpp     the mouse, PickUpGroup, DropGroup, RotateGroup
//   GameHold.cpp     ending a hold, also before a command that redraws or rebuilds the board
//   GameCommands.cpp the other menu commands and the music
//   GameResume.cpp   keeping the board between runs and taking it up again
class Game {
public:
    static constexpr int SnapTolerance = 5;
    // The program file itself, which carries the package.
    static constexpr const char* OwnProgramPath = "/proc/self/exe";
    // The progress window's line when the first show takes up the board of the last run.
    static const char* const WelcomeBackNote;

    explicit Game(GameWindow& window);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- state, in the order of the main window's fields -------------------------------------
    bool FirstShow = true;
    bool NoPuzzle = true;
    bool MusicOn = true;
    bool RotatePieces = true;
    bool ShowOriginal = true;
    int Columns = 0;
    int Rows = 0;
    int LastColumnTrim = 0;
    int LastRowTrim = 0;
    int PictureWidth = 0;
    int PictureHeight = 0;
    int CellSize = 96;
    int KnobSize = 16;
    int BoardWidth = 0;
    int BoardHeight = 0;
    int Level = 1;
    int Arrangement = 3;
    gfx::Rect DragBounds;
    gfx::Color BackgroundColor = 128;
    TPuzzle* PickedPiece = nullptr;
    std::unique_ptr<game::Pieces> Pieces;
    game::Selection Selection;
    std::unique_ptr<gfx::Bitmap> FrameBuffer; // Bgrx32, board-sized
    std::unique_ptr<gfx::Bitmap> BackBuffer;  // Bgrx32, board-sized
    std::unique_ptr<gfx::Bitmap> PieceSheet;  // Bgr24
    std::unique_ptr<gfx::Bitmap> Picture;     // Bgr24
    std::unique_ptr<gfx::Bitmap> GhostPicture; // Bgr24
    int LastMouseX = 0;
    int LastMouseY = 0;
    int ScalePercent = 100;
    std::optional<std::string> PicturePath;
    std::string TempPicturePath;
    std::string TempMusicPath;

    // --- where the game meets the system (tests replace these) --------------------------------
    std::string ProgramPath;  // the program file that carries the package
    // The folder this run's own folder is made in; empty: the user's private one, found from
    // the environment (PrivateFolder::Create).
    std::string TempFolder;
    // This run's folder with the extracted files (ReadPackage); the picture is read back through it.
    std::unique_ptr<PrivateFolder> ExtractFolder;
    // The package's picture being decoded ahead of the first build, while the window is still
    // being set up; the first build takes it when it is the picture it would decode itself.
    std::unique_ptr<PicturePrefetch> Prefetch;
    game::Random RandomGenerator;
    // Where the board is kept between runs; nullptr: nothing is kept or taken up (the window
    // gives the game the user's store; tests give theirs, or none).
    std::unique_ptr<StateStore> States;
    // The hash of the package read last (trailer, picture and tune), which names its board.
    std::uint64_t PackageKey = 0;
    // The board has changed since it was last kept (a drop, a turn, an arrangement, a new game).
    bool StateChanged = false;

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
    bool Holding() const { return PickedPiece != nullptr; }
    // Ends a hold without dropping: used before a command that rebuilds or redraws the board.
    void AbandonHold();
    // Lets go of the held group, the pointer and the screen left as they are.
    void EndHold();

    // --- the kept board (GameResume.cpp) ------------------------------------------------------
    // Keeps the board of a game in play when it has changed; the window calls it at most once
    // a second after GameWindow::BoardChanged and at exit. False when nothing could be kept. Never throws.
    bool SaveState();
    // The board as it would be kept.
    BoardState CurrentBoard() const;

    // --- other commands and the music (GameCommands.cpp) ---------------------------------------
    void NewGameMenuClick();
    void ShoworiginalMenuClick();
    void MusiconMenuClick();
    // The media player's completion notice; stopped is true when its mode is "stopped".
    void MediaPlayerNotify(bool stopped);

    GameWindow& Window() { return m_window; }

private:
    friend struct GameTestAccess; // the tests' seams (tests/support)

    void NoteBoardChanged();
    void LoadSavedBoard();
    std::optional<BoardState> TakeMatchingSavedBoard();
    void PlaceSavedPieces(const BoardState& saved);
    void FitGroupsToBoard(const BoardState& saved);
    void ForgetSavedBoard();
    bool AbandonCut();
    void ChooseArrangement(int arrangement);
    void TrimAndFadePictures();
    void CopyTile(int column, int row);
    void PrefetchTile(int column, int row);
    void StartDrag();
    void ComposeHeldGroup(const gfx::Rect& r);
    bool JoinSearch();
    void Join(const TPuzzle& n, int dx, int dy);
    void RestoreBoardUnder(const gfx::Rect& r);
    void DrawOthersClipped(const TPuzzle& held, const gfx::Rect& clip);
    gfx::Rect GhostRect() const;

    GameWindow& m_window;
    puzzle::MaskDevice m_ownMaskDevice;
    puzzle::MaskDevice* m_maskFactory; // the game's own unless a test hands it another
    std::optional<BoardState> m_savedBoard; // read at the first show, taken by its cut
    std::uint64_t m_cutSeed = 0;            // the generator's state at the start of the last cut
};

} // namespace game
