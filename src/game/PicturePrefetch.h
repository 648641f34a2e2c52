#pragma once
#include "gfx/Bitmap.h"
#include "gfx/JpegDecoder.h"
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace game {

// Reads the package's picture and decodes it on a thread of its own while the program sets up
// its windows. The reading starts at once; the decode waits for the size of the board the
// program expects to get, since that decides the scale. The first build takes the result only
// when it is exactly what it would decode itself: the same bytes at the same scale. Any failure
// here is silent; the build then decodes, and reports, as it always does.
class PicturePrefetch {
public:
    explicit PicturePrefetch(std::string programPath);
    PicturePrefetch(std::string programPath, int boardWidth, int boardHeight);
    ~PicturePrefetch(); // waits for the thread
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The board the picture will be fitted to, as far as it can be told before the window is
    // shown. Only the first size counts; the decode starts with it.
    void setBoard(int width, int height);

    // The decoded picture of bytes at scale, once; nothing when the prefetch decoded something
    // else or nothing, or was never told the board. Waits for the thread.
    std::optional<gfx::Bitmap> take(const std::vector<std::uint8_t>& bytes, const gfx::JpegScale& scale);

private:
    struct Board {
        int width, height;
    };

    void run(const std::string& programPath);
    std::optional<Board> awaitBoard();
    // No board will come: a thread still waiting for one ends without decoding.
    void giveUp();
    void join();

    std::vector<std::uint8_t> m_bytes;
    gfx::JpegScale m_scale;
    std::optional<gfx::Bitmap> m_picture;
    std::mutex m_mutex;
    std::condition_variable m_boardSet;
    std::optional<Board> m_board;
    bool m_givenUp = false;
    std::thread m_thread; // last: it starts once everything above is made
};

} // namespace game
