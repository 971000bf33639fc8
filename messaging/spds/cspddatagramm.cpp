#include "messaging/spds/cspddatagramm.h"

#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/iosservicemgr.h"
#include "messaging/spds/spdstrace.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace SPDS {

namespace {
    struct CDatagrammPool {
        CDatagrammPool() { pool.init(CSpdDatagramm::kPoolSize, sizeof(CSpdDatagramm), "CSpdDatagramm"); }
        MMU::CUntypedMemPool pool;
    };

    void reportDropped(std::uint8_t portId)
    {
        // The line itself may go out as a datagram (the trace port) and find no
        // record either: that drop is not traced again.
        thread_local bool reporting = false;
        if (reporting)
            return;
        reporting = true;
        traceError("No datagram record free, datagram for port " + std::to_string(portId) + " dropped");
        reporting = false;
    }
} // namespace

bool datagramFits(std::size_t size, std::size_t capacity, std::uint32_t heapSize, std::uint32_t heapUsed)
{
    if (size > kMaxDatagramSize)
        return false;
    if (size <= capacity || size <= kDatagramSizeAlwaysTaken)
        return true;
    const std::uint64_t grown = std::max<std::uint64_t>(2 * std::uint64_t { capacity }, size);
    return OSSI::heapCanGive(grown + size, heapSize, heapUsed);
}

bool datagramFitsHeap(std::size_t size, std::size_t capacity)
{
    std::uint32_t heapSize = 0;
    std::uint32_t used = 0;
    if (size > capacity && size > kDatagramSizeAlwaysTaken && OSSI::hasInstance())
        OSSI::getInstance()->getHeapUsage(heapSize, used);
    return datagramFits(size, capacity, heapSize, used);
}

MMU::CUntypedMemPool& CSpdDatagramm::getPool()
{
    static CDatagrammPool thePool;
    return thePool.pool;
}

SFrameHeader SFrameHeader::decode(const std::uint8_t* b)
{
    SFrameHeader h;
    h.portId = b[0];
    h.reserved = b[1];
    h.lastFragment = b[2];
    h.length = static_cast<std::uint32_t>(b[3]) | (static_cast<std::uint32_t>(b[4]) << 8)
        | (static_cast<std::uint32_t>(b[5]) << 16) | (static_cast<std::uint32_t>(b[6]) << 24);
    return h;
}

void SFrameHeader::encode(std::uint8_t* b) const
{
    b[0] = portId;
    b[1] = 0;
    b[2] = lastFragment;
    b[3] = static_cast<std::uint8_t>(length);
    b[4] = static_cast<std::uint8_t>(length >> 8);
    b[5] = static_cast<std::uint8_t>(length >> 16);
    b[6] = static_cast<std::uint8_t>(length >> 24);
}

CSpdDatagramm* CSpdDatagramm::create(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback)
{
    // Looking for a block and taking it are one step: a record is there or
    // it is not, and the pool's heap fallback with its empty alarm is never
    // asked for.
    void* block = getPool().allocateIfFree();
    if (block == nullptr) {
        reportDropped(portId);
        return nullptr;
    }
    return ::new (block) CSpdDatagramm(portId, std::move(payload), callback);
}

CSpdDatagramm::CSpdDatagramm(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback)
    : mPayload(std::move(payload))
    , mPortId(portId)
    , mCallback(callback)
{
}

void* CSpdDatagramm::operator new(std::size_t) { return getPool().allocate(); }

void CSpdDatagramm::operator delete(void* block) { getPool().release(block); }

std::uint32_t CSpdDatagramm::getFreeCount()
{
    const std::int32_t free = getPool().getFreeCount();
    return free > 0 ? static_cast<std::uint32_t>(free) : 0u;
}

bool CSpdDatagramm::buildNextFrame()
{
    if (mStarted && mLastBuilt)
        return false;
    mStarted = true;
    const std::uint32_t limit = maxFrameSize(mPortId);
    const std::uint32_t remaining = static_cast<std::uint32_t>(mPayload.size()) - mOffset;
    SFrameHeader header;
    header.portId = mPortId;
    if (remaining + kFrameHeaderSize <= limit) {
        header.length = remaining;
        header.lastFragment = 1;
        mLastBuilt = true;
    } else {
        header.length = limit - kFrameHeaderSize;
        header.lastFragment = 0;
    }
    mFrame.resize(kFrameHeaderSize + header.length);
    header.encode(mFrame.data());
    std::copy_n(reinterpret_cast<const std::uint8_t*>(mPayload.data()) + mOffset, header.length,
        mFrame.begin() + kFrameHeaderSize);
    mOffset += header.length;
    return true;
}

} // namespace SPDS
