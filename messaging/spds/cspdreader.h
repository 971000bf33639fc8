#pragma once

#include "frame/bti/itypedreader.h"
#include "frame/mmu/cpagedallocation.h"
#include "trace/seri/cbinarybufferreader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SPDS {

// Reads typed values back out of one received datagram (binary buffer
// encoding). Reading past the end leaves values unchanged and turns the
// reader not good.
//
// Readers are recycled: their blocks come from a paged pool and a reader
// that goes leaves its payload buffer for the next datagram, so that a
// received datagram needs no heap once the link is warm. Every reader
// starts empty and good to read from position 0.
class CSpdReader : public BTI::ITypedReader, public MMU::CPagedAllocation<CSpdReader> {
public:
    CSpdReader();
    ~CSpdReader() override;
    CSpdReader(const CSpdReader&) = delete;
    CSpdReader& operator=(const CSpdReader&) = delete;

    // Appends the bytes of a further frame; reading starts over at 0.
    void append(const std::uint8_t* data, std::uint32_t count);
    std::uint32_t getSize() const { return static_cast<std::uint32_t>(mPayload.size()); }
    std::size_t getCapacity() const { return mPayload.capacity(); }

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
    // Inside the payload: moves there and makes the reader good; anywhere
    // else makes it not good.
    void setPosition(std::uint32_t position) override;

private:
    std::vector<std::uint8_t> mPayload;
    SERI::CBinaryBufferReader mReader;
};

} // namespace SPDS
