// The board kept between runs, through the real game: a package started, played (joins, turns),
// kept, and started again by a new Game, which must take up the very same board; a board that
// cannot be kept safely or read back soundly never costs the player anything but a new shuffle.
#include "game/BoardSizeHint.h"
#include "game/BoardState.h"
#include "game/Game.h"
#include "game/StateStore.h"
#include "support/BoardChecks.h"
#include "support/GameTestAccess.h"
#include "support/PackageBuilder.h"
#include "support/PlayerMessages.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"
#include <cerrno>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

using Bytes = std::vector<std::uint8_t>;
using game::BoardState;
using game::TPuzzle;
using testing_support::boardIsSound;
using testing_support::firstDifference;
using testing_support::grabPoint;
using testing_support::PackageBuilder;
using testing_support::RecordingWindow;
using testing_support::ScratchFolder;

namespace {

// A game started from a program file as the first show starts it, with its own window.
struct Started {
    std::unique_ptr<RecordingWindow> window;
    std::unique_ptr<game::Game> game;
    std::size_t count() const { return std::size_t(game->Grid.Columns * game->Grid.Rows); }
};

PackageBuilder samplePackage(bool turning = true)
{
    PackageBuilder b;
    b.picture = PackageBuilder::bmpPicture(320, 200);
    b.trailer.PictureIsBmp = 1;
    b.trailer.LevelCode = 3;
    b.trailer.RotatePieces = turning ? 1 : 0;
    return b;
}

class ResumeTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string program = samplePackage().write(folder.file("player"));

    std::string stateFolder() const { return folder.file("state"); }

    Started start(std::uint32_t seed, int width = 1024, int height = 700)
    {
        Started s{std::make_unique<RecordingWindow>(width, height), nullptr};
        s.game = std::make_unique<game::Game>(*s.window);
        s.game->setProgramPath(program);
        s.game->setTempFolder(folder.path());
        s.game->keepBoardsIn(std::make_unique<game::StateStore>(stateFolder()));
        s.game->FormShow(seed);
        return s;
    }

    // The one board file there is, in bytes.
    Bytes stateBytes(const game::Game& g) const { return ScratchFolder::read(g.states()->pathOf(g.packageKey())); }
    bool hasState(const game::Game& g) const
    {
        struct stat st {};
        return ::stat(g.states()->pathOf(g.packageKey()).c_str(), &st) == 0;
    }
};

// The names in the store's folder but the board size's file: the boards and anything left over.
std::vector<std::string> boardFilesOf(const game::Game& g)
{
    std::vector<std::string> names = ScratchFolder::namesIn(game::GameTestAccess::folder(*g.states()));
    std::erase(names, game::BoardSizeHint::kFileName);
    return names;
}

TPuzzle* pieceAt(const game::Game& g, int column, int row)
{
    for (TPuzzle* p : testing_support::zOrderOf(g))
        if (p->Column == column && p->Row == row)
            return p;
    return nullptr;
}

// A quarter turn clockwise of piece's group with the right button; false when no part of it shows.
bool turnClockwise(game::Game& g, const TPuzzle& piece)
{
    const auto at = grabPoint(g, piece);
    if (!at)
        return false;
    g.FormMouseDown(game::MouseButton::Right, {}, at->x, at->y);
    g.FormMouseUp(at->x, at->y);
    return true;
}

// Drags piece (and its group) so that its top-left corner lands at (x, y).
bool dragTo(game::Game& g, const TPuzzle& piece, int x, int y)
{
    const auto at = grabPoint(g, piece);
    if (!at)
        return false;
    const int dx = x - piece.Bounds.left, dy = y - piece.Bounds.top;
    g.FormMouseDown(game::MouseButton::Left, {}, at->x, at->y);
    g.FormMouseMove(at->x + dx / 2, at->y + dy / 2);
    g.FormMouseMove(at->x + dx, at->y + dy);
    g.FormMouseUp(at->x + dx, at->y + dy);
    return true;
}

// Turns piece upright and drags it to its place in the picture centred on the board, where it
// joins whatever of its neighbours lies there already. False when it could not be reached.
bool placeAtHome(game::Game& g, const TPuzzle& piece)
{
    for (int t = 0; t < 4 && piece.Turns != 0; ++t)
        if (!turnClockwise(g, piece))
            return false;
    const int left = (g.BoardWidth - g.GhostPicture->width()) / 2, top = (g.BoardHeight - g.GhostPicture->height()) / 2;
    return dragTo(g, piece, left + piece.HomeX, top + piece.HomeY);
}

// Puts every piece in its place, in passes while pieces hidden under others come free.
void solve(game::Game& g)
{
    for (int pass = 0; pass < 8 && !g.NoPuzzle; ++pass)
        for (int row = 0; row < g.Grid.Rows && !g.NoPuzzle; ++row)
            for (int column = 0; column < g.Grid.Columns && !g.NoPuzzle; ++column) {
                TPuzzle* p = pieceAt(g, column, row);
                if (p && (row > 0 || column > 0) && p->Group == pieceAt(g, 0, 0)->Group)
                    continue;
                placeAtHome(g, *p);
            }
}

// Some play: three pieces joined in the middle of the board, the group turned, a loose piece
// turned, a loose piece moved.
void playSome(game::Game& g)
{
    ASSERT_TRUE(placeAtHome(g, *pieceAt(g, 0, 0)));
    ASSERT_TRUE(placeAtHome(g, *pieceAt(g, 1, 0)));
    ASSERT_TRUE(placeAtHome(g, *pieceAt(g, 0, 1)));
    ASSERT_EQ(pieceAt(g, 1, 0)->Group, pieceAt(g, 0, 0)->Group);
    ASSERT_EQ(pieceAt(g, 0, 1)->Group, pieceAt(g, 0, 0)->Group);
    ASSERT_TRUE(turnClockwise(g, *pieceAt(g, 1, 0)));
    ASSERT_TRUE(turnClockwise(g, *pieceAt(g, 3, 2)));
    ASSERT_TRUE(dragTo(g, *pieceAt(g, 2, 2), 40, 300));
}

std::vector<BoardState::Piece> piecesOf(const game::Game& g) { return g.currentBoard().pieces; }

} // namespace

// Joins, turns and moves, kept, and a new Game of the same package (another seed) takes the
// board up as it was: places, turns, groups, stacking order and the shapes of the cut, with a
// back buffer that is a full redraw of it and the welcome line on the progress window.
TEST_F(ResumeTest, ANewGameTakesUpTheKeptBoardExactly)
{
    Started first = start(11);
    ASSERT_TRUE(first.game->board().pieces());
    EXPECT_TRUE(first.window->progressNotes.empty());
    playSome(*first.game);
    ASSERT_TRUE(first.game->stateChanged());
    EXPECT_GT(first.window->boardChanges, 0);
    ASSERT_TRUE(first.game->saveState());
    EXPECT_FALSE(first.game->stateChanged());
    EXPECT_EQ(BoardState::parse(stateBytes(*first.game)), first.game->currentBoard());

    Started second = start(99);
    ASSERT_TRUE(second.game->board().pieces());
    EXPECT_EQ(second.window->progressNotes, std::vector<std::string>{game::Game::kWelcomeBackNote});
    EXPECT_TRUE(second.window->messages.empty());
    EXPECT_EQ(piecesOf(*second.game), piecesOf(*first.game));
    EXPECT_TRUE(boardIsSound(*second.game, second.count()));
    EXPECT_EQ(firstDifference(*second.game->PieceSheet, *first.game->PieceSheet), std::nullopt);
    EXPECT_EQ(firstDifference(*second.game->BackBuffer, *first.game->BackBuffer), std::nullopt);
    for (TPuzzle* p : testing_support::zOrderOf(*second.game))
        EXPECT_EQ(firstDifference(p->Mask, pieceAt(*first.game, p->Column, p->Row)->Mask), std::nullopt)
            << p->Column << "," << p->Row;
}

// The taken-up board plays on to the end; the solution removes the kept board, so the start
// after it is a new game, without the welcome line.
TEST_F(ResumeTest, AResumedGameCanBeFinishedAndTheSolvedBoardIsForgotten)
{
    {
        Started first = start(5);
        playSome(*first.game);
        ASSERT_TRUE(first.game->saveState());
    }
    Started second = start(6);
    ASSERT_EQ(second.window->progressNotes.size(), 1u);
    solve(*second.game);
    ASSERT_TRUE(second.game->NoPuzzle) << "the puzzle could not be finished";
    EXPECT_EQ(second.window->messages.size(), 1u);
    EXPECT_EQ(second.window->messages.at(0).text, testing_support::kPuzzleSolved);
    EXPECT_TRUE(boardIsSound(*second.game, second.count()));
    EXPECT_FALSE(hasState(*second.game));
    EXPECT_FALSE(second.game->saveState()); // nothing is kept of a solved puzzle
    EXPECT_FALSE(hasState(*second.game));

    Started third = start(6);
    EXPECT_TRUE(third.window->progressNotes.empty());
    EXPECT_NE(piecesOf(*third.game), piecesOf(*second.game));
}

// "New game" shuffles anew, takes the welcome line away, and the kept board follows it.
TEST_F(ResumeTest, NewGameShufflesAnewAndTheKeptBoardFollows)
{
    {
        Started first = start(21);
        playSome(*first.game);
        ASSERT_TRUE(first.game->saveState());
    }
    Started second = start(22);
    const auto resumed = piecesOf(*second.game);
    second.game->NewGameMenuClick();
    EXPECT_TRUE(second.window->progressNotes.empty());
    EXPECT_NE(piecesOf(*second.game), resumed);
    ASSERT_TRUE(second.game->stateChanged());
    ASSERT_TRUE(second.game->saveState());

    Started third = start(23);
    EXPECT_EQ(piecesOf(*third.game), piecesOf(*second.game));
}

// A board kept on a larger screen: on a smaller one every group that would reach beyond it comes
// back inside as a whole; groups that fit stay where they were.
TEST_F(ResumeTest, OnASmallerBoardGroupsMoveInsideItWhole)
{
    constexpr int kWidth = 760, kHeight = 520;
    std::vector<BoardState::Piece> kept;
    {
        Started first = start(31);
        playSome(*first.game);
        // The joined group out to the bottom-right corner of the large board.
        const TPuzzle& corner = *pieceAt(*first.game, 0, 0);
        ASSERT_TRUE(dragTo(*first.game, corner, 1024 - 150, 700 - 150));
        ASSERT_TRUE(first.game->saveState());
        kept = piecesOf(*first.game);
    }
    Started second = start(32, kWidth, kHeight);
    ASSERT_TRUE(second.game->board().pieces());
    EXPECT_EQ(second.window->progressNotes.size(), 1u);
    EXPECT_TRUE(boardIsSound(*second.game, second.count()));
    const auto now = piecesOf(*second.game);
    ASSERT_EQ(now.size(), kept.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(now[i].column, kept[i].column);
        EXPECT_EQ(now[i].group, kept[i].group);
        EXPECT_EQ(now[i].turns, kept[i].turns);
        EXPECT_LE(now[i].left + second.game->Grid.CellSize, kWidth);
        EXPECT_LE(now[i].top + second.game->Grid.CellSize, kHeight);
        EXPECT_GE(now[i].left, 0);
        EXPECT_GE(now[i].top, 0);
    }
    // A group that lay within the small board has not moved.
    std::size_t unmoved = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (kept[i].left + 64 <= kWidth && kept[i].top + 64 <= kHeight && pieceAt(*second.game, kept[i].column, kept[i].row)->Group == kept[i].group) {
            const bool loose = std::count_if(kept.begin(), kept.end(), [&](auto& k) { return k.group == kept[i].group; }) == 1;
            if (loose) {
                EXPECT_EQ(now[i].left, kept[i].left);
                EXPECT_EQ(now[i].top, kept[i].top);
                ++unmoved;
            }
        }
    EXPECT_GT(unmoved, 0u);
}

// A full disk while the board is written: the old board stays whole, no temporary file is left,
// and the change is kept for the next try.
TEST_F(ResumeTest, AFailedWriteLeavesTheOldBoardIntact)
{
    Started first = start(41);
    playSome(*first.game);
    ASSERT_TRUE(first.game->saveState());
    const Bytes before = stateBytes(*first.game);
    const auto keptPieces = piecesOf(*first.game);

    ASSERT_TRUE(turnClockwise(*first.game, *pieceAt(*first.game, 4, 1)));
    game::GameTestAccess::setWriteBytes(*first.game->states(), [](const game::FileDescriptor& file,
                                                                std::span<const std::uint8_t> bytes) {
        file.writeAll(bytes.first(bytes.size() / 2), "Cannot write the board");
        throw std::system_error(ENOSPC, std::generic_category(), "Cannot write the board");
    });
    EXPECT_FALSE(first.game->saveState());
    EXPECT_TRUE(first.game->stateChanged());
    EXPECT_EQ(stateBytes(*first.game), before);
    EXPECT_EQ(boardFilesOf(*first.game).size(), 1u);

    Started second = start(42);
    EXPECT_EQ(piecesOf(*second.game), keptPieces);
}

// --- boards that are not taken up ----------------------------------------------------------------

namespace {

struct BadBoard {
    const char* name;
    std::function<void(Bytes&)> damage;
};

void PrintTo(const BadBoard& b, std::ostream* os) { *os << b.name; }

// Damage done to the board in its parsed form, written back as it is.
std::function<void(Bytes&)> edited(std::function<void(BoardState&)> edit)
{
    return [edit](Bytes& bytes) {
        BoardState s = *BoardState::parse(bytes);
        edit(s);
        bytes = s.serialize();
    };
}

void putU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The first piece of the first group with more than one piece, and another of that group.
std::pair<BoardState::Piece*, BoardState::Piece*> twoOfAGroup(BoardState& s)
{
    for (auto& a : s.pieces)
        for (auto& b : s.pieces)
            if (&a != &b && a.group == b.group)
                return {&a, &b};
    return {nullptr, nullptr};
}

const BadBoard kBadBoards[] = {
    {"empty", [](Bytes& b) { b.clear(); }},
    {"truncated in the header", [](Bytes& b) { b.resize(30); }},
    {"truncated in a piece", [](Bytes& b) { b.resize(b.size() - 5); }},
    {"one byte too many", [](Bytes& b) { b.push_back(0); }},
    {"another magic", [](Bytes& b) { b[0] = 'X'; }},
    {"version 2", [](Bytes& b) { putU32(b, 8, 2); }},
    {"version 0", [](Bytes& b) { putU32(b, 8, 0); }},
    {"another puzzle's hash", edited([](BoardState& s) { s.packageKey ^= 1; })},
    {"another level", edited([](BoardState& s) { s.level = 4; })},
    {"level 0", edited([](BoardState& s) { s.level = 0; })},
    {"another grid", edited([](BoardState& s) {
         s.columns -= 1;
         s.pieces.resize(std::size_t(s.columns * s.rows));
     })},
    {"a piece count of 4 billion", [](Bytes& b) { putU32(b, 48, 0xFFFFFFFFu); }},
    {"columns and rows that multiply past 32 bits", [](Bytes& b) {
         putU32(b, 32, 0x10000);
         putU32(b, 36, 0x10000);
     }},
    {"a negative board", edited([](BoardState& s) { s.boardWidth = -1024; })},
    {"a board of INT_MAX", edited([](BoardState& s) { s.boardWidth = s.boardHeight = INT_MAX; })},
    {"a piece at INT_MIN", edited([](BoardState& s) { s.pieces[3].left = INT_MIN; })},
    {"a piece at INT_MAX", edited([](BoardState& s) { s.pieces[3].top = INT_MAX; })},
    {"a piece twice, another missing", edited([](BoardState& s) { s.pieces[1] = s.pieces[0]; })},
    {"a piece outside the grid", edited([](BoardState& s) { s.pieces[2].column = std::int16_t(s.columns); })},
    {"a negative row", edited([](BoardState& s) { s.pieces[2].row = -1; })},
    {"Turns 4", edited([](BoardState& s) { s.pieces[2].turns = 4; })},
    {"group 0", edited([](BoardState& s) { s.pieces[2].group = 0; })},
    {"a group beyond the pieces", edited([](BoardState& s) { s.pieces[2].group = std::int16_t(s.pieces.size() + 1); })},
    {"a group that is not rigid", edited([](BoardState& s) { twoOfAGroup(s).second->left += 1; })},
    {"a group of two orientations", edited([](BoardState& s) {
         auto [a, b] = twoOfAGroup(s);
         b->turns = std::uint8_t((a->turns + 2) % 4);
     })},
    {"a loose piece put into a group far from it", edited([](BoardState& s) {
         BoardState::Piece* joined = twoOfAGroup(s).first;
         for (auto& p : s.pieces)
             if (p.group != joined->group) {
                 p.group = joined->group;
                 break;
             }
     })},
    {"one group: a solved puzzle", edited([](BoardState& s) {
         for (auto& p : s.pieces)
             p.group = 1;
     })},
    {"a non-zero spare byte", [](Bytes& b) { b[BoardState::kHeaderBytes + 13] = 1; }},
};

} // namespace

class BadBoardTest : public ResumeTest, public ::testing::WithParamInterface<BadBoard> {
protected:
    // The board kept after some play, where it lies, and the pieces of a plain start with seed
    // (no kept board at all).
    void keepAndForget(Bytes& kept, std::string& path, std::vector<BoardState::Piece>& fresh, std::uint32_t seed)
    {
        {
            Started first = start(51);
            playSome(*first.game);
            ASSERT_TRUE(first.game->saveState());
            kept = stateBytes(*first.game);
            path = first.game->states()->pathOf(first.game->packageKey());
        }
        ASSERT_EQ(::unlink(path.c_str()), 0);
        fresh = piecesOf(*start(seed).game);
    }
};

// Each bad board file is passed over without a word: the game is the one a start without any
// kept board gives.
TEST_P(BadBoardTest, IsIgnoredAndTheGameStartsNew)
{
    Bytes bytes;
    std::string path;
    std::vector<BoardState::Piece> fresh;
    keepAndForget(bytes, path, fresh, 52);
    GetParam().damage(bytes);
    folder.write(path.substr(folder.path().size() + 1), bytes);

    Started second = start(52);
    ASSERT_TRUE(second.game->board().pieces());
    EXPECT_TRUE(second.window->progressNotes.empty());
    EXPECT_TRUE(second.window->messages.empty());
    EXPECT_EQ(piecesOf(*second.game), fresh);
    EXPECT_TRUE(boardIsSound(*second.game, second.count()));
}

INSTANTIATE_TEST_SUITE_P(Files, BadBoardTest, ::testing::ValuesIn(kBadBoards),
                         [](const ::testing::TestParamInfo<BadBoard>& caseInfo) {
                             std::string name;
                             for (char ch : std::string(caseInfo.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Where the board file should be, a pipe or a folder: the start neither blocks nor fails, and
// keeping the board fails quietly for the folder.
TEST_F(BadBoardTest, APipeOrAFolderInPlaceOfTheFile)
{
    Bytes bytes;
    std::string path;
    std::vector<BoardState::Piece> fresh;
    keepAndForget(bytes, path, fresh, 53);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        Started second = start(53);
        EXPECT_TRUE(second.window->progressNotes.empty());
        EXPECT_EQ(piecesOf(*second.game), fresh);
    }
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    Started third = start(53);
    EXPECT_TRUE(third.window->progressNotes.empty());
    EXPECT_EQ(piecesOf(*third.game), fresh);
    EXPECT_FALSE(third.game->saveState());
    EXPECT_EQ(boardFilesOf(*third.game).size(), 1u);
}

// A package whose pieces may not be turned: a kept board with a turned piece is not its own.
TEST_F(ResumeTest, TurnedPiecesOfAPackageThatDoesNotTurnAreRefused)
{
    program = samplePackage(false).write(folder.file("upright"));
    std::string path;
    std::vector<BoardState::Piece> kept;
    {
        Started first = start(61);
        ASSERT_TRUE(placeAtHome(*first.game, *pieceAt(*first.game, 0, 0)));
        ASSERT_TRUE(placeAtHome(*first.game, *pieceAt(*first.game, 1, 0)));
        ASSERT_TRUE(first.game->saveState());
        kept = piecesOf(*first.game);
        BoardState turned = *BoardState::parse(stateBytes(*first.game));
        for (auto& p : turned.pieces)
            if (p.column == 3 && p.row == 2)
                p.turns = 1;
        path = first.game->states()->pathOf(first.game->packageKey());
        folder.write(path.substr(folder.path().size() + 1), turned.serialize());
    }
    Started second = start(62);
    EXPECT_TRUE(second.window->progressNotes.empty());
    EXPECT_NE(piecesOf(*second.game), kept);
}

// Where the boards are kept: $XDG_STATE_HOME when it is absolute, else ~/.local/state.
TEST(StateStoreTest, TheUsersFolder)
{
    using game::StateStore;
    EXPECT_EQ(StateStore::userFolder("/x/state", "/home/u"), "/x/state/tovanta");
    EXPECT_EQ(StateStore::userFolder("relative", "/home/u"), "/home/u/.local/state/tovanta");
    EXPECT_EQ(StateStore::userFolder("", "/home/u"), "/home/u/.local/state/tovanta");
    EXPECT_EQ(StateStore::userFolder(nullptr, "/home/u"), "/home/u/.local/state/tovanta");
    EXPECT_EQ(StateStore::userFolder(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(StateStore::userFolder(nullptr, "relative"), std::nullopt);
}

// The folder and those above it are made private when missing; a file where the folder should be
// makes keeping fail quietly; reading refuses a file larger than asked for.
TEST(StateStoreTest, MakesItsFolderAndReadsWithinBounds)
{
    ScratchFolder folder;
    game::StateStore store(folder.file("a/b/tovanta"));
    const Bytes bytes(100, 7);
    ASSERT_TRUE(store.write(5, bytes));
    struct stat st {};
    ASSERT_EQ(::stat(folder.file("a/b/tovanta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(store.read(5, 100), bytes);
    EXPECT_EQ(store.read(5, 99), std::nullopt);
    EXPECT_EQ(store.read(6, 100), std::nullopt);
    store.remove(5);
    EXPECT_EQ(store.read(5, 100), std::nullopt);

    folder.write("blocked", "a file");
    game::StateStore blocked(folder.file("blocked/tovanta"));
    EXPECT_FALSE(blocked.write(5, bytes));
}

// --- the board's size for the next start --------------------------------------------------------

TEST_F(ResumeTest, TheFirstShowKeepsItsBoardSizeAndRewritesItOnlyWhenItChanges)
{
    using game::BoardSizeHint;
    const std::string file = stateFolder() + "/" + BoardSizeHint::kFileName;
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    auto kept = [&] { return BoardSizeHint::read(game::StateStore(stateFolder())); };

    Started first = start(1, 1024, 700);
    EXPECT_EQ(kept(), (BoardSizeHint{1024, 700}));
    const ino_t written = inode();
    Started again = start(2, 1024, 700);
    EXPECT_EQ(inode(), written) << "the same board is not written again";
    Started other = start(3, 900, 650);
    EXPECT_EQ(kept(), (BoardSizeHint{900, 650}));
}

TEST(BoardSizeHintTest, AFileThatNamesNoPossibleBoardIsNone)
{
    ScratchFolder folder;
    const game::StateStore store(folder.file("state"));
    ASSERT_TRUE((game::BoardSizeHint{1920, 1043}).write(store));
    const Bytes good = ScratchFolder::read(folder.file("state/board-size"));
    ASSERT_EQ(good.size(), 16u);
    auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    const struct {
        const char* what;
        Bytes bytes;
    } bad[] = {
        {"empty", {}},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"one byte more", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"another magic", with(0, {'X'})},
        {"another version", with(4, {2})},
        {"no width", with(8, {0, 0, 0, 0})},
        {"a negative height", with(12, {0xff, 0xff, 0xff, 0xff})},
        {"a side beyond any screen", with(8, {0x01, 0x80, 0x00, 0x00})},
    };
    EXPECT_EQ(game::BoardSizeHint::read(store), (game::BoardSizeHint{1920, 1043}));
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        folder.write("state/board-size", c.bytes);
        EXPECT_EQ(game::BoardSizeHint::read(store), std::nullopt);
    }
    EXPECT_FALSE((game::BoardSizeHint{0, 700}).write(store)) << "no impossible board is kept";
    ::unlink(folder.file("state/board-size").c_str());
    ASSERT_EQ(::mkdir(folder.file("state/board-size").c_str(), 0700), 0);
    EXPECT_EQ(game::BoardSizeHint::read(store), std::nullopt);
    EXPECT_FALSE((game::BoardSizeHint{800, 600}).write(store)) << "a folder in its place stays";
}
