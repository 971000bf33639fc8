#pragma once

#include <cstdint>
#include <string>

namespace BTI {

class CByteArray;

// Abstract sink of typed values: the binary and text buffers, files, trace
// and log writers and datagram writers implement it, each with its own format.
// Value operations return the writer so that writes chain.
class ITypedWriter {
public:
    virtual ~ITypedWriter();

    virtual void flush() = 0;
    virtual std::uint32_t getPosition() = 0;
    virtual bool isGood() = 0;
    virtual ITypedWriter& writeUChar(std::uint8_t value) = 0;
    // Default: written as a string (null writes an empty one).
    virtual ITypedWriter& writeText(const char* text);
    virtual ITypedWriter& writeByteArray(const CByteArray& value) = 0;
    virtual ITypedWriter& writeUShort(std::uint16_t value) = 0;
    virtual ITypedWriter& writeULong(std::uint32_t value) = 0;
    virtual ITypedWriter& writeString(const std::string& value) = 0;
    virtual ITypedWriter& writeShort(std::int16_t value) = 0;
    virtual ITypedWriter& writeLong(std::int32_t value) = 0;
    virtual ITypedWriter& writeFloat(float value) = 0;
    virtual ITypedWriter& writeDouble(double value) = 0;
    virtual ITypedWriter& writeChar(char value) = 0;
    // Default: a bool travels as the short 0 or 1.
    virtual ITypedWriter& writeBool(bool value);
    virtual void setPosition(std::uint32_t position) = 0;
    virtual std::uint32_t writeBlock(const void* data, std::uint32_t count) = 0;
    virtual std::uint32_t writeBytes(const void* data, std::uint32_t count) = 0;
};

} // namespace BTI
