#pragma once

#include "frame/bti/itypedreader.h"

#include <cstdint>

namespace SERI {

// Reads typed values little-endian from memory the caller keeps alive.
// Never throws: a read past the end leaves the value unchanged, turns the
// reader not good and traces once.
class CBinaryBufferReader : public BTI::ITypedReader {
public:
    CBinaryBufferReader() = default;
    CBinaryBufferReader(const void* buffer, std::int32_t size);

    void setBuffer(const void* buffer, std::int32_t size);

    std::uint32_t getPosition() override;
    bool isAtEnd() override { return mPosition == mSize; }
    bool isGood() override { return mBuffer != nullptr && mGood; }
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
    // 0 .. size-1 makes the reader good there; anything else not good.
    void setPosition(std::uint32_t position) override;

    std::int32_t getSize() const { return mSize; }
    std::int32_t getRemaining() const { return mSize - mPosition; }

private:
    bool checkForRead(std::int32_t count);
    template <class T> void readFixed(T& value);

    const unsigned char* mBuffer = nullptr;
    std::int32_t mPosition = 0;
    bool mGood = false;
    std::int32_t mSize = 0;
};

} // namespace SERI
