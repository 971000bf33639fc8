#pragma once

#include "persistence/fsai/ireader.h"

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace PLA {

// Delivers the bytes of one ZIP member: stored members are copied, every
// other method is inflated as raw deflate. Reads run sequentially until a
// seek moves the position elsewhere; then the member is unpacked once into
// memory. The CRC-32 is checked when the member has been delivered whole: a
// mismatch fails the read that would complete it. The reader keeps its own
// file reader on the archive, so readers need no lock.
class CZIPFileReader : public FSAI::IReader {
public:
    struct CMember {
        std::int16_t method = 0;
        std::uint32_t size = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t crc = 0;
        // In the archive file, archive start included.
        std::uint32_t dataOffset = 0;
    };

    CZIPFileReader(std::unique_ptr<FSAI::IReader> archive, const CMember& member);
    ~CZIPFileReader() override;
    CZIPFileReader(const CZIPFileReader&) = delete;
    CZIPFileReader& operator=(const CZIPFileReader&) = delete;

    std::int32_t tell() override { return static_cast<std::int32_t>(mPosition); }
    // False after an error and once the position has reached the size.
    bool isGood() const override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    // SEEK_SET, SEEK_CUR, SEEK_END; a position outside the member is refused.
    bool seek(std::int32_t offset, int origin) override;

    static constexpr std::uint32_t kInputSize = 4096;

private:
    enum EState { eFailed = 0, eRunning = 1, eEnded = 2 };

    void restart();
    // Bytes of the member's data from the archive into the input buffer.
    bool fillInput();
    std::uint32_t produce(unsigned char* out, std::uint32_t count);
    bool unpackAll();
    void fail();

    const CMember mMember;
    std::uint32_t mPosition = 0;
    // Delivered sequentially so far (the inflater's output position).
    std::uint32_t mProduced = 0;
    std::uint32_t mTaken = 0;
    bool mRandomAccess = false;
    int mState = eRunning;
    std::uint32_t mCrc = 0;
    unsigned char mInput[kInputSize];
    std::vector<unsigned char> mCache;
    bool mCached = false;
    std::unique_ptr<FSAI::IReader> mArchive;
    z_stream mStream {};
    bool mStreamOpen = false;
    int mLastResult = Z_OK;
};

} // namespace PLA
