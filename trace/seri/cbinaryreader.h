#pragma once

#include "frame/bti/itypedreader.h"
#include "frame/mmu/cgenericrcptr.h"
#include "persistence/fsai/ireader.h"

#include <cstdint>
#include <string>

namespace SERI {

// Reads the little-endian binary form from a file through a window of
// 8192 bytes that is refilled as the reads move on.
class CBinaryReader : public BTI::ITypedReader {
public:
    static constexpr std::int32_t WINDOW = 8192;

    explicit CBinaryReader(const MMU::CGenericRCPtr<FSAI::IReader>& reader);
    CBinaryReader(const CBinaryReader&) = delete;
    CBinaryReader& operator=(const CBinaryReader&) = delete;

    std::uint32_t getPosition() override { return static_cast<std::uint32_t>(position()); }
    bool isAtEnd() override { return position() == mFileSize; }
    bool isGood() override { return mGood; }
    ITypedReader& readUChar(std::uint8_t& value) override;
    ITypedReader& readByteArray(BTI::CByteArray& value) override;
    ITypedReader& readUShort(std::uint16_t& value) override;
    ITypedReader& readULong(std::uint32_t& value) override;
    ITypedReader& readString(std::string& value) override;
    ITypedReader& readShort(std::int16_t& value) override;
    ITypedReader& readLong(std::int32_t& value) override;
    ITypedReader& readFloat(float& value) override;
    ITypedReader& readDouble(double& value) override;
    ITypedReader& readChar(char& value) override;
    ITypedReader& readBool(bool& value) override;
    std::uint32_t readBlock(void* buffer, std::uint32_t count) override;
    std::uint32_t readBytes(void* buffer, std::uint32_t count) override;
    void setPosition(std::uint32_t position) override;

private:
    std::int32_t position() const { return mWindowOffset + mCursor; }
    // The bytes the window holds from its offset.
    std::int32_t windowLength() const;
    // Copies n bytes of a fixed-size value; false (nothing read) beyond the end.
    bool take(void* target, std::int32_t n);
    std::uint64_t takeUnsigned(std::int32_t n, bool& ok);
    // Moves the window there; the end of the file itself only when it was
    // reached by reading.
    void seekTo(std::int32_t position, bool endAllowed = false);

    unsigned char mWindow[WINDOW];
    std::int32_t mCursor = 0;
    std::int32_t mWindowOffset = 0;
    bool mGood = false;
    MMU::CGenericRCPtr<FSAI::IReader> mReader;
    std::int32_t mFileSize = 0;
};

} // namespace SERI
