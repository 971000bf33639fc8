/*
 * Copies a whole stream into memory and serves typed reads from there. The reads and skip go
 * through take, which checks the end and advances the position, so one failure makes those after
 * it fail too. A caller may therefore do several reads and test isGood once; an output keeps its
 * old value when its read fails.
 */
#include "embroidery/uepexp/cformatbytes.h"

#include "trace/seri/iinputstreamer.h"

namespace UEPExp {

CFormatBytes::CFormatBytes(SERI::IInputStreamer& stream)
{
    // Grows with what the stream really delivers, never with a size the
    // file announces.
    constexpr std::int32_t kChunk = 64 * 1024;
    for (;;) {
        // A short or failed read ends the loop: 150000 bytes come as 65536, 65536 and 18928. A
        // size that is an exact multiple of the chunk costs one more round that delivers nothing.
        const std::size_t at = mBytes.size();
        mBytes.resize(at + kChunk);
        const std::int32_t got = stream.readRaw(reinterpret_cast<char*>(mBytes.data() + at), kChunk);
        mBytes.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < kChunk)
            break;
    }
}

const std::uint8_t* CFormatBytes::take(std::size_t count)
{
    // Compares with what remains instead of adding count to the position, a sum that could
    // overflow. On failure the position stays where it was.
    if (!mGood || count > getRemaining()) {
        mGood = false;
        return nullptr;
    }
    const std::uint8_t* p = mBytes.data() + mPosition;
    mPosition += count;
    return p;
}

bool CFormatBytes::readU8(std::uint8_t& value)
{
    const std::uint8_t* p = take(1);
    if (p == nullptr)
        return false;
    value = p[0];
    return true;
}

bool CFormatBytes::readI8(std::int8_t& value)
{
    std::uint8_t u = 0;
    if (!readU8(u))
        return false;
    value = static_cast<std::int8_t>(u);
    return true;
}

bool CFormatBytes::readU16(std::uint16_t& value)
{
    const std::uint8_t* p = take(2);
    if (p == nullptr)
        return false;
    value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool CFormatBytes::readI16(std::int16_t& value)
{
    std::uint16_t u = 0;
    if (!readU16(u))
        return false;
    value = static_cast<std::int16_t>(u);
    return true;
}

bool CFormatBytes::readU24(std::uint32_t& value)
{
    const std::uint8_t* p = take(3);
    if (p == nullptr)
        return false;
    value = std::uint32_t { p[0] } | (std::uint32_t { p[1] } << 8) | (std::uint32_t { p[2] } << 16);
    return true;
}

bool CFormatBytes::readU32(std::uint32_t& value)
{
    const std::uint8_t* p = take(4);
    if (p == nullptr)
        return false;
    // Widened to unsigned before shifting: a top byte of 0x80 or more would not fit a signed int
    // after a shift by 24.
    value = std::uint32_t { p[0] } | (std::uint32_t { p[1] } << 8) | (std::uint32_t { p[2] } << 16)
        | (std::uint32_t { p[3] } << 24);
    return true;
}

bool CFormatBytes::readI32(std::int32_t& value)
{
    std::uint32_t u = 0;
    if (!readU32(u))
        return false;
    value = static_cast<std::int32_t>(u);
    return true;
}

bool CFormatBytes::skip(std::size_t count) { return take(count) != nullptr; }

bool CFormatBytes::seek(std::uint64_t position)
{
    // Compared in 64 bits before the narrowing cast. Unlike a read, seek may also go backwards.
    if (!mGood || position >= mBytes.size()) {
        mGood = false;
        return false;
    }
    mPosition = static_cast<std::size_t>(position);
    return true;
}

} // namespace UEPExp
