#pragma once
#include "gfx/Bitmap.h"
#include "gfx/JpegDecoder.h"
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace game {

// Reads the package's picture and decodes it on a thread of its own while the program sets up
// its windows, for a board of the size the program expects to get. The first build takes the
// result only when it is exactly what it would decode itself: the same bytes at the same scale.
// Any failure here is silent; the build then decodes, and reports, as it always does.
class PicturePrefetch {
public:
    PicturePrefetch(std::string programPath, int boardWidth, int boardHeight);
    ~PicturePrefetch(); // waits for the thread
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The decoded picture of bytes at scale, once; nothing when the prefetch decoded something
    // else or nothing. Waits for the thread.
    std::optional<gfx::Bitmap> take(const std::vector<std::uint8_t>& bytes, const gfx::JpegScale& scale);

private:
    void run(const std::string& programPath, int boardWidth, int boardHeight);

    std::vector<std::uint8_t> m_bytes;
    gfx::JpegScale m_scale;
    std::optional<gfx::Bitmap> m_picture;
    std::thread m_thread;
};

} // namespace game
