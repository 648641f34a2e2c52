#include "game/Game.h"
#include "game/PictureFit.h"
#include "game/PicturePrefetch.h"
#include "game/PieceGrid.h"
#include "game/PrivateFolder.h"
#include "gfx/BmpCodec.h"
#include "gfx/FileBytes.h"
#include "gfx/JpegDecoder.h"
#include "gfx/Raster.h"
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <strings.h>

namespace game {
namespace {

using Fit = PictureFit;

const char* const kTooSmallMessage = "Cannot create puzzle because the image is too small.";

Fit fitToBoard(const Game& g, int w, int h)
{
    return PictureFit::toBoard(w, h, g.ScalePercent, g.BoardWidth, g.BoardHeight);
}

gfx::Bitmap asBgr24(gfx::Bitmap picture)
{
    if (picture.format() == gfx::PixelFormat::Bgr24)
        return picture;
    gfx::Bitmap converted(picture.width(), picture.height(), gfx::PixelFormat::Bgr24);
    gfx::bitBlt(converted, 0, 0, picture.width(), picture.height(), picture, 0, 0, gfx::Rop::Copy);
    return converted;
}

// The bytes of the picture file at path. The extracted picture is read back through the run's
// folder, never by its path, which another process could have redirected meanwhile.
std::vector<std::uint8_t> pictureBytes(const Game& g, const std::string& path)
{
    if (const PrivateFolder* folder = g.extractFolder())
        if (std::optional<std::string> name = folder->nameOf(path))
            return folder->readFile(*name, gfx::kMaxPictureFileBytes);
    return gfx::readFileBytes(path);
}

// Decoded ahead when the prefetch decoded these very bytes at this very scale.
gfx::Bitmap decodeJpeg(PicturePrefetch* prefetch, const std::vector<std::uint8_t>& bytes, gfx::JpegSize atLeast)
{
    if (prefetch) {
        const gfx::JpegScale scale = gfx::chooseJpegScale(bytes.data(), bytes.size(), gfx::kMaxPicturePixels, atLeast);
        if (std::optional<gfx::Bitmap> picture = prefetch->take(bytes, scale))
            return std::move(*picture);
    }
    return gfx::decodeJpeg(bytes.data(), bytes.size(), gfx::kMaxPicturePixels, atLeast);
}

// The picture at path as 24-bit pixels and how it fits the board: a BMP file when the text from
// the last dot on is ".BMP" in any case, a JPEG file otherwise. The fit is worked out from the
// JPEG's header, so that a picture the fit shrinks to half or less is decoded smaller in the
// DCT: the full-size picture is never made. The prefetch's picture is taken when it is this one.
// Throws whatever the reading and the decoders throw.
gfx::Bitmap loadPicture(const Game& g, const std::string& path, Fit& fit, PicturePrefetch* prefetch)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos)
        throw std::runtime_error("Cannot open image");
    const std::vector<std::uint8_t> bytes = pictureBytes(g, path);
    if (::strcasecmp(path.c_str() + dot, ".BMP") == 0) {
        gfx::Bitmap picture = asBgr24(gfx::decodeBmp(bytes.data(), bytes.size()));
        fit = fitToBoard(g, picture.width(), picture.height());
        return picture;
    }
    const gfx::JpegSize size = gfx::readJpegSize(bytes.data(), bytes.size());
    fit = fitToBoard(g, size.width, size.height);
    return asBgr24(decodeJpeg(prefetch, bytes, {fit.width, fit.height}));
}

// The grid's failure: no pictures, an empty board and the message.
void reportTooSmall(Game& g)
{
    g.FreePictures();
    g.notices().showMessage(kTooSmallMessage, MessageIcon::Error);
    g.RedrawBoard();
    g.NoPuzzle = true;
}

// Keeps the busy cursor up for exactly as long as it lives.
class BusyCursor {
public:
    explicit BusyCursor(BoardView& view)
        : m_view(view)
    {
        m_view.setBusyCursor(true);
    }
    ~BusyCursor() { m_view.setBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    BoardView& m_view;
};

} // namespace

void Game::SetLevel(int code)
{
    Level = PieceGrid::levelForCode(code);
    const PieceGrid::Sizes sizes = PieceGrid::sizesOf(Level);
    Grid.CellSize = sizes.cellSize;
    Grid.KnobSize = sizes.knobSize;
}

bool Game::NewGame(const std::optional<std::string>& path)
{
    bool ok;
    {
        BusyCursor busy(m_view);
        ok = CreatePuzzle(path);
        m_view.setThumbnailPicture(Picture.get());
    }
    if (ok) {
        try {
            m_tune.openAndPlayTune();
        } catch (const base::DeviceError&) {
            // Without a tune, or with a device that will not open, the game goes on silently.
        }
    }
    return ok;
}

bool Game::CreatePuzzle(const std::optional<std::string>& path)
{
    DestroyPieces();
    if (path) {
        FreePictures();
        Fit fit{};
        try {
            // The prefetch serves the first build only, whatever that build loads.
            const std::unique_ptr<PicturePrefetch> prefetch = std::move(m_prefetch);
            Picture = std::make_unique<gfx::Bitmap>(loadPicture(*this, *path, fit, prefetch.get()));
        } catch (const std::exception&) {
            Picture.reset();
            m_notices.showMessage("Unable to open " + *path + ".", MessageIcon::Error);
            RedrawBoard();
            PicturePath.reset();
            return false;
        }
        ScalePercent = fit.percent;
        Grid.PictureWidth = fit.width;
        Grid.PictureHeight = fit.height;
        PicturePath = *path;
    }
    if (!ComputeGrid())
        return false;
    if (!Picture) {
        // Nothing was loaded, so there is nothing to cut; saying so beats an empty "success".
        reportTooSmall(*this);
        return false;
    }

    auto resampled = std::make_unique<gfx::Bitmap>(Grid.PictureWidth, Grid.PictureHeight, gfx::PixelFormat::Bgr24);
    gfx::stretchBlt(*resampled, resampled->rect(), *Picture, Picture->rect());
    Picture = std::move(resampled);
    if (!ComputeGrid())
        return false;

    NoPuzzle = false;
    GhostPicture = std::make_unique<gfx::Bitmap>(*Picture);
    try {
        NoPuzzle = !CutPieces();
    } catch (...) {
        // A cut that breaks off must not leave half a puzzle on the board.
        FreePictures();
        DestroyPieces();
        RedrawBoard();
        throw;
    }
    return !NoPuzzle;
}

bool Game::ComputeGrid()
{
    // The level's trim bounds with the tile sizes in use, which a caller may have set apart
    // from the level's.
    PieceGrid::Sizes sizes = PieceGrid::sizesOf(Level);
    sizes.cellSize = Grid.CellSize;
    sizes.knobSize = Grid.KnobSize;
    Grid = PieceGrid::compute(sizes, Grid.PictureWidth, Grid.PictureHeight);
    if (Grid.fits())
        return true;
    reportTooSmall(*this);
    return false;
}

void Game::FreePictures()
{
    // The thumbnail lets go first, so it never paints a released picture.
    m_view.setThumbnailPicture(nullptr);
    PieceSheet.reset();
    Picture.reset();
    GhostPicture.reset();
    NoPuzzle = true;
}

} // namespace game
