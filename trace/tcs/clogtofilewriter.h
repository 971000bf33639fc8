#pragma once

#include "frame/bti/itypedwriter.h"
#include "frame/mmu/cpagedallocation.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace TCS {

class CLogToFileController;

// One text line for a trace log file, formatted on the caller's thread and
// handed to the log-to-file controller when the writer goes. The line holds
// at most 511 characters; what does not fit is dropped or cut.
class CLogToFileWriter : public BTI::ITypedWriter, public MMU::CPagedAllocation<CLogToFileWriter> {
public:
    static constexpr std::size_t kLineSize = 512;
    static constexpr const char* kBufferFull = "Buffer full!";
    static constexpr const char* kPoolFile = "clogtofilewriter";
    static constexpr std::int32_t kPoolLine = 36;

    // Without a controller the line is discarded.
    CLogToFileWriter(const char* fileName, CLogToFileController* controller);
    ~CLogToFileWriter() override;
    CLogToFileWriter(const CLogToFileWriter&) = delete;
    CLogToFileWriter& operator=(const CLogToFileWriter&) = delete;

    void flush() override {}
    std::uint32_t getPosition() override { return static_cast<std::uint32_t>(mLine.size()); }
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
    ITypedWriter& writeBool(bool value) override;
    void setPosition(std::uint32_t position) override;
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

    const std::string& getLine() const { return mLine; }
    const std::string& getFileName() const { return mFileName; }

private:
    void appendNumber(const char* text);

    std::string mLine;
    std::string mFileName;
    CLogToFileController* mController;
};

} // namespace TCS
