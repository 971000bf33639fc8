#pragma once

#include "frame/bti/itypedwriter.h"
#include "persistence/fsai/iwriter.h"
#include "trace/seri/istringbuffercb.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SERI {

// Collects what is written in memory and passes it to the file in blocks
// of 32768 bytes or more, and the rest when flushed or destroyed. Binary
// values in the little-endian form, or text in the forms of
// CStringBufferWriter. The file is replaced, not changed in place.
class CBufferedFileWriter : public BTI::ITypedWriter, public IStringBufferCB {
public:
    static constexpr std::uint32_t THRESHOLD = 0x8000;

    CBufferedFileWriter(int drive, const std::string& fileName, bool binary);
    ~CBufferedFileWriter() override;
    CBufferedFileWriter(const CBufferedFileWriter&) = delete;
    CBufferedFileWriter& operator=(const CBufferedFileWriter&) = delete;

    void flush() override;
    std::uint32_t getPosition() override;
    bool isGood() override;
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
    void setPosition(std::uint32_t position) override;
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

    void onBufferFull() override { flush(); }

private:
    bool innerReady();

    bool mBinary;
    std::string mTarget;
    std::unique_ptr<FSAI::IWriter> mFile;
    std::unique_ptr<BTI::ITypedWriter> mInner;
};

} // namespace SERI
