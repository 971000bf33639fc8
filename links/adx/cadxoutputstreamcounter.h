#pragma once

#include "frame/bti/itypedwriter.h"

#include <cstdint>

namespace ADX {

// Counts what a text writer would produce, storing nothing: the length of a
// reply's data before it is sent.
class CADXOutputStreamCounter : public BTI::ITypedWriter {
public:
    void flush() override {}
    std::uint32_t getPosition() override { return mCount; }
    std::uint32_t getCount() const { return mCount; }
    bool isGood() override { return true; }
    ITypedWriter& writeUChar(std::uint8_t value) override;
    ITypedWriter& writeText(const char* text) override;
    ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
    ITypedWriter& writeUShort(std::uint16_t value) override;
    ITypedWriter& writeULong(std::uint32_t value) override;
    ITypedWriter& writeString(const std::string& value) override;
    ITypedWriter& writeShort(std::int16_t value) override;
    ITypedWriter& writeLong(std::int32_t value) override;
    ITypedWriter& writeFloat(float value) override;
    ITypedWriter& writeDouble(double value) override;
    ITypedWriter& writeChar(char value) override;
    // "%hi " of the low byte.
    ITypedWriter& writeSmall(std::int8_t value);
    void setPosition(std::uint32_t position) override { mCount = position; }
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

private:
    template <class T> ITypedWriter& addFormatted(const char* format, T value);

    char mScratch[128] = {};
    std::uint32_t mCount = 0;
};

} // namespace ADX
