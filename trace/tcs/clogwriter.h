#pragma once

#include "frame/bti/itypedwriter.h"
#include "frame/mmu/cgenericrcptr.h"
#include "frame/mmu/cpagedallocation.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SERI {
class CBinaryBufferWriter;
}

namespace TCS {

class CLogController;

// The sink of one record of "logData.log": collects the record in a buffer
// of its own and hands the buffer to the log controller when the record
// ends (flush or destruction). Usable from any thread.
class CLogWriter : public BTI::ITypedWriter, public MMU::CPagedAllocation<CLogWriter> {
public:
    static constexpr const char* kPoolFile = "clogwriter";
    static constexpr std::int32_t kPoolLine = 38;

    explicit CLogWriter(CLogController* controller);
    ~CLogWriter() override;
    CLogWriter(const CLogWriter&) = delete;
    CLogWriter& operator=(const CLogWriter&) = delete;

    // Ends the record so far and starts a new one.
    void flush() override;
    std::uint32_t getPosition() override;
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

private:
    void handOver();

    MMU::CGenericRCPtr<std::string> mBuffer;
    SERI::CBinaryBufferWriter* mWriter = nullptr;
    CLogController* mController;
};

} // namespace TCS
