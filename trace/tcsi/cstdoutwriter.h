/*
 * Declares a writer whose lifetime is one line on standard output. Text and numbers are printed as
 * they arrive, so there is no position to ask for or to move back to.
 */
#pragma once

#include "frame/bti/itypedwriter.h"

namespace TCSI {

// A trace line on the process's standard output. Holds the standard-output
// lock from construction to destruction, so lines never interleave.
class CStdOutWriter : public BTI::ITypedWriter {
public:
    // Waits while another thread's writer exists. Keep the object short-lived, since it holds up
    // the other threads' lines until it is destroyed.
    CStdOutWriter();
    ~CStdOutWriter() override;
    // A copy would release the lock in its destructor without ever having taken it.
    CStdOutWriter(const CStdOutWriter&) = delete;
    CStdOutWriter& operator=(const CStdOutWriter&) = delete;

    // A newline, then standard output is flushed.
    void flush() override;
    std::uint32_t getPosition() override { return 0; }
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
    void setPosition(std::uint32_t) override {}
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

private:
    void put(const char* text, std::size_t length);
    // Lets the compiler check the arguments against the format. The indices are 2 and 3 because
    // the hidden this pointer counts as 1.
    void putf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace TCSI
