#include "game/Game.h"
#include "gfx/ChannelMap.h"
#include "gfx/GfxError.h"
#include "gfx/Raster.h"
#include "puzzle/PuzzleErrors.h"
#include <algorithm>
#include <vector>

namespace game {
namespace {

const char* const kOutOfMemoryMessage = "Not enough memory! Please try to use Beginner or Novice level.";

// v x 85 / 255 + 85: a light, low-contrast copy of the picture to lay under the pieces.
std::array<std::uint8_t, 256> fadeTable()
{
    std::array<std::uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = std::uint8_t(v * 85 / 255 + 85);
    return t;
}

// The knob decisions of the cut: each interior edge gets its knob on exactly one side.
struct KnobMemory {
    std::vector<std::uint8_t> bottomOfColumn; // KnobBottom of the piece above, per column
    std::uint8_t previousRight = 0;           // KnobRight of the piece to the left
};

} // namespace

bool Game::CutPieces()
{
    game::Pieces& pieces = m_board.newPieces(std::size_t(std::max(Grid.pieceCount(), 0)));
    KnobMemory knobs{std::vector<std::uint8_t>(std::size_t(Grid.Columns), 0), 0};
    std::int16_t groupCounter = 0;
    const int cell = Grid.CellSize, knob = Grid.KnobSize, step = Grid.step();
    const gfx::Rect body{knob, knob, cell - knob, cell - knob};

    CreateBuffers(m_view.clientWidth(), m_view.clientHeight());
    // A board taken up from the last run is cut again from the same numbers: the same shapes.
    const std::optional<BoardState> saved = takeMatchingSavedBoard();
    if (saved)
        m_random.setState(saved->cutSeed);
    m_cutSeed = m_random.state();
    const int rangeX = std::max(Grid.PictureWidth + 200, m_view.clientWidth()) - cell - 10;
    const int rangeY = std::max(Grid.PictureHeight + 200, m_view.clientHeight()) - cell - 10;

    m_progress.showProgress();
    m_progress.setProgressRange(Grid.pieceCount() - 1);
    m_progress.setProgressPosition(0);

    try {
        // Every pixel of the sheet is written below: copied, or cleared where the tile lies
        // beyond the picture.
        PieceSheet = std::make_unique<gfx::Bitmap>(
            gfx::Bitmap::uninitialized(Grid.Columns * cell, Grid.Rows * cell, gfx::PixelFormat::Bgr24));
        for (int i = 0; i < Grid.Rows; ++i)
            for (int j = 0; j < Grid.Columns; ++j) {
                m_progress.setProgressPosition(m_progress.progressPosition() + 1);
                int x = m_random.RandomBelow(rangeX);
                int y = m_random.RandomBelow(rangeY);
                copyTile(j, i);
                prefetchTile(j + 1 < Grid.Columns ? j + 1 : 0, j + 1 < Grid.Columns ? i : i + 1);

                auto piece = std::make_unique<TPuzzle>(x, y, cell, cell);
                piece->Column = std::int16_t(j);
                piece->Row = std::int16_t(i);
                piece->Group = ++groupCounter;
                piece->HomeX = j * step - knob;
                piece->HomeY = i * step - knob;

                std::uint8_t bottom = m_random.next() & 1;
                std::uint8_t right = m_random.next() & 1;
                piece->KnobTop = i > 0 && knobs.bottomOfColumn[j] == 0;
                piece->KnobLeft = j > 0 && knobs.previousRight == 0;
                piece->KnobRight = right;
                piece->KnobBottom = bottom;
                knobs.previousRight = right;
                knobs.bottomOfColumn[j] = bottom;

                piece->BorderTop = i == 0;
                piece->BorderLeft = j == 0;
                piece->BorderRight = j == Grid.Columns - 1;
                piece->BorderBottom = i == Grid.Rows - 1;

                piece->BuildShape(body, *PieceSheet, Level, Grid.LastColumnTrim, Grid.LastRowTrim, *m_maskDevice);

                if (RotatePieces) {
                    switch (m_random.next() % 3) {
                    case 0: piece->Rotate(90, *PieceSheet); break;
                    case 1: piece->Rotate(270, *PieceSheet); break;
                    default: piece->halfTurn(*PieceSheet); break; // two turns by 90
                    }
                }
                pieces.AddAtHead(std::move(piece));
            }
    } catch (const puzzle::OutOfMemoryError&) {
        return abandonCut();
    } catch (const gfx::AllocationError&) {
        // A sheet too large for memory is the same failure as a mask that cannot be made.
        return abandonCut();
    }

    trimAndFadePictures();
    m_progress.setProgressPosition(Grid.pieceCount() - 1);

    // Each arrangement ends with a full redraw of its own, and so does the saved board.
    if (saved)
        placeSavedPieces(*saved);
    else
        arrange();
    noteBoardChanged();
    return true;
}

// The tile from GhostPicture, still an unfaded copy of Picture; what lies beyond the picture
// comes out black, as in a new bitmap.
void Game::copyTile(int column, int row)
{
    const int cell = Grid.CellSize, step = Grid.step();
    const gfx::Rect tile = gfx::Rect::fromSize(column * cell, row * cell, cell, cell);
    const int sx = column * step - Grid.KnobSize, sy = row * step - Grid.KnobSize;
    gfx::bitBlt(*PieceSheet, tile.left, tile.top, cell, cell, *GhostPicture, sx, sy, gfx::Rop::Copy);
    const gfx::Rect copied = gfx::intersected(gfx::Rect::fromSize(sx, sy, cell, cell), GhostPicture->rect());
    gfx::fillAround(*PieceSheet, tile, copied.translated(tile.left - sx, tile.top - sy), gfx::kBlack);
}

// The next tile's pixels in the picture start loading while the current piece is shaped and
// turned.
void Game::prefetchTile(int column, int row)
{
    const int step = Grid.step(), knob = Grid.KnobSize, cell = Grid.CellSize;
    gfx::prefetch(*GhostPicture, gfx::Rect::fromSize(column * step - knob, row * step - knob, cell, cell));
}

bool Game::abandonCut()
{
    m_progress.setProgressNote(kWelcomeBackNote, false);
    m_notices.showMessage(kOutOfMemoryMessage, MessageIcon::Error);
    FreePictures();
    DestroyPieces();
    RedrawBoard();
    return false;
}

void Game::trimAndFadePictures()
{
    if (!GhostPicture || !Picture)
        return;
    const int step = Grid.step();
    const int w = Grid.Columns * step - Grid.LastColumnTrim;
    const int h = Grid.Rows * step - Grid.LastRowTrim;

    // GhostPicture is still an unfaded copy of Picture, so it is trimmed where it is.
    GhostPicture->resize(w, h);

    // Picture keeps its address: the thumbnail window refers to it.
    *Picture = gfx::Bitmap(w / 2, h / 2, gfx::PixelFormat::Bgr24);
    gfx::stretchBlt(*Picture, Picture->rect(), *GhostPicture, GhostPicture->rect());

    static const std::array<std::uint8_t, 256> fade = fadeTable();
    gfx::mapChannels(*GhostPicture, GhostPicture->rect(), fade);
}

} // namespace game
