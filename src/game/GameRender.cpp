#include "game/Game.h"
#include "gfx/Raster.h"

namespace game {

void Game::CreateBuffers(int w, int h)
{
    // The new back buffer shows the whole board: a group still held would be drawn into it and
    // then dragged away from its own copy, and the pointer's confinement is for the old size.
    abandonHold();
    BoardWidth = w;
    BoardHeight = h;
    // Buffers of the same size are kept: a new one's pixels would be redrawn all the same.
    if (!BackBuffer || BackBuffer->width() != w || BackBuffer->height() != h) {
        FrameBuffer.reset();
        BackBuffer.reset();
        FrameBuffer = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::Bgrx32);
        BackBuffer = std::make_unique<gfx::Bitmap>(w, h, gfx::PixelFormat::Bgrx32);
    }
    RedrawBoard();
}

gfx::Rect Game::ghostRect() const
{
    if (!GhostPicture)
        return {};
    int gw = GhostPicture->width(), gh = GhostPicture->height();
    return gfx::Rect::fromSize((BoardWidth - gw) / 2, (BoardHeight - gh) / 2, gw, gh);
}

void Game::RedrawBoard()
{
    if (BackBuffer) {
        if (GhostPicture && ShowOriginal) {
            // The faded picture covers its rectangle whole.
            gfx::Rect g = ghostRect();
            gfx::fillAround(*BackBuffer, {0, 0, BoardWidth, BoardHeight}, g, BackgroundColor);
            gfx::bitBlt(*BackBuffer, g.left, g.top, g.width(), g.height(), *GhostPicture, 0, 0, gfx::Rop::Copy);
        } else {
            gfx::fillRect(*BackBuffer, {0, 0, BoardWidth, BoardHeight}, BackgroundColor);
        }
        if (m_board.pieces() && PieceSheet) {
            // The next piece's tile and board area load while this piece is drawn.
            auto walk = m_board.pieces()->fromBottom();
            TPuzzle* piece = walk.next();
            while (piece) {
                TPuzzle* next = walk.next();
                if (next)
                    next->prefetch(*BackBuffer, *PieceSheet);
                piece->Draw(*BackBuffer, *PieceSheet);
                piece = next;
            }
        }
    }
    m_view.invalidateWindow();
}

void Game::DestroyPieces()
{
    if (!m_board.pieces())
        return;
    m_board.destroyPieces();
    NoPuzzle = true;
}

// --- the parts of the board that play redraws --------------------------------------------------

// The held group leaves the back buffer: the board under it is bare again, with the other
// pieces drawn there.
void Game::liftHeldGroup()
{
    for (TPuzzle* s : m_board.selection())
        restoreBoardUnder(s->Bounds);
    for (TPuzzle* s : m_board.selection())
        drawOthersClipped(*s, s->Bounds);
}

void Game::restoreBoardUnder(const gfx::Rect& r)
{
    if (!BackBuffer)
        return;
    gfx::fillRect(*BackBuffer, r, BackgroundColor);
    if (!ShowOriginal || !GhostPicture)
        return;
    gfx::Rect g = ghostRect();
    gfx::Rect i = gfx::intersected(r, g);
    if (!i.isEmpty())
        gfx::bitBlt(*BackBuffer, i.left, i.top, i.width(), i.height(), *GhostPicture, i.left - g.left, i.top - g.top,
                    gfx::Rop::Copy);
}

void Game::drawOthersClipped(const TPuzzle& held, const gfx::Rect& clip)
{
    if (!BackBuffer || !PieceSheet)
        return;
    auto walk = m_board.pieces()->fromBottom();
    while (TPuzzle* q = walk.next())
        if (q->Group != held.Group)
            q->DrawClipped(*BackBuffer, clip, *PieceSheet);
}

// The board under r from the back buffer, the held group's shadows, then its pieces, all in
// the frame buffer, and r shown.
void Game::composeHeldGroup(const gfx::Rect& r)
{
    if (!BackBuffer || !FrameBuffer || !PieceSheet)
        return;
    gfx::bitBlt(*FrameBuffer, r.left, r.top, r.width(), r.height(), *BackBuffer, r.left, r.top, gfx::Rop::Copy);
    for (TPuzzle* s : m_board.selection())
        s->DrawShadow(*FrameBuffer);
    for (TPuzzle* s : m_board.selection())
        s->Draw(*FrameBuffer, *PieceSheet);
    m_view.copyToWindow(*FrameBuffer, r);
}

void Game::drawGroup(std::int16_t group)
{
    auto walk = m_board.pieces()->fromBottom();
    while (TPuzzle* p = walk.next())
        if (p->Group == group)
            p->Draw(*BackBuffer, *PieceSheet);
}

} // namespace game
