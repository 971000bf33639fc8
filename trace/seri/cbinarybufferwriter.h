/*
 * Turns typed values into bytes at the end of a referenced string, by way of a fixed staging
 * array. Small values wait there until the mark is reached or another write needs the target;
 * flush or the destructor hands over the rest. An optional callback is told when the target has
 * grown to a threshold.
 */
#pragma once

#include "frame/bti/itypedwriter.h"

#include <cstdint>
#include <string>

namespace SERI {

class IStringBufferCB;

// Appends typed values little-endian to a byte string the caller owns.
// Fixed-size values are staged and passed on in blocks.
class CBinaryBufferWriter : public BTI::ITypedWriter {
public:
    // A target of any size meets the default threshold of 0, so a callback given without one runs
    // on each appendNotifying call that is not nested in a callback.
    explicit CBinaryBufferWriter(std::string& target, IStringBufferCB* callback = nullptr, std::uint32_t threshold = 0);
    ~CBinaryBufferWriter() override;
    CBinaryBufferWriter(const CBinaryBufferWriter&) = delete;
    CBinaryBufferWriter& operator=(const CBinaryBufferWriter&) = delete;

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
    // Output is only appended: a position request is ignored and getPosition does not change.
    void setPosition(std::uint32_t) override {}
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

    static constexpr std::uint32_t kStagingSize = 512;
    // The 16 bytes above the mark must hold the largest single stage call, 8 bytes for a double.
    static constexpr std::uint32_t kStagingFlushMark = 496;

private:
    void stage(const void* bytes, std::uint32_t count);
    void appendNotifying(const void* bytes, std::uint32_t count);
    void moveStaged();
    void writeCounted(const char* bytes, std::uint32_t length);

    std::string& mTarget;
    IStringBufferCB* mCallback;
    std::uint32_t mThreshold;
    bool mNotifying = false;
    // Only the first mStaged bytes are meaningful.
    unsigned char mStaging[kStagingSize];
    std::uint32_t mStaged = 0;
};

} // namespace SERI
