/*
 * Builds the packaged player from PackOptions. pack fills the trailer of settings, loads and fully
 * decodes the picture, checks its piece grid, and reads the tune. Only then does it copy the
 * player with everything appended. Each check throws std::runtime_error before writePackaged is
 * reached. The message-fit warning is worked out last and returned, not thrown.
 */
#include "PuzzlePacker.h"
#include "MessageFit.h"
#include "audio/MidiFile.h"
#include "game/PackageFile.h"
#include "game/PieceGrid.h"
#include "gfx/BmpCodec.h"
#include "gfx/FileBytes.h"
#include "gfx/GfxError.h"
#include "gfx/JpegDecoder.h"
#include <filesystem>
#include <stdexcept>

namespace pack {
namespace {

struct Picture {
    std::vector<std::uint8_t> bytes;
    bool isBmp = false;
    int width = 0;
    int height = 0;
};

// The picture file, told apart by its first bytes and decoded as the player will decode it.
Picture loadPicture(const std::string& path)
{
    Picture p;
    try {
        p.bytes = gfx::readFileBytes(path);
    } catch (const std::exception& e) {
        throw std::runtime_error("The picture " + path + " cannot be read: " + e.what());
    }
    const auto& b = p.bytes;
    // The kind is decided by the first two bytes only: 'BM' for BMP, or 0xFF 0xD8, the JPEG
    // start-of-image marker. The file's extension plays no part.
    p.isBmp = b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
    const bool jpeg = b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8;
    if (!p.isBmp && !jpeg)
        throw std::runtime_error("The picture " + path + " is neither a JPEG nor a BMP file.");
    try {
        // Decoding the whole image refuses files the decoder cannot read. Only the size is kept,
        // and the stored bytes stay as read.
        const gfx::Bitmap decoded = p.isBmp ? gfx::decodeBmp(b.data(), b.size()) : gfx::decodeJpeg(b.data(), b.size());
        p.width = decoded.width();
        p.height = decoded.height();
    } catch (const std::exception& e) {
        throw std::runtime_error("The picture " + path + " cannot be decoded as a " + (p.isBmp ? "BMP" : "JPEG") +
                                 " file: " + e.what());
    }
    return p;
}

// The player cuts the picture at the package's scale (or smaller): it must give two columns
// and two rows there.
void checkGrid(const Picture& p, const PackOptions& o)
{
    // Widened to long long so that a large picture at 1000 % cannot overflow int before the
    // division; e.g. 1000 x 750 at 40 % gives 400 x 300.
    const int w = int((long long)p.width * o.scalePercent / 100);
    const int h = int((long long)p.height * o.scalePercent / 100);
    const game::PieceGrid grid = game::PieceGrid::compute(game::PieceGrid::sizesOf(o.level), w, h);
    if (grid.fits())
        return;
    throw std::runtime_error("The picture is too small for level " + std::to_string(o.level) + " at " +
                             std::to_string(o.scalePercent) + " %: at " + std::to_string(w) + " x " +
                             std::to_string(h) + " pixels it gives " + std::to_string(grid.Columns) +
                             " columns and " + std::to_string(grid.Rows) +
                             " rows of pieces, and a puzzle needs at least two of each.");
}

// Every setting but the picture's kind.
game::PackageTrailer trailerFor(const PackOptions& o)
{
    game::PackageTrailer t;
    // setMessage returns false when the text is longer than kMaxMessageLength; the count in the
    // error message is in bytes.
    if (!t.setMessage(o.message))
        throw std::runtime_error("The message has " + std::to_string(o.message.size()) + " bytes; at most " +
                                 std::to_string(game::PackageTrailer::kMaxMessageLength) + " fit.");
    t.LevelCode = std::int8_t(o.level);
    t.Arrangement = o.arrangement;
    t.ScalePercent = o.scalePercent;
    t.RotatePieces = o.rotatePieces ? 1 : 0;
    t.ShowOriginal = o.showOriginal ? 1 : 0;
    t.BackgroundColor = o.backgroundColor;
    return t;
}

} // namespace

std::vector<std::string> PuzzlePacker::pack(const PackOptions& o)
{
    // The trailer is built first, so a message that is too long is refused before the picture is
    // read. PictureIsBmp is filled in once the kind is known.
    game::PackageTrailer trailer = trailerFor(o);
    const Picture picture = loadPicture(o.picture);
    checkGrid(picture, o);
    trailer.PictureIsBmp = picture.isBmp ? 1 : 0;
    // The player's own reader: a tune it would refuse to play is refused here.
    const std::vector<std::uint8_t> tune = o.music.empty() ? std::vector<std::uint8_t>{} : audio::readMidiFile(o.music);
    const std::string player = o.player.empty() ? defaultPlayer() : o.player;
    game::PackageFile::writePackaged(player, o.output, trailer, picture.bytes, tune);
    std::vector<std::string> warnings;
    if (std::string warning = MessageFit::warning(o.message); !warning.empty())
        warnings.push_back(warning);
    return warnings;
}

std::string PuzzlePacker::defaultPlayer()
{
    std::error_code ec;
    // Finds the running program through the Linux /proc link; where that fails, the user must name
    // the player with --player.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error("Cannot find the folder of tovanta-pack; name the player with --player.");
    return (self.parent_path() / "tovanta").string();
}

} // namespace pack
