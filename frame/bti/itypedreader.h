#pragma once

#include <cstdint>
#include <string>

namespace BTI {

class CByteArray;

// Abstract source of typed values; the counterpart of ITypedWriter. Readers
// never throw: a failed read leaves isGood false.
class ITypedReader {
public:
    virtual ~ITypedReader();

    virtual std::uint32_t getPosition() = 0;
    virtual bool isAtEnd() = 0;
    // The source is present and the last read succeeded.
    virtual bool isGood() = 0;
    virtual ITypedReader& readUChar(std::uint8_t& value) = 0;
    virtual ITypedReader& readByteArray(CByteArray& value) = 0;
    virtual ITypedReader& readUShort(std::uint16_t& value) = 0;
    virtual ITypedReader& readULong(std::uint32_t& value) = 0;
    virtual ITypedReader& readString(std::string& value) = 0;
    virtual ITypedReader& readShort(std::int16_t& value) = 0;
    virtual ITypedReader& readLong(std::int32_t& value) = 0;
    virtual ITypedReader& readFloat(float& value) = 0;
    virtual ITypedReader& readDouble(double& value) = 0;
    virtual ITypedReader& readChar(char& value) = 0;
    // Default: reads a short; any value but 0 is true.
    virtual ITypedReader& readBool(bool& value);
    virtual std::uint32_t readBlock(void* buffer, std::uint32_t count) = 0;
    virtual std::uint32_t readBytes(void* buffer, std::uint32_t count) = 0;
    virtual void setPosition(std::uint32_t position) = 0;
};

} // namespace BTI
