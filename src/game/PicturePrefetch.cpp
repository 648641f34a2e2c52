#include "game/PicturePrefetch.h"
#include "game/PackageFile.h"
#include "game/PictureFit.h"

namespace game {

PicturePrefetch::PicturePrefetch(std::string programPath, int boardWidth, int boardHeight)
    : m_thread([this, path = std::move(programPath), boardWidth, boardHeight] { run(path, boardWidth, boardHeight); })
{
}

PicturePrefetch::~PicturePrefetch()
{
    if (m_thread.joinable())
        m_thread.join();
}

void PicturePrefetch::run(const std::string& programPath, int boardWidth, int boardHeight)
{
    try {
        PackageFile file;
        PackageTrailer trailer;
        if (!file.open(programPath) || !file.readTrailer(trailer) || trailer.PictureIsBmp != 0
            || !file.readPicture(trailer, m_bytes))
            return;
        const gfx::JpegSize size = gfx::readJpegSize(m_bytes.data(), m_bytes.size());
        const PictureFit fit = PictureFit::toBoard(size.width, size.height, trailer.ScalePercent, boardWidth, boardHeight);
        m_scale = gfx::chooseJpegScale(m_bytes.data(), m_bytes.size(), gfx::kMaxPicturePixels, {fit.width, fit.height});
        m_picture = gfx::decodeJpeg(m_bytes.data(), m_bytes.size(), gfx::kMaxPicturePixels, {fit.width, fit.height});
    } catch (...) {
        m_picture.reset();
    }
}

std::optional<gfx::Bitmap> PicturePrefetch::take(const std::vector<std::uint8_t>& bytes, const gfx::JpegScale& scale)
{
    if (m_thread.joinable())
        m_thread.join();
    std::optional<gfx::Bitmap> picture = std::move(m_picture);
    m_picture.reset();
    if (!picture || scale.eighths != m_scale.eighths || bytes != m_bytes)
        return std::nullopt;
    m_bytes = {};
    return picture;
}

} // namespace game
