/*
 * Tests the three ways Game lays out the loose pieces of a built puzzle: ArrangeGrid puts them in
 * slots, rows and layers, ArrangeAtEdge spreads them in bands around the central picture area, and
 * ArrangeRandom scatters them with the game's random generator. ArrangeBoard starts n pieces at
 * one spot with a picture loaded, so the game counts as holding a puzzle, and reads the stack back
 * from bottom to top. Further cases check that joined pieces neither move nor stay under the loose
 * ones, and that the menu commands set the arrangement and its mark but arrange only when a
 * picture is loaded.
 */
#include "support/BoardFixture.h"
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

using testing_support::BoardFixture;

namespace {

// 1024 x 700 board at level 1 (CellSize 96) with n loose pieces.
struct ArrangeBoard : BoardFixture {
    // Every piece starts at the same place, left 500, which later tests use to tell whether
    // anything moved; the picture makes the game count as holding a puzzle.
    explicit ArrangeBoard(int n, int width = 1024, int height = 700)
        : BoardFixture(width, height, 1)
    {
        startBoard(n, 1);
        for (int i = 0; i < n; ++i)
            addPiece(i, 0, 500, 300);
        game.Picture = std::make_unique<gfx::Bitmap>(320, 240, gfx::PixelFormat::Bgr24);
    }

    // Collects the pieces from the bottom of the stack to the top, so the last element is the one
    // drawn on top.
    std::vector<game::TPuzzle*> fromBottom() const
    {
        std::vector<game::TPuzzle*> v;
        auto walk = game.board().pieces()->fromBottom();
        while (game::TPuzzle* p = walk.next())
            v.push_back(p);
        return v;
    }
};

} // namespace

TEST(ArrangeTest, GridSlotsRowsAndLayers)
{
    ArrangeBoard board(70);
    board.game.ArrangeGrid();
    // Placed pieces go to the bottom one by one: the k-th placed is k-th from the top.
    std::vector<game::TPuzzle*> pieces = board.fromBottom();
    // placed(1) is the topmost piece, placed(2) the one beneath it, and so on.
    auto placed = [&](int k) { return pieces[pieces.size() - k]->Bounds; };

    for (int k = 1; k <= 60; ++k) {
        // Layer 1 has ten columns and six rows 101 pixels apart from 10: column 9 ends at 919 + 96
        // = 1015 within 1024, and row 5 ends at 515 + 96 = 611 within 700.
        int column = (k - 1) % 10, row = (k - 1) / 10;
        EXPECT_EQ(placed(k), gfx::Rect::fromSize(10 + 101 * column, 10 + 101 * row, 96, 96)) << k;
    }
    // Layer 2 starts at 20, 20; a tenth slot in its row would end at 929 + 96 = 1025, past 1024.
    EXPECT_EQ(placed(61), gfx::Rect::fromSize(20, 20, 96, 96));
    EXPECT_EQ(placed(69), gfx::Rect::fromSize(20 + 101 * 8, 20, 96, 96)); // nine slots in a row of layer 2
    // The 70th piece opens layer 2's second row, at 20 + 101 = 121.
    EXPECT_EQ(placed(70), gfx::Rect::fromSize(20, 121, 96, 96));
}

TEST(ArrangeTest, AtEdgeKeepsTheCentreFree)
{
    ArrangeBoard board(400);
    board.game.GhostPicture = std::make_unique<gfx::Bitmap>(640, 480, gfx::PixelFormat::Bgr24);
    board.game.ArrangeAtEdge();
    // picLeft 192, picTop 110, picRight 832, picBottom 590; marginX 96, marginY 14.
    std::set<int> bands;
    // Each piece must lie in one of the four bands; bands records which bands were used.
    for (game::TPuzzle* p : board.fromBottom()) {
        int x = p->Bounds.left, y = p->Bounds.top;
        // 927 is 1024 - 96 - 1 and 603 is 700 - 96 - 1, the last positions where a 96-pixel piece
        // stays on the board.
        bool top = y >= 0 && y <= 13 && x >= 0 && x <= 927;
        bool left = x >= 0 && x <= 95 && y >= 0 && y <= 603;
        bool bottom = y == 590 && x >= 0 && x <= 927;
        bool right = x >= 832 && x <= 927 && y >= 0 && y <= 603;
        EXPECT_TRUE(top || left || bottom || right) << x << "," << y;
        if (top) bands.insert(0);
        if (left) bands.insert(1);
        if (bottom) bands.insert(2);
        if (right) bands.insert(3);
        EXPECT_EQ(p->Bounds.width(), 96);
    }
    // 400 pieces are enough to reach all four bands.
    EXPECT_EQ(bands.size(), 4u);
}

TEST(ArrangeTest, RandomRangesAndZeroSpan)
{
    ArrangeBoard board(300);
    board.game.ArrangeRandom();
    int maxX = 0, maxY = 0;
    for (game::TPuzzle* p : board.fromBottom()) {
        EXPECT_GE(p->Bounds.left, 0);
        EXPECT_GE(p->Bounds.top, 0);
        maxX = std::max(maxX, p->Bounds.left);
        maxY = std::max(maxY, p->Bounds.top);
    }
    // spanX is 1024 - 96 - 10 = 918, so the largest x drawn is 917; the height gives 700 - 106 =
    // 594 and a largest y of 593.
    EXPECT_LE(maxX, 917);
    EXPECT_LE(maxY, 593);
    EXPECT_GT(maxX, 800); // the whole range is used
    EXPECT_GT(maxY, 500);

    // A board exactly CellSize + 10 wide gives spanX 0: x is 0 and no number is drawn for it.
    ArrangeBoard narrow(5, 106, 700);
    narrow.game.random().seed(3);
    // A second generator with the same seed replays the draws ArrangeRandom should make.
    game::Random twin(3);
    narrow.game.ArrangeRandom();
    for (game::TPuzzle* p : narrow.fromBottom())
        EXPECT_EQ(p->Bounds.left, 0);
    for (int i = 0; i < 5; ++i)
        twin.next(); // one draw per piece, for y only
    // Had ArrangeRandom also drawn for x, narrow's next number would not match twin's sixth.
    EXPECT_EQ(narrow.game.random().next(), twin.next());
}

TEST(ArrangeTest, JoinedPiecesStayAndLieAboveTheLooseOnes)
{
    ArrangeBoard board(6);
    std::vector<game::TPuzzle*> pieces = board.fromBottom();
    // The pieces second and fifth from the bottom are joined into one group, side by side at fixed
    // places.
    pieces[1]->Group = pieces[4]->Group = 99;
    pieces[1]->Bounds = gfx::Rect::fromSize(7, 8, 96, 96);
    pieces[4]->Bounds = gfx::Rect::fromSize(103, 8, 96, 96);

    using Arrange = void (game::Game::*)();
    // The three arrangements run in turn on the same board, and each is checked afterwards.
    for (Arrange arrange : {&game::Game::ArrangeRandom, &game::Game::ArrangeGrid, &game::Game::ArrangeAtEdge}) {
        board.game.GhostPicture = std::make_unique<gfx::Bitmap>(300, 200, gfx::PixelFormat::Bgr24);
        (board.game.*arrange)();
        std::vector<game::TPuzzle*> after = board.fromBottom();
        // The joined pair ends at the top of the six, in its old order, and keeps its place.
        EXPECT_EQ(after[4], pieces[1]);
        EXPECT_EQ(after[5], pieces[4]);
        EXPECT_EQ(pieces[1]->Bounds, gfx::Rect::fromSize(7, 8, 96, 96));
        EXPECT_EQ(pieces[4]->Bounds, gfx::Rect::fromSize(103, 8, 96, 96));
    }
}

TEST(ArrangeTest, OneGroupMovesNothingButTheGridStillShuffles)
{
    ArrangeBoard board(12);
    std::vector<game::TPuzzle*> before = board.fromBottom();
    for (game::TPuzzle* p : before)
        p->Group = 1;
    board.game.ArrangeGrid();
    std::vector<game::TPuzzle*> after = board.fromBottom();
    // The grid reorders the stack even when there is no loose piece to move.
    EXPECT_NE(before, after);
    for (game::TPuzzle* p : after)
        EXPECT_EQ(p->Bounds.left, 500);
}

TEST(ArrangeTest, MenuCommandsSetMarksAndArrangeOnlyABuiltPuzzle)
{
    struct Case {
        void (game::Game::*click)();
        int arrangement;
        game::MenuItem checkedItem;
    };
    // Each command with the arrangement code it must set and the one menu item that must be
    // checked.
    const Case cases[] = {
        {&game::Game::ArrangeGridMenuClick, 1, game::MenuItem::ArrangeGrid},
        {&game::Game::RandomMenuClick, 2, game::MenuItem::Random},
        {&game::Game::RandomEdgeMenuClick, 3, game::MenuItem::RandomEdge},
    };
    for (const Case& c : cases) {
        ArrangeBoard board(8);
        board.game.GhostPicture = std::make_unique<gfx::Bitmap>(300, 200, gfx::PixelFormat::Bgr24);
        (board.game.*c.click)();
        EXPECT_EQ(board.game.Arrangement, game::arrangementFromCode(c.arrangement));
        for (game::MenuItem item : {game::MenuItem::ArrangeGrid, game::MenuItem::Random, game::MenuItem::RandomEdge})
            EXPECT_EQ(board.window.isChecked(item), item == c.checkedItem);
        // The head of the pieces list no longer sits at 500, so the command also arranged the
        // board.
        EXPECT_NE(board.game.board().pieces()->head()->Bounds.left, 500) << "arranged";

        ArrangeBoard idle(8);
        idle.game.Picture.reset(); // no puzzle: only the setting and the marks change
        (idle.game.*c.click)();
        EXPECT_EQ(idle.game.Arrangement, game::arrangementFromCode(c.arrangement));
        EXPECT_TRUE(idle.window.isChecked(c.checkedItem));
        for (game::TPuzzle* p : idle.fromBottom())
            EXPECT_EQ(p->Bounds.left, 500);
    }
}
