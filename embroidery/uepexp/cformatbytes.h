#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SERI {
class IInputStreamer;
}

namespace UEPExp {

// The bytes of a design file with the reads its formats need, all
// little-endian and checked against the file's end: a read or seek past it
// reads nothing and leaves the reader not good for good, as a failed object
// reader stays failed.
class CFormatBytes {
public:
    // Takes everything the stream still holds.
    explicit CFormatBytes(SERI::IInputStreamer& stream);

    bool isGood() const { return mGood; }
    std::size_t getSize() const { return mBytes.size(); }
    std::size_t getPosition() const { return mPosition; }
    std::size_t getRemaining() const { return mBytes.size() - mPosition; }
    // Whether count bytes from position lie inside the file.
    bool holds(std::uint64_t position, std::uint64_t count) const
    {
        return position <= mBytes.size() && count <= mBytes.size() - position;
    }

    bool readU8(std::uint8_t& value);
    bool readI8(std::int8_t& value);
    bool readU16(std::uint16_t& value);
    bool readI16(std::int16_t& value);
    bool readU24(std::uint32_t& value);
    bool readU32(std::uint32_t& value);
    bool readI32(std::int32_t& value);
    bool skip(std::size_t count);
    // Positions inside the file only; the end itself holds nothing to read.
    bool seek(std::uint64_t position);
    // Ends reading as a failed read would.
    void fail() { mGood = false; }

private:
    const std::uint8_t* take(std::size_t count);

    std::vector<std::uint8_t> mBytes;
    std::size_t mPosition = 0;
    bool mGood = true;
};

} // namespace UEPExp
