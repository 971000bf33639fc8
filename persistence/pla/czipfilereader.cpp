/*
 * Reads one archive member either as a stream or from memory. While reads follow each other,
 * produce() copies or inflates straight into the caller's buffer, drawing compressed input through
 * fillInput() and extending a running CRC. The first read at another position makes unpackAll()
 * start over and fill the cache, which serves all later reads. Failure is kept in mState and
 * mLastResult, and isGood() checks both before a read does any work.
 */
#include "persistence/pla/czipfilereader.h"

#include "frame/ossi/ossiassert.h"
#include "persistence/pla/platrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace PLA {

namespace {
    constexpr const char* kSource = "czipfilereader";
} // namespace

CZIPFileReader::CZIPFileReader(std::unique_ptr<FSAI::IReader> archive, const CMember& member)
    : mMember(member)
    , mArchive(std::move(archive))
{
    restart();
}

CZIPFileReader::~CZIPFileReader()
{
    if (mStreamOpen)
        inflateEnd(&mStream);
}

void CZIPFileReader::fail()
{
    // The trace is written once per failure, since fail() can be reached again for the same
    // damage, first from produce() and then from unpackAll().
    if (mState != eFailed)
        traceText(TCSI::eTraceError, "CZIPFileReader: member data are damaged");
    mState = eFailed;
    // An error code from zlib is kept; a success code is replaced so that isGood() sees the
    // failure here too.
    if (mLastResult == Z_OK || mLastResult == Z_STREAM_END)
        mLastResult = Z_DATA_ERROR;
}

// Resets the decoding but not mPosition, so a position set by seek() survives the restart inside
// unpackAll().
void CZIPFileReader::restart()
{
    if (mStreamOpen)
        inflateEnd(&mStream);
    mStream = z_stream {};
    // Negative window bits select raw deflate without a zlib header or trailer, which is how ZIP
    // stores its members.
    mStreamOpen = inflateInit2(&mStream, -15) == Z_OK;
    ZEL_ASSERT_AS(kSource, mStreamOpen);
    mProduced = 0;
    mTaken = 0;
    mCrc = crc32(0L, Z_NULL, 0);
    mLastResult = mStreamOpen ? Z_OK : Z_MEM_ERROR;
    mState = mStreamOpen && mArchive != nullptr ? eRunning : eFailed;
}

bool CZIPFileReader::isGood() const
{
    if (mLastResult != Z_OK && mLastResult != Z_STREAM_END)
        return false;
    return mState != eFailed && mPosition < mMember.size;
}

bool CZIPFileReader::fillInput()
{
    // The limit keeps input inside this member: 5000 compressed bytes are fetched as 4096, then
    // 904, then nothing.
    const std::uint32_t wanted = std::min(kInputSize, mMember.compressedSize - mTaken);
    if (wanted == 0 || mArchive == nullptr)
        return false;
    mArchive->seek(static_cast<std::int32_t>(mMember.dataOffset + mTaken), SEEK_SET);
    const std::int32_t got = mArchive->read(mInput, static_cast<std::int32_t>(wanted));
    if (got <= 0)
        return false;
    mTaken += static_cast<std::uint32_t>(got);
    mStream.next_in = mInput;
    mStream.avail_in = static_cast<uInt>(got);
    return true;
}

std::uint32_t CZIPFileReader::produce(unsigned char* out, std::uint32_t count)
{
    std::uint32_t done = 0;
    // No inflating here; next_in and avail_in of the zlib stream merely serve as the cursor into
    // mInput.
    if (mMember.method == 0) {
        // Stored: copied straight from the archive.
        while (done < count) {
            if (mStream.avail_in == 0 && !fillInput())
                break;
            const std::uint32_t n = std::min(count - done, static_cast<std::uint32_t>(mStream.avail_in));
            std::memcpy(out + done, mStream.next_in, n);
            mStream.next_in += n;
            mStream.avail_in -= n;
            done += n;
        }
        return done;
    }
    while (done < count && mState == eRunning) {
        if (mStream.avail_in == 0 && !fillInput()) {
            // The data ran out before the member did.
            fail();
            break;
        }
        mStream.next_out = out + done;
        mStream.avail_out = count - done;
        mLastResult = inflate(&mStream, Z_SYNC_FLUSH);
        done = count - mStream.avail_out;
        // The end of the stream stops the loop even when fewer bytes than asked for came out.
        // Z_BUF_ERROR with no input left is not damage: inflate only needs the next block, which
        // the loop then fetches.
        if (mLastResult == Z_STREAM_END) {
            mState = eEnded;
        } else if (mLastResult != Z_OK && !(mLastResult == Z_BUF_ERROR && mStream.avail_in == 0)) {
            fail();
        }
    }
    return done;
}

bool CZIPFileReader::unpackAll()
{
    mCached = true;
    restart();
    if (mState == eFailed)
        return false;
    mCache.resize(mMember.size);
    const std::uint32_t got = produce(mCache.data(), mMember.size);
    // The size is compared as well, because a member that inflates to fewer bytes must not be
    // served from the cache.
    if (got != mMember.size || crc32(0L, mCache.data(), static_cast<uInt>(got)) != mMember.crc) {
        mCache.clear();
        fail();
        return false;
    }
    return true;
}

std::int32_t CZIPFileReader::read(void* buffer, std::int32_t count)
{
    ZEL_ASSERT_AS(kSource, buffer != nullptr);
    if (buffer == nullptr || count <= 0 || !isGood())
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    const std::uint32_t wanted = std::min(static_cast<std::uint32_t>(count), mMember.size - mPosition);
    // A seek back to where the stream already stands, such as to 4 after reading 4 bytes, keeps
    // the sequential mode. Once set, the flag stays set.
    if (!mRandomAccess && mPosition != mProduced)
        mRandomAccess = true;
    if (mRandomAccess) {
        if (!mCached && !unpackAll())
            return 0;
        std::memcpy(out, mCache.data() + mPosition, wanted);
        mPosition += wanted;
        return static_cast<std::int32_t>(wanted);
    }
    const std::uint32_t got = produce(out, wanted);
    const uLong crc = crc32(mCrc, out, static_cast<uInt>(got));
    // The CRC can be judged only with the last byte, so earlier reads have already delivered
    // theirs. For 10 bytes read in fours, the check falls in the third read.
    if (mProduced + got == mMember.size && crc != mMember.crc) {
        // The member is not what its directory says: nothing of it counts.
        fail();
        return 0;
    }
    mCrc = crc;
    mProduced += got;
    mPosition = mProduced;
    return static_cast<std::int32_t>(got);
}

bool CZIPFileReader::seek(std::int32_t offset, int origin)
{
    // 64 bits keep the sum of position and offset from overflowing before the range check.
    std::int64_t target = 0;
    if (origin == SEEK_SET)
        target = offset;
    else if (origin == SEEK_CUR)
        target = static_cast<std::int64_t>(mPosition) + offset;
    else if (origin == SEEK_END)
        target = mMember.size;
    else
        return false;
    // The size itself is allowed as a position; isGood() is then false and reads give 0.
    if (target < 0 || target > static_cast<std::int64_t>(mMember.size))
        return false;
    mPosition = static_cast<std::uint32_t>(target);
    return true;
}

} // namespace PLA
