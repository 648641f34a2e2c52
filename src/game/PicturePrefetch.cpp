/*
 * Reads and decodes a package's picture on a thread started in the constructor, and hands the
 * result to take. The thread reads the trailer and the picture and measures the JPEG, then blocks
 * in awaitBoard until setBoard or giveUp. m_board and m_givenUp are shared under m_mutex. m_bytes,
 * m_scale and m_picture are written by the thread and read by take only after join.
 */
#include "game/PicturePrefetch.h"
#include "game/PackageFile.h"
#include "game/PictureFit.h"

namespace game {

PicturePrefetch::PicturePrefetch(std::string programPath)
    : m_thread([this, path = std::move(programPath)] { run(path); })
{
}

PicturePrefetch::PicturePrefetch(std::string programPath, int boardWidth, int boardHeight)
    : PicturePrefetch(std::move(programPath))
{
    // The thread is already running here, but it waits for the board, so starting it first does no
    // harm.
    setBoard(boardWidth, boardHeight);
}

PicturePrefetch::~PicturePrefetch() { join(); }

void PicturePrefetch::setBoard(int width, int height)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once giveUp has run, a board is ignored, and only the first board is ever kept.
        if (m_board || m_givenUp)
            return;
        m_board = Board{width, height};
    }
    m_boardSet.notify_one();
}

void PicturePrefetch::giveUp()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_givenUp = true;
    }
    m_boardSet.notify_one();
}

void PicturePrefetch::join()
{
    giveUp();
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<PicturePrefetch::Board> PicturePrefetch::awaitBoard()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate also covers a board that was set before the wait began.
    m_boardSet.wait(lock, [this] { return m_board || m_givenUp; });
    return m_board;
}

void PicturePrefetch::run(const std::string& programPath)
{
    try {
        PackageFile file;
        PackageTrailer trailer;
        // A BMP picture is not prefetched; the build handles it.
        if (!file.open(programPath) || !file.readTrailer(trailer) || trailer.PictureIsBmp != 0
            || !file.readPicture(trailer, m_bytes))
            return;
        const gfx::JpegSize size = gfx::readJpegSize(m_bytes.data(), m_bytes.size());
        const std::optional<Board> board = awaitBoard();
        if (!board)
            return;
        const PictureFit fit
            = PictureFit::toBoard(size.width, size.height, trailer.ScalePercent, board->width, board->height);
        m_scale = gfx::chooseJpegScale(m_bytes.data(), m_bytes.size(), gfx::kMaxPicturePixels, {fit.width, fit.height});
        m_picture = gfx::decodeJpeg(m_bytes.data(), m_bytes.size(), gfx::kMaxPicturePixels, {fit.width, fit.height});
    } catch (...) {
        // Anything thrown leaves no picture, so take returns nothing and the build decodes on its
        // own.
        m_picture.reset();
    }
}

std::optional<gfx::Bitmap> PicturePrefetch::take(const std::vector<std::uint8_t>& bytes, const gfx::JpegScale& scale)
{
    // join gives up first, so a thread still waiting for a board ends instead of holding take up.
    join();
    std::optional<gfx::Bitmap> picture = std::move(m_picture);
    m_picture.reset();
    // On a mismatch the picture is already gone, so a second take also returns nothing.
    if (!picture || scale.eighths != m_scale.eighths || bytes != m_bytes)
        return std::nullopt;
    m_bytes = {};
    return picture;
}

} // namespace game
