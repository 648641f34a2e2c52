/*
 * Reads and writes whole files as byte vectors; reading learns and checks the size before
 * allocating anything, and both functions report failure by throwing.
 */
#include "gfx/FileBytes.h"
#include "gfx/GfxError.h"
#include <fstream>
#include <stdexcept>

namespace gfx {

std::vector<std::uint8_t> readFileBytes(const std::string& path)
{
    // Opening at the end lets tellg report the file's size without reading it.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw DecodeError("Cannot open " + path);
    std::streamoff size = in.tellg();
    // tellg gives -1 when it fails, so a negative size is refused too.
    if (size < 0 || std::uint64_t(size) > kMaxPictureFileBytes)
        throw DecodeError("The file " + path + " is too large for a picture");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw DecodeError("Cannot read " + path);
    return bytes;
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Checking after close also catches a failure while flushing buffered bytes.
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

} // namespace gfx
