#pragma once

#include "frame/bti/itypedreader.h"

#include <cstdint>
#include <string>

namespace SERI {

// Reads typed values from text in memory that the caller keeps alive, in
// the forms CStringBufferWriter writes. Numbers are scanned with the C
// library's formatted input (leading blanks skipped). A text that does not
// convert is a data error: it is traced, the position stays, and the
// reader is no longer good.
class CStringBufferReader : public BTI::ITypedReader {
public:
    CStringBufferReader(const char* text, std::int32_t size);
    CStringBufferReader(const CStringBufferReader&) = delete;
    CStringBufferReader& operator=(const CStringBufferReader&) = delete;

    std::uint32_t getPosition() override { return static_cast<std::uint32_t>(mPosition); }
    bool isAtEnd() override { return mPosition == mSize; }
    bool isGood() override { return mText != nullptr && mPosition < mSize && !mFailed; }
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
    // Takes positions from 0 to size - 1 and ignores others.
    void setPosition(std::uint32_t position) override;

    // True once a value could not be converted.
    bool hasFailed() const { return mFailed; }
    // Marks a data error at the current position (traced).
    void fail(const char* what);

private:
    // Scans one value with the pattern (ending in "%n") at the position and
    // advances by the characters consumed; false when nothing converts.
    template <class T> bool scan(const char* pattern, T& value);

    const char* mText;
    std::int32_t mPosition = 0;
    std::int32_t mSize;
    bool mFailed = false;
};

} // namespace SERI
