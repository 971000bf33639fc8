#pragma once

#include "frame/bti/itypedreader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SERI {

// Reads a file, or a member of a container ("scripts.zip|enter.xml"): a
// text file whole into memory, a binary file (mode 3) through a window.
// A file that cannot be opened, or is empty, leaves the reader not good.
class CBufferedFileReader : public BTI::ITypedReader {
public:
    static constexpr int BINARY = 3;

    CBufferedFileReader(
        const std::string& fileName, const std::string& folder = std::string(), int mode = 0, int drive = 0);
    ~CBufferedFileReader() override;
    CBufferedFileReader(const CBufferedFileReader&) = delete;
    CBufferedFileReader& operator=(const CBufferedFileReader&) = delete;

    std::uint32_t getPosition() override;
    bool isAtEnd() override;
    bool isGood() override;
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
    std::unique_ptr<char[]> mText;
    std::unique_ptr<BTI::ITypedReader> mInner;
};

} // namespace SERI
