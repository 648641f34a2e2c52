/*
 * Builds a byte buffer by appending values least significant byte first, matching ByteReader's
 * little-endian reads.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

// Bytes appended little-endian, the counterpart of ByteReader for the files the program writes.
class ByteWriter {
public:
    // The reserve only sets capacity; the buffer starts empty.
    explicit ByteWriter(std::size_t size = 0) { m_bytes.reserve(size); }
    void bytes(const void* data, std::size_t n)
    {
        auto p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    void u8(std::uint8_t v) { m_bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    // The buffer is moved out, so take() belongs at the end of writing.
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    void little(std::uint64_t v, int n)
    {
        // For u16(0x1234), 0x34 is pushed first, then 0x12.
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    std::vector<std::uint8_t> m_bytes;
};

} // namespace base
