/*
 * Serialises typed values into the caller's string, collecting fixed-size values in mStaging
 * first. Strings, byte arrays and raw blocks go directly to the target, so they call moveStaged
 * beforehand; otherwise they would overtake the staged values. The string is complete only after
 * flush or destruction, so the target must outlive the writer. The callback is run from
 * appendNotifying alone, once the target has reached the threshold.
 */
#include "trace/seri/cbinarybufferwriter.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/istringbuffercb.h"

#include <bit>
#include <cstring>

namespace SERI {

namespace {
    template <class T> void toLittleEndian(T value, unsigned char* out)
    {
        static_assert(std::endian::native == std::endian::little || sizeof(T) == 1,
            "the byte order of the stream is little-endian");
        std::memcpy(out, &value, sizeof(T));
    }
} // namespace

CBinaryBufferWriter::CBinaryBufferWriter(std::string& target, IStringBufferCB* callback, std::uint32_t threshold)
    : mTarget(target)
    , mCallback(callback)
    , mThreshold(threshold)
{
}

// Uses moveStaged and not appendNotifying, so the callback is not run during destruction.
CBinaryBufferWriter::~CBinaryBufferWriter() { moveStaged(); }

void CBinaryBufferWriter::moveStaged()
{
    if (mStaged > 0) {
        mTarget.append(reinterpret_cast<const char*>(mStaging), mStaged);
        mStaged = 0;
    }
}

void CBinaryBufferWriter::appendNotifying(const void* bytes, std::uint32_t count)
{
    if (count > 0)
        mTarget.append(static_cast<const char*>(bytes), count);
    // mNotifying stops recursion: a callback that writes to this writer may get back here, and its
    // bytes are appended without a nested call. The whole size of the target is tested, so later
    // appends notify again unless the target shrinks.
    if (mCallback != nullptr && mTarget.size() >= mThreshold && !mNotifying) {
        mNotifying = true;
        mCallback->onBufferFull();
        mNotifying = false;
    }
}

void CBinaryBufferWriter::stage(const void* bytes, std::uint32_t count)
{
    // Below the mark at most 495 bytes are staged, so the largest value, 8 bytes, ends at 503 of
    // 512. mStaged is zeroed before the callback can run, because a flush from there would
    // otherwise append the same bytes twice.
    if (mStaged >= kStagingFlushMark) {
        const std::uint32_t staged = mStaged;
        mStaged = 0;
        appendNotifying(mStaging, staged);
    }
    std::memcpy(mStaging + mStaged, bytes, count);
    mStaged += count;
}

void CBinaryBufferWriter::flush() { moveStaged(); }

// Includes whatever the target already held at construction, and falls if the target is shortened.
std::uint32_t CBinaryBufferWriter::getPosition() { return static_cast<std::uint32_t>(mTarget.size()) + mStaged; }

BTI::ITypedWriter& CBinaryBufferWriter::writeUChar(std::uint8_t value)
{
    stage(&value, 1);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeChar(char value)
{
    stage(&value, 1);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeUShort(std::uint16_t value)
{
    unsigned char bytes[2];
    toLittleEndian(value, bytes);
    stage(bytes, 2);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeShort(std::int16_t value)
{
    return writeUShort(static_cast<std::uint16_t>(value));
}

BTI::ITypedWriter& CBinaryBufferWriter::writeULong(std::uint32_t value)
{
    unsigned char bytes[4];
    toLittleEndian(value, bytes);
    stage(bytes, 4);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeLong(std::int32_t value)
{
    return writeULong(static_cast<std::uint32_t>(value));
}

BTI::ITypedWriter& CBinaryBufferWriter::writeFloat(float value)
{
    unsigned char bytes[4];
    toLittleEndian(value, bytes);
    stage(bytes, 4);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeDouble(double value)
{
    unsigned char bytes[8];
    toLittleEndian(value, bytes);
    stage(bytes, 8);
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeBool(bool value) { return writeUShort(value ? 1 : 0); }

void CBinaryBufferWriter::writeCounted(const char* bytes, std::uint32_t length)
{
    moveStaged();
    unsigned char header[2];
    toLittleEndian(static_cast<std::uint16_t>(length), header);
    // Appended without notifying, so the callback does not see a length whose body is still to
    // come.
    mTarget.append(reinterpret_cast<const char*>(header), 2);
    appendNotifying(bytes, length);
}

BTI::ITypedWriter& CBinaryBufferWriter::writeText(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The remainder keeps header and body in step: 65540 characters write a length of 4 and 4
    // bytes. Null text writes a zero length and no body.
    writeCounted(text, static_cast<std::uint32_t>(length % 65536));
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeString(const std::string& value)
{
    // The length field has 16 bits: a longer string is a fault of the
    // caller. Only as many bytes as the field announces are written, so
    // that the stream stays readable.
    ZEL_ASSERT(value.size() < 65536);
    writeCounted(value.data(), static_cast<std::uint32_t>(value.size() % 65536));
    return *this;
}

BTI::ITypedWriter& CBinaryBufferWriter::writeByteArray(const BTI::CByteArray& value)
{
    moveStaged();
    unsigned char header[8];
    // The long form is used even for short arrays: three bytes are written as FF FF AA AA 03 00 00
    // 00 and then the data. The readers recognise it by the first four bytes.
    toLittleEndian(std::uint16_t { 0xFFFF }, header);
    toLittleEndian(std::uint16_t { 0xAAAA }, header + 2);
    toLittleEndian(value.getLength(), header + 4);
    mTarget.append(reinterpret_cast<const char*>(header), 8);
    appendNotifying(value.getData(), value.getData() != nullptr ? value.getLength() : 0);
    return *this;
}

std::uint32_t CBinaryBufferWriter::writeBlock(const void* data, std::uint32_t count)
{
    moveStaged();
    if (data == nullptr)
        count = 0;
    appendNotifying(data, count);
    return count;
}

std::uint32_t CBinaryBufferWriter::writeBytes(const void* data, std::uint32_t count)
{
    // Unlike in writeBlock, an empty request neither moves staged bytes nor runs the callback.
    if (count == 0)
        return 0;
    return writeBlock(data, count);
}

} // namespace SERI
