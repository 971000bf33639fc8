#pragma once

#include "frame/bti/itypedwriter.h"

#include <cstdint>
#include <string>

namespace SERI {

class IStringBufferCB;

// Writes typed values as text into a string owned by the caller. Numbers
// are followed by one blank ("%li ", "%hu ", "%e " ...), strings are
// quoted with backslash escapes, byte arrays are quoted Base64 text.
// Small values are staged and passed to the target in blocks; when an
// append leaves the target at least threshold long, the callback is told.
class CStringBufferWriter : public BTI::ITypedWriter {
public:
    explicit CStringBufferWriter(std::string& target, IStringBufferCB* callback = nullptr, std::uint32_t threshold = 0);
    ~CStringBufferWriter() override;
    CStringBufferWriter(const CStringBufferWriter&) = delete;
    CStringBufferWriter& operator=(const CStringBufferWriter&) = delete;

    void flush() override;
    std::uint32_t getPosition() override;
    bool isGood() override { return true; }
    ITypedWriter& writeUChar(std::uint8_t value) override;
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
    void setPosition(std::uint32_t) override {}
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

private:
    static constexpr std::uint32_t STAGING = 512;
    static constexpr std::uint32_t STAGING_LIMIT = 480;

    void prepareStaging();
    void stage(const char* text, std::uint32_t length);
    void format(const char* pattern, ...) __attribute__((format(printf, 2, 3)));
    void moveStaged(bool notify);
    void append(const void* data, std::uint32_t count, bool notify);

    std::string& mTarget;
    IStringBufferCB* mCallback;
    std::uint32_t mThreshold;
    bool mNotifying = false;
    char mStaging[STAGING];
    std::uint32_t mStaged = 0;
};

} // namespace SERI
