// make-seeds FOLDER: writes the seed corpus of every fuzz target into FOLDER/<target>/, from
// pictures, tunes and packages of our own making: valid files of every kind the decoders take
// and a few broken ones. The seeds in fuzz/corpus are its output; run it again after changing it.
#include "RunFolder.h"
#include "seeds/SeedBmp.h"
#include "game/BoardState.h"
#include "game/PieceGrid.h"
#include "gfx/BmpCodec.h"
#include "gfx/JpegEncoder.h"
#include "support/MidiWriter.h"
#include "support/KeptBoardPuzzle.h"
#include "support/PackageBuilder.h"
#include "support/RecordingWindow.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using fuzzing::SeedBmp;
using testing_support::MidiWriter;
using testing_support::PackageBuilder;

namespace {

// Root folder taken from the command line; main sets it before any seed function runs, and every
// save writes beneath it.
std::filesystem::path g_root;

// Writes to g_root/target/name, creating the target folder on first use and truncating a file from
// an earlier run, so running the tool again replaces the seeds instead of adding to them.
void save(const std::string& target, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(g_root / target);
    std::ofstream out(g_root / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Takes the bytes by value so the caller's copy stays whole; a keep at or past the size leaves
// them unchanged. With 10 bytes, keep 6 gives the first 6, keep 20 all 10.
Bytes cut(Bytes b, std::size_t keep)
{
    b.resize(std::min(keep, b.size()));
    return b;
}

// A picture with edges and gradients, so that every JPEG block and BMP row carries something.
gfx::Bitmap picture(int width, int height)
{
    gfx::Bitmap b(width, height, gfx::PixelFormat::Bgr24);
    // Red rises from left to right, green from top to bottom, and blue alternates 0 and 200 in
    // 8-pixel squares; at width 11, x = 10 gives red 10 * 255 / 11 = 231.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setValue(x, y, gfx::rgb(x * 255 / width, y * 255 / height, ((x / 8 + y / 8) % 2) * 200));
    return b;
}

// A mask or a 16-colour map with its stored values in diagonal stripes.
gfx::Bitmap striped(int width, int height, gfx::PixelFormat format, int values)
{
    gfx::Bitmap b(width, height, format);
    // The value is (x + 2y) / 3 modulo values; with 2 values at (4, 1), (4 + 2) / 3 = 2 and 2 % 2
    // = 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setValue(x, y, std::uint32_t((x + 2 * y) / 3 % values));
    return b;
}

// Palette indices in diagonal bands, row 0 at the bottom.
std::vector<std::vector<std::uint8_t>> bands(int width, int height, int colours)
{
    // Rows are indexed by y, each width bytes long and filled with 0 before the bands are written.
    std::vector<std::vector<std::uint8_t>> rows(std::size_t(height), std::vector<std::uint8_t>(std::size_t(width), 0));
    // The index changes every 6 steps along the diagonal; with 2 colours at (7, 5), 12 / 6 = 2 and
    // 2 % 2 = 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[y][x] = std::uint8_t(((x + y) / 6) % colours);
    return rows;
}

// Eight colours shared by every indexed and RLE seed, one for each of the 8 bands those seeds use;
// broken-palette-index cuts it to 3.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xC03020, 0x30A040, 0x2040C0, 0xE0C040, 0xFFFFFF,
                                             0x808080, 0x40C0C0};

// 1-bit pictures get 2 bands, since only indices 0 and 1 fit in a bit; 4- and 8-bit ones get 8
// bands, so every palette entry is used. indexRows packs the indices at bitCount bits each.
SeedBmp indexed(int width, int height, int bitCount)
{
    return {.width = width, .height = height, .bitCount = bitCount, .palette = kPalette,
            .pixels = SeedBmp::indexRows(bands(width, height, bitCount == 1 ? 2 : 8), bitCount)};
}

// Compression 1 with 8 bits and 2 with 4 bits are BMP's RLE8 and RLE4; the same 8 bands are
// run-length coded by SeedBmp::rle.
SeedBmp rleBmp(int width, int height, bool fourBits)
{
    return {.width = width, .height = height, .bitCount = fourBits ? 4 : 8, .compression = fourBits ? 2u : 1u,
            .palette = kPalette, .pixels = SeedBmp::rle(bands(width, height, 8), fourBits)};
}

// Pixels of 16 or 32 bits from a pattern of bytes.
SeedBmp fields(int width, int height, int bitCount, std::vector<std::uint32_t> masks, std::uint32_t headerSize = 40)
{
    // Rows are padded to whole 32-bit words: width 9 at 16 bits is (144 + 31) / 32 = 5 words, 20
    // bytes a row.
    const int stride = (width * bitCount + 31) / 32 * 4;
    Bytes pixels(std::size_t(stride) * height);
    // Each byte is i * 37 + i / 5 cut to 8 bits, so neighbouring pixels differ; i = 7 gives 259 +
    // 1 = 260, stored as 4.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 37 + i / 5);
    // Without masks the compression is 0 (plain); with masks it is 3, BMP's bitfields. The header
    // size stays 40 unless given, as the 124 of the v5 seed below.
    return {.width = width, .height = height, .bitCount = bitCount, .compression = masks.empty() ? 0u : 3u,
            .headerSize = headerSize, .masks = std::move(masks), .pixels = std::move(pixels)};
}

void bmpSeeds()
{
    // The first three seeds come from the game's own encoder; the others are built by SeedBmp,
    // which sets header size, bit depth, compression and palette directly.
    save("bmp", "mono1.bmp", gfx::encodeBmp(striped(19, 7, gfx::PixelFormat::Mono1, 2)));
    save("bmp", "index4-encoded.bmp", gfx::encodeBmp(striped(13, 6, gfx::PixelFormat::Index4, 16)));
    save("bmp", "bgr24.bmp", gfx::encodeBmp(picture(11, 7)));
    save("bmp", "indexed1.bmp", indexed(21, 5, 1).bytes());
    save("bmp", "indexed4.bmp", indexed(15, 6, 4).bytes());
    save("bmp", "indexed8.bmp", indexed(14, 6, 8).bytes());
    SeedBmp topDown = indexed(9, 5, 8);
    // A negative height marks a BMP whose rows are stored top row first.
    topDown.height = -5;
    save("bmp", "indexed8-top-down.bmp", topDown.bytes());
    SeedBmp core = indexed(10, 4, 8);
    // A 12-byte header is BMP's old core header.
    core.headerSize = 12;
    save("bmp", "core-header.bmp", core.bytes());
    save("bmp", "rle8.bmp", rleBmp(30, 9, false).bytes());
    save("bmp", "rle4.bmp", rleBmp(27, 8, true).bytes());
    save("bmp", "rgb16-555.bmp", fields(9, 4, 16, {}).bytes());
    save("bmp", "bitfields16-565.bmp", fields(9, 4, 16, {0xF800, 0x07E0, 0x001F}).bytes());
    save("bmp", "rgb32.bmp", fields(6, 4, 32, {}).bytes());
    save("bmp", "bitfields32-v5.bmp", fields(6, 3, 32, {0x00FF0000, 0x0000FF00, 0x000000FF}, 124).bytes());

    // Each broken seed starts from the same valid 14 x 6 8-bit picture, so it differs from a good
    // file in one respect.
    const Bytes good = indexed(14, 6, 8).bytes();
    save("bmp", "broken-truncated.bmp", cut(good, good.size() - 9));
    SeedBmp outside = indexed(14, 6, 8);
    // Three palette entries while the bands use indices up to 7, so most pixels point past the
    // palette.
    outside.palette.resize(3);
    save("bmp", "broken-palette-index.bmp", outside.bytes());
    Bytes offset = good;
    offset[10] = 0xFF, offset[11] = 0xFF; // pixel data offset far beyond the file
    save("bmp", "broken-pixel-offset.bmp", offset);
    SeedBmp rle = rleBmp(30, 9, false);
    // Halving the run-length stream drops its second half, its end included.
    rle.pixels = cut(rle.pixels, rle.pixels.size() / 2);
    save("bmp", "broken-rle-truncated.bmp", rle.bytes());
}

void jpegSeeds()
{
    using gfx::JpegColors;
    // One 24 x 17 picture for every seed; 17 rows is not a multiple of 8, so the last row of
    // blocks is partial.
    const gfx::Bitmap p = picture(24, 17);
    const Bytes baseline = gfx::encodeJpeg(p, {.quality = 60});
    save("jpeg", "baseline.jpg", baseline);
    save("jpeg", "progressive.jpg", gfx::encodeJpeg(p, {.quality = 60, .progressive = true}));
    save("jpeg", "gray.jpg", gfx::encodeJpeg(p, {.quality = 60, .colors = JpegColors::Gray}));
    save("jpeg", "gray-progressive.jpg", gfx::encodeJpeg(p, {.quality = 60, .colors = JpegColors::Gray, .progressive = true}));
    save("jpeg", "cmyk.jpg", gfx::encodeJpeg(p, {.quality = 60, .colors = JpegColors::Cmyk}));
    save("jpeg", "ycck.jpg", gfx::encodeJpeg(p, {.quality = 60, .colors = JpegColors::Ycck}));
    save("jpeg", "broken-truncated.jpg", cut(baseline, baseline.size() * 2 / 3));
    Bytes corrupt = baseline;
    // Flips bits in the 20 bytes lying 40 to 21 bytes before the end, leaving the file's start and
    // its last 20 bytes untouched; the file must hold at least 40 bytes.
    for (std::size_t i = corrupt.size() - 40; i < corrupt.size() - 20; ++i)
        corrupt[i] ^= 0x5A;
    save("jpeg", "broken-corrupt-data.jpg", corrupt);
}

void midiSeeds()
{
    save("midi", "format0.mid", MidiWriter::shortTune());
    // Three tracks: a tempo, a program change and two notes on channel 0, and a note on channel 9,
    // the General MIDI drum channel.
    save("midi", "format1.mid",
         MidiWriter(120).track().tempo(400000).track().program(0, 19).note(0, 60, 90, 60).note(0, 64, 90, 60)
             .track().program(9, 0).note(9, 36, 100, 30, 30).bytes());
    save("midi", "running-status-sysex.mid",
         MidiWriter(96).raw(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}).raw(0, {0x90, 60, 100}).raw(48, {62, 100})
             .raw(48, {60, 0}).raw(0, {62, 0}).raw(0, {0xFF, 0x03, 0x04, 'T', 'u', 'n', 'e'}).bytes());
    const Bytes tune = MidiWriter::shortTune();
    save("midi", "broken-truncated.mid", cut(tune, tune.size() - 6));
    save("midi", "broken-no-end-of-track.mid", MidiWriter().note(0, 60, 80, 96).withoutEndOfTrack().bytes());
    Bytes header = tune;
    header[11] = 3; // format 0 with three tracks
    save("midi", "broken-track-count.mid", header);
}

// Every package gets the same 32-byte program part ahead of its picture; the level is narrowed to
// the trailer's 8-bit LevelCode.
PackageBuilder package(Bytes picture, int level, int arrangement, bool bmp)
{
    PackageBuilder b;
    b.program = Bytes(32, 0x90);
    b.picture = std::move(picture);
    b.trailer.LevelCode = std::int8_t(level);
    b.trailer.Arrangement = arrangement;
    b.trailer.PictureIsBmp = bmp ? 1 : 0;
    return b;
}

void packageSeeds()
{
    PackageBuilder withTune = package(gfx::encodeJpeg(picture(40, 30), 50), 3, 3, false);
    withTune.music = MidiWriter::shortTune();
    withTune.trailer.setMessage("A seed puzzle\nwith two lines");
    save("package", "jpeg-with-tune", withTune.bytes());
    save("package", "bmp-without-tune", package(indexed(20, 9, 4).bytes(), 1, 1, true).bytes());
    PackageBuilder negative = withTune;
    negative.keepLengths = true;
    // A negative PictureSize is the picture-damaged case in package_fuzz's expected reading.
    negative.trailer.PictureSize = -5;
    save("package", "broken-negative-picture-size", negative.bytes());
    negative.trailer.PictureSize = std::int32_t(withTune.picture.size());
    // The picture size is the true one again, while a tune size far past the file makes the tune's
    // start negative, the tune-damaged case in package_fuzz.
    negative.trailer.MusicSize = 0x7FFFFFF0;
    save("package", "broken-huge-tune-size", negative.bytes());
    save("package", "broken-shorter-than-a-trailer", Bytes(100, 0));
}

// Each seed a whole puzzle on the fuzz target's 320 x 240 board, over the levels, layouts and
// settings; pictures just above their level's smallest size keep the cut quick.
void startupSeeds()
{
    // This picture serves the level 1 seed and the jpeg-declared-bmp seed.
    const gfx::Bitmap p = picture(130, 110);
    PackageBuilder level1 = package(gfx::encodeJpeg(p, 50), 1, 3, false);
    level1.music = MidiWriter::shortTune();
    save("startup", "level1-jpeg-edge-with-tune", level1.bytes());
    save("startup", "level2-rle8-grid", package(rleBmp(100, 90, false).bytes(), 2, 1, true).bytes());
    PackageBuilder level3 = package(indexed(90, 80, 4).bytes(), 3, 2, true);
    level3.trailer.RotatePieces = 0;
    save("startup", "level3-bmp4-random-upright", level3.bytes());
    PackageBuilder level4 = package(
        gfx::encodeJpeg(picture(120, 90), {.quality = 50, .colors = gfx::JpegColors::Gray, .progressive = true}), 14, 7,
        false);
    level4.trailer.ScalePercent = 150;
    level4.trailer.ShowOriginal = 0;
    save("startup", "level4-progressive-gray-scaled-no-layout", level4.bytes());
    PackageBuilder fitted = package(gfx::encodeBmp(picture(110, 104)), 1, 3, true);
    fitted.trailer.ScalePercent = 400;
    save("startup", "bmp24-fitted-to-the-board", fitted.bytes());
    save("startup", "too-small-for-its-level", package(gfx::encodeJpeg(picture(60, 50), 50), 1, 3, false).bytes());
    // JPEG bytes with PictureIsBmp set, so the picture is extracted as tovanta.bmp.
    save("startup", "jpeg-declared-bmp", package(gfx::encodeJpeg(p, 50), 3, 3, true).bytes());
}

// Piece `moved` of board s joins the group of piece `anchor`: its turn, its group, and its place
// at its home offset from the anchor, turned with it.
void joinTo(game::BoardState& s, std::size_t anchor, std::size_t moved)
{
    // Neighbouring pieces sit step pixels apart at home, the cell size less one knob.
    const game::PieceGrid::Sizes sizes = game::PieceGrid::sizesOf(s.level);
    const int step = sizes.cellSize - sizes.knobSize;
    const game::BoardState::Piece& a = s.pieces[anchor];
    game::BoardState::Piece& p = s.pieces[moved];
    // The home offset from the anchor is the grid distance times step.
    int dx = (p.column - a.column) * step, dy = (p.row - a.row) * step;
    // Each quarter turn maps (dx, dy) to (dy, -dx), once for each of the anchor's turns; (step, 0)
    // after one turn is (0, -step).
    for (int t = 0; t < a.turns; ++t)
        std::tie(dx, dy) = std::pair(dy, -dx);
    p.turns = a.turns;
    p.group = a.group;
    p.left = a.left + dx;
    p.top = a.top + dy;
}

// Boards of the state target's puzzle: as cut, with joined groups, nearly solved, kept on a larger
// board; and a few broken ones.
void stateSeeds()
{
    testing_support::RecordingWindow window(testing_support::KeptBoardPuzzle::kBoardWidth,
                                            testing_support::KeptBoardPuzzle::kBoardHeight);
    // The board comes from a start of the fixed puzzle with no kept board; the extraction folder
    // is cleared right after, so the start's files do not stay in the run folder.
    const game::BoardState asCut =
        testing_support::KeptBoardPuzzle::start(window, fuzzing::RunFolder::get().path(), {}, 7)->currentBoard();
    fuzzing::RunFolder::clear(fuzzing::RunFolder::get().extractFolder());
    save("state", "as-cut.board", asCut.serialize());
    game::BoardState joined = asCut;
    joinTo(joined, 0, 1);
    save("state", "two-joined.board", joined.serialize());
    joinTo(joined, 0, 3);
    joinTo(joined, 5, 4);
    save("state", "two-groups-joined.board", joined.serialize());
    game::BoardState nearly = asCut;
    // Every piece but the first and the last joins piece 0's group; the last stays loose, so the
    // board is not solved.
    for (std::size_t i = 1; i + 1 < nearly.pieces.size(); ++i)
        joinTo(nearly, 0, i);
    save("state", "all-but-one-joined.board", nearly.serialize());
    game::BoardState larger = joined;
    larger.boardWidth = 1200;
    larger.boardHeight = 900;
    // Moving every piece by the same amount keeps each group's offsets, so the groups stay rigid
    // on the larger board.
    for (auto& p : larger.pieces)
        p.left += 800, p.top += 600;
    save("state", "kept-on-a-larger-board.board", larger.serialize());

    // The broken seeds start from the board with two groups joined.
    const Bytes good = joined.serialize();
    save("state", "broken-truncated.board", cut(good, good.size() - 3));
    Bytes version = good;
    version[8] = 2;
    save("state", "broken-version.board", version);
    game::BoardState solved = nearly;
    // Joining the last piece leaves a single group, the case the file name marks as broken.
    joinTo(solved, 0, solved.pieces.size() - 1);
    save("state", "broken-one-group.board", solved.serialize());
    game::BoardState loose = joined;
    // One pixel moves piece 1 off the offset from its anchor that joinTo set.
    loose.pieces[1].left += 1;
    save("state", "broken-group-not-rigid.board", loose.serialize());
    game::BoardState other = joined;
    // Flipping one bit of the package key makes the board belong to another puzzle.
    other.packageKey ^= 0x100;
    save("state", "broken-another-puzzle.board", other.serialize());
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 when the folder argument is missing or there are extra arguments.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-seeds FOLDER\n");
        return 2;
    }
    // Must be set before the first seed function, since every save writes under g_root.
    g_root = argv[1];
    bmpSeeds();
    jpegSeeds();
    midiSeeds();
    packageSeeds();
    startupSeeds();
    stateSeeds();
    return 0;
}
