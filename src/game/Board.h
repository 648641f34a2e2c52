#pragma once
#include "game/Pieces.h"
#include "game/Selection.h"
#include "gfx/Rect.h"
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace game {

// Where the held group snaps to: the piece it joins and how far the group moves to sit beside it.
struct Snap {
    const TPuzzle* neighbour = nullptr;
    int dx = 0;
    int dy = 0;
};

// The pieces on the board, their groups and the group held by the pointer, with the rules of the
// game as questions about them. It knows nothing of pixels: the game draws what it changes.
class Board {
public:
    // How far a dropped piece may lie from its neighbour's side and still snap to it.
    static constexpr int kSnapTolerance = 5;

    explicit Board(const gfx::Rect& dragBounds = {})
        : m_dragBounds(dragBounds)
    {
    }

    // The pieces; nullptr before the first cut and once they are destroyed.
    Pieces* pieces() { return m_pieces.get(); }
    const Pieces* pieces() const { return m_pieces.get(); }
    // An empty list for a cut of count pieces, in place of the old one.
    Pieces& newPieces(std::size_t count);
    // Every piece goes, and a hold never outlives its pieces.
    void destroyPieces();

    // --- the hold ---------------------------------------------------------------------------------
    bool holding() const { return m_picked != nullptr; }
    // The piece the pointer took the group by.
    TPuzzle* pickedPiece() const { return m_picked; }
    // The pieces of the held group.
    const Selection& selection() const { return m_selection; }
    // The held group's extent and the point it was taken at, as at the press.
    const gfx::Rect& dragBounds() const { return m_dragBounds; }

    // Takes up the group of the topmost piece under (x, y) and puts it on top of the others; false
    // when there is no piece there.
    bool pickUp(int x, int y);
    void moveHeld(int dx, int dy);
    // Moves the held group beside the snap's neighbour and takes the neighbour's group into it, on top.
    void join(const Snap& snap);
    // After a join: the selection holds the whole grown group.
    void holdWholeGroup();
    void endHold();

    // --- the rules --------------------------------------------------------------------------------
    // The topmost piece whose shape covers (x, y).
    TPuzzle* pieceAt(int x, int y) const;
    // The first place, within the tolerance, where a held piece sits exactly beside a piece of
    // another group turned the same way; the held pieces are asked from the front of the selection
    // and the others from the bottom.
    std::optional<Snap> findSnap(int cellSize, int knobSize) const;
    // Every piece is in one group.
    bool isSolved() const;
    // The pieces alone in their groups, from the bottom.
    std::vector<TPuzzle*> loose() const;

private:
    std::unique_ptr<Pieces> m_pieces;
    Selection m_selection;
    TPuzzle* m_picked = nullptr;
    gfx::Rect m_dragBounds;
};

} // namespace game
