/*
 * Decodes the little-endian form from a file through the window in mWindow. The read position is
 * mWindowOffset plus mCursor; take serves fixed-size values and readBlock serves string and array
 * bodies, and both call seekTo when the window does not cover the request. mGood is set only at
 * the end of the constructor, so a reader that has failed stays not good, and setPosition does not
 * revive it.
 */
#include "trace/seri/cbinaryreader.h"

#include "frame/bti/cbytearray.h"
#include "trace/seri/seritrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace SERI {

CBinaryReader::CBinaryReader(const MMU::CGenericRCPtr<FSAI::IReader>& reader)
    : mReader(reader)
{
    if (mReader.isEmpty() || !mReader->isGood())
        return;
    mReader->seek(0, SEEK_END);
    // The position at the end of the file is its size; an empty file leaves the reader not good.
    const std::int32_t size = mReader->tell();
    mReader->seek(0, SEEK_SET);
    if (!mReader->isGood() || size <= 0)
        return;
    mFileSize = size;
    const std::int32_t n = std::min(size, WINDOW);
    if (mReader->read(mWindow, n) != n)
        return;
    mGood = true;
}

// In a file of 10000 bytes, a window at offset 8192 holds 1808.
std::int32_t CBinaryReader::windowLength() const { return std::min(mFileSize - mWindowOffset, WINDOW); }

void CBinaryReader::seekTo(std::int32_t target, bool endAllowed)
{
    // Needed after a large block read: 20000 bytes from position 100 of a 20100-byte file end
    // exactly here, and the range check below would turn that success into a failure.
    if (mGood && endAllowed && target == mFileSize) {
        // Everything was read: nothing left for the window.
        mWindowOffset = target;
        mCursor = 0;
        return;
    }
    if (!mGood || target < 0 || target >= mFileSize) {
        mGood = false;
        return;
    }
    mWindowOffset = target;
    mCursor = 0;
    const std::int32_t n = std::min(mFileSize - target, WINDOW);
    if (!mReader->seek(target, SEEK_SET) || mReader->read(mWindow, n) != n)
        mGood = false;
}

bool CBinaryReader::take(void* target, std::int32_t n)
{
    if (!mGood)
        return false;
    if (position() + n > mFileSize) {
        mGood = false;
        return false;
    }
    // A value that crosses the window's edge is not pieced together; the window is reloaded to
    // start at it. With offset 0 and the cursor at 8190, 4 bytes would end at 8194, so
    // seekTo(8190) runs and the value lies at cursor 0.
    if (mCursor + n > windowLength()) {
        seekTo(position());
        if (!mGood)
            return false;
    }
    std::memcpy(target, mWindow + mCursor, static_cast<std::size_t>(n));
    mCursor += n;
    return true;
}

std::uint64_t CBinaryReader::takeUnsigned(std::int32_t n, bool& ok)
{
    unsigned char bytes[8] = {};
    ok = take(bytes, n);
    std::uint64_t value = 0;
    // Built from the last byte down, which gives the same number on a host of either byte order:
    // 34 12 becomes 0x12, then 0x1234.
    for (std::int32_t i = n - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

BTI::ITypedReader& CBinaryReader::readUChar(std::uint8_t& value)
{
    bool ok = false;
    const auto v = takeUnsigned(1, ok);
    if (ok)
        value = static_cast<std::uint8_t>(v);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readChar(char& value)
{
    bool ok = false;
    const auto v = takeUnsigned(1, ok);
    if (ok)
        value = static_cast<char>(v);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readUShort(std::uint16_t& value)
{
    bool ok = false;
    const auto v = takeUnsigned(2, ok);
    if (ok)
        value = static_cast<std::uint16_t>(v);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readShort(std::int16_t& value)
{
    bool ok = false;
    const auto v = takeUnsigned(2, ok);
    if (ok)
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return *this;
}

BTI::ITypedReader& CBinaryReader::readULong(std::uint32_t& value)
{
    bool ok = false;
    const auto v = takeUnsigned(4, ok);
    if (ok)
        value = static_cast<std::uint32_t>(v);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readLong(std::int32_t& value)
{
    bool ok = false;
    const auto v = takeUnsigned(4, ok);
    if (ok)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return *this;
}

BTI::ITypedReader& CBinaryReader::readFloat(float& value)
{
    bool ok = false;
    const auto v = static_cast<std::uint32_t>(takeUnsigned(4, ok));
    // The bits are copied, since a cast would convert the integer's numeric value instead.
    if (ok)
        std::memcpy(&value, &v, sizeof value);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readDouble(double& value)
{
    bool ok = false;
    const std::uint64_t v = takeUnsigned(8, ok);
    if (ok)
        std::memcpy(&value, &v, sizeof value);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readBool(bool& value)
{
    bool ok = false;
    const auto v = takeUnsigned(2, ok);
    if (ok)
        value = v != 0;
    return *this;
}

BTI::ITypedReader& CBinaryReader::readString(std::string& value)
{
    std::uint16_t length = 0;
    readUShort(length);
    if (!mGood || length == 0) {
        if (mGood)
            value.clear();
        return *this;
    }
    value.resize(length);
    // readBlock itself clears mGood on a short body, so trimming to n is enough: length 10 with 4
    // bytes left gives 4 characters.
    const std::uint32_t n = readBlock(value.data(), static_cast<std::uint32_t>(value.size()));
    value.resize(n);
    return *this;
}

BTI::ITypedReader& CBinaryReader::readByteArray(BTI::CByteArray& value)
{
    std::uint16_t n = 0;
    readUShort(n);
    if (!mGood || n == 0)
        return *this;
    std::uint32_t length = n;
    unsigned char lead[2] = {};
    std::uint32_t leadCount = 0;
    if (n == 0xFFFF) {
        std::uint16_t m = 0;
        readUShort(m);
        if (!mGood)
            return *this;
        if (m == 0xAAAA) {
            readULong(length);
            if (!mGood)
                return *this;
        } else {
            // Not the long form: the length is 65535 and m holds the first two data bytes. They
            // are split low byte first, as they stood in the file, and 65533 remain to be read.
            lead[0] = static_cast<unsigned char>(m & 0xFF);
            lead[1] = static_cast<unsigned char>(m >> 8);
            leadCount = 2;
        }
    }
    // A length from the data is checked against what the file still holds
    // before anything is allocated.
    const auto left = static_cast<std::uint32_t>(mFileSize - position());
    // Testing length against leadCount first keeps the subtraction from wrapping.
    if (length < leadCount || length - leadCount > left) {
        traceText(TCSI::eTraceError, "CBinaryReader: byte array longer than the file");
        mGood = false;
        return *this;
    }
    BTI::CByteArray array(length);
    if (length > 0) {
        std::memcpy(array.getData(), lead, leadCount);
        readBytes(array.getData() + leadCount, length - leadCount);
    }
    value = array;
    return *this;
}

std::uint32_t CBinaryReader::readBlock(void* buffer, std::uint32_t count)
{
    if (!mGood || count == 0 || buffer == nullptr)
        return 0;
    // Reaching the end is no failure; a read that gets fewer bytes than it
    // asked for copies what is there and comes up short.
    const std::int64_t left = static_cast<std::int64_t>(mFileSize) - position();
    const bool cut = static_cast<std::int64_t>(count) > left;
    const auto wanted = static_cast<std::int32_t>(std::min<std::int64_t>(count, left));
    if (wanted <= 0) {
        mGood = false;
        return 0;
    }
    const auto fitsWindow = [this, wanted] { return static_cast<std::int64_t>(mCursor) + wanted <= windowLength(); };
    // Up to 8192 bytes, one reload from the current position suffices, as wanted is no more than
    // the file still holds. A larger request bypasses the window and is read straight into buffer.
    if (!fitsWindow() && wanted <= WINDOW) {
        seekTo(position());
        if (!mGood)
            return 0;
    }
    if (fitsWindow()) {
        std::memcpy(buffer, mWindow + mCursor, static_cast<std::size_t>(wanted));
        mCursor += wanted;
    } else {
        const std::int32_t from = position();
        if (!mReader->seek(from, SEEK_SET) || mReader->read(buffer, wanted) != wanted) {
            mGood = false;
            return 0;
        }
        seekTo(from + wanted, true);
    }
    // Cleared only now, because seekTo does not move a reader that is not good, and the position
    // would stay in front of the block.
    if (cut)
        mGood = false;
    return static_cast<std::uint32_t>(wanted);
}

std::uint32_t CBinaryReader::readBytes(void* buffer, std::uint32_t count) { return readBlock(buffer, count); }

void CBinaryReader::setPosition(std::uint32_t position)
{
    // The clamp keeps the cast from turning negative. Such values lie at or past the end, and
    // seekTo makes the reader not good for them, as it does for the file size itself.
    seekTo(static_cast<std::int32_t>(std::min<std::uint32_t>(position, 0x7FFFFFFF)));
}

} // namespace SERI
