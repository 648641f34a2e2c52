#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace base {

// A read past the end of a ByteReader's bytes. Its what() is the label the read was given, so
// that each file format reports the failure in its own words and with its own error.
class ReadPastEnd : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Little- and big-endian reads at offsets of a byte buffer. Every read is checked against the
// end; a read past it throws ReadPastEnd naming what was being read.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    std::size_t size() const { return m_size; }
    const std::uint8_t* data() const { return m_data; }
    bool has(std::size_t offset, std::size_t count) const { return offset <= m_size && count <= m_size - offset; }

    void require(std::size_t offset, std::size_t count, const char* what) const
    {
        if (!has(offset, count))
            failPastEnd(what);
    }
    std::uint8_t u8(std::size_t offset, const char* what) const
    {
        require(offset, 1, what);
        return m_data[offset];
    }
    std::uint16_t u16(std::size_t offset, const char* what) const { return std::uint16_t(little(offset, 2, what)); }
    std::uint32_t u32(std::size_t offset, const char* what) const { return std::uint32_t(little(offset, 4, what)); }
    std::int32_t i32(std::size_t offset, const char* what) const { return std::int32_t(u32(offset, what)); }
    std::uint64_t u64(std::size_t offset, const char* what) const { return little(offset, 8, what); }
    // bytes (1 to 4) most significant first.
    std::uint32_t bigEndian(std::size_t offset, int bytes, const char* what) const
    {
        require(offset, std::size_t(bytes), what);
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | m_data[offset + i];
        return v;
    }
    // The count bytes at offset, as a reader of their own.
    ByteReader sub(std::size_t offset, std::size_t count, const char* what) const
    {
        require(offset, count, what);
        return ByteReader(m_data + offset, count);
    }

private:
    std::uint64_t little(std::size_t offset, int bytes, const char* what) const
    {
        require(offset, std::size_t(bytes), what);
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | m_data[offset + i];
        return v;
    }
    [[noreturn]] static void failPastEnd(const char* what);

    const std::uint8_t* m_data;
    std::size_t m_size;
};

} // namespace base
