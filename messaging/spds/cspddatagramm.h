#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

namespace MMU {
class CUntypedMemPool;
}

namespace SPDI {
class IProtokollCB;
}

namespace SPDS {

// Frame layout and limits of the serial service protocol.
// Header: port id, reserved (0), last fragment, 32-bit little-endian length.
inline constexpr std::uint32_t kFrameHeaderSize = 7;
inline constexpr std::uint32_t kMaxFrameSize = 1893;
inline constexpr std::uint32_t kMaxTunnelFrameSize = 1900;
inline constexpr std::uint8_t kControlPortId = 0;
inline constexpr std::uint8_t kTunnelPortId = 89;

// Largest frame, header included, on a port.
constexpr std::uint32_t maxFrameSize(std::uint8_t portId)
{
    return portId == kTunnelPortId ? kMaxTunnelFrameSize : kMaxFrameSize;
}
// Largest frame payload on a port: 1886, or 1893 on the tunnel port.
constexpr std::uint32_t maxFramePayload(std::uint8_t portId) { return maxFrameSize(portId) - kFrameHeaderSize; }

// Limits on what a peer can make the machine hold for a port: the size of
// one datagram and the number of complete datagrams waiting to be read. A
// link whose port has that many waiting stops reading its channel until the
// port's user has taken them down to kResumeQueuedDatagrams, so that a peer
// sending faster than a user reads is slowed, not dropped.
inline constexpr std::size_t kMaxDatagramSize = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxQueuedDatagrams = 256;
inline constexpr std::size_t kResumeQueuedDatagrams = kMaxQueuedDatagrams / 2;

// Below kMaxDatagramSize a datagram is bounded by the heap budget
// (OSSI::heapCanGive). Datagrams of a few frames are always taken, so that a
// PC can still talk to a machine whose own work fills its heap.
inline constexpr std::size_t kDatagramSizeAlwaysTaken = 64u * 1024u;

// Whether a datagram under assembly, its buffer holding capacity bytes, may
// grow to size bytes. A buffer that has to grow may do so only while the
// heap budget has room for the grown buffer (twice its room, as a growing
// buffer takes) and one copy of the datagram for its user, the reserve kept.
// heapSize 0: no budget is known, only kMaxDatagramSize counts.
bool datagramFits(std::size_t size, std::size_t capacity, std::uint32_t heapSize, std::uint32_t heapUsed);
// The same with the system's heap figures.
bool datagramFitsHeap(std::size_t size, std::size_t capacity);

struct SFrameHeader {
    std::uint8_t portId = 0;
    std::uint8_t reserved = 0;
    std::uint8_t lastFragment = 0;
    std::uint32_t length = 0;

    static SFrameHeader decode(const std::uint8_t* bytes);
    void encode(std::uint8_t* bytes) const;
};

// One datagram waiting for or in transit on a link. The records come from
// the fixed pool "CSpdDatagramm" of 1024 blocks: when it is empty, no
// record is made (see create) and the datagram is dropped with an Error line.
class CSpdDatagramm {
public:
    static constexpr std::uint32_t kPoolSize = 1024;

    // A record from the pool, or null (and an Error line) when the pool has
    // no free block. Delete it as any record.
    static CSpdDatagramm* create(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback);

    CSpdDatagramm(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback);
    ~CSpdDatagramm() = default;
    CSpdDatagramm(const CSpdDatagramm&) = delete;
    CSpdDatagramm& operator=(const CSpdDatagramm&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static std::uint32_t getFreeCount();
    static MMU::CUntypedMemPool& getPool();

    // Cuts the next frame into getFrame(); false when the frame last built
    // was the final one (nothing more to send).
    bool buildNextFrame();
    bool isLastBuilt() const { return mLastBuilt; }

    const std::vector<std::uint8_t>& getFrame() const { return mFrame; }
    const std::string& getPayload() const { return mPayload; }
    std::uint8_t getPortId() const { return mPortId; }
    SPDI::IProtokollCB* getCallback() const { return mCallback; }
    std::uint32_t getOffset() const { return mOffset; }
    // The sender's number of the datagram, in the order handed over.
    std::uint64_t getSequence() const { return mSequence; }
    void setSequence(std::uint64_t sequence) { mSequence = sequence; }

private:
    std::string mPayload;
    std::vector<std::uint8_t> mFrame;
    std::uint8_t mPortId;
    SPDI::IProtokollCB* mCallback;
    std::uint32_t mOffset = 0;
    std::uint64_t mSequence = 0;
    bool mLastBuilt = false;
    bool mStarted = false;
};

} // namespace SPDS
