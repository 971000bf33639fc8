#pragma once

#include "frame/bti/itypedwriter.h"
#include "frame/mmu/cpagedallocation.h"
#include "trace/seri/cbinarybufferwriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SPDI {
class IProtokollCB;
}

namespace SPDS {

class CSpdSender;

// Collects typed values in the binary buffer encoding; flush or the end of
// the writer sends what was collected as one datagram of its port. Writers
// take their blocks from a paged pool: a port makes one per datagram.
class CSpdWriter : public BTI::ITypedWriter, public MMU::CPagedAllocation<CSpdWriter> {
public:
    CSpdWriter(std::uint8_t portId, CSpdSender* sender, SPDI::IProtokollCB* callback);
    ~CSpdWriter() override;
    CSpdWriter(const CSpdWriter&) = delete;
    CSpdWriter& operator=(const CSpdWriter&) = delete;

    // Sends the collected bytes as one datagram; nothing when there are none.
    void flush() override;
    // Bytes written since the last send.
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
    void send();

    std::string mPayload;
    std::uint8_t mPortId;
    SERI::CBinaryBufferWriter mWriter;
    CSpdSender* mSender;
    SPDI::IProtokollCB* mCallback;
};

} // namespace SPDS
