#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "frame/mmu/cuntypedmempool.h"
#include "oxf/OMEvent.h"
#include "trace/tcsi/itracecontroller.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace TCS {

namespace detail {

// The block pool of one event class, made on first use.
class CEventPoolHolder {
public:
    CEventPoolHolder(std::uint32_t count, std::uint32_t blockSize, const char* name)
    {
        mPool.init(count, blockSize, name);
    }
    ~CEventPoolHolder() { mPool.deinit(); }
    MMU::CUntypedMemPool& get() { return mPool; }

private:
    MMU::CUntypedMemPool mPool;
};

} // namespace detail

// An event class that takes its objects from a pool of its own (the heap
// once the pool is exhausted). E names itself (kClassName) and its pool size
// (kPoolSize).
template <class E>
class CPooledEvent : public OMEvent {
public:
    explicit CPooledEvent(OMEventId id) : OMEvent(id) {}

    static MMU::CUntypedMemPool& getPool()
    {
        static detail::CEventPoolHolder holder(E::kPoolSize, static_cast<std::uint32_t>(sizeof(E)), E::kClassName);
        return holder.get();
    }
    // Events taken from the pool and not yet disposed of.
    static std::int32_t getWaitingCount() { return getPool().getUsedCount(); }

    static void* operator new(std::size_t size) { return getPool().allocate(size); }
    static void operator delete(void* block) { getPool().release(block); }
};

class evTCSMonitorSent : public CPooledEvent<evTCSMonitorSent> {
public:
    static constexpr OMEventId kId = 2001;
    static constexpr const char* kClassName = "evTCSMonitorSent";
    static constexpr std::uint32_t kPoolSize = 8;
    evTCSMonitorSent() : CPooledEvent(kId) {}
};

class evTCSConnectionFailed : public CPooledEvent<evTCSConnectionFailed> {
public:
    static constexpr OMEventId kId = 2002;
    static constexpr const char* kClassName = "evTCSConnectionFailed";
    static constexpr std::uint32_t kPoolSize = 32;
    evTCSConnectionFailed() : CPooledEvent(kId) {}
};

class evTCSMonitorReceived : public CPooledEvent<evTCSMonitorReceived> {
public:
    static constexpr OMEventId kId = 2003;
    static constexpr const char* kClassName = "evTCSMonitorReceived";
    static constexpr std::uint32_t kPoolSize = 8;
    evTCSMonitorReceived() : CPooledEvent(kId) {}
};

class evTCSAssertionFailed : public CPooledEvent<evTCSAssertionFailed> {
public:
    static constexpr OMEventId kId = 2004;
    static constexpr const char* kClassName = "evTCSAssertionFailed";
    static constexpr std::uint32_t kPoolSize = 8;
    // file lives as long as the process (an assertion's source name).
    evTCSAssertionFailed(std::uint32_t aThreadId, const char* aFile, std::int32_t aLine)
        : CPooledEvent(kId), threadId(aThreadId), file(aFile), line(aLine)
    {
    }
    std::uint32_t threadId;
    const char* file;
    std::int32_t line;
};

class evTCSDrain : public CPooledEvent<evTCSDrain> {
public:
    static constexpr OMEventId kId = 2005;
    static constexpr const char* kClassName = "evTCSDrain";
    static constexpr std::uint32_t kPoolSize = 60;
    evTCSDrain() : CPooledEvent(kId) {}
};

// One finished log record; the buffer is shared, the writer that filled it
// keeps no access after posting. From the heap.
class evTCSLogData : public OMEvent {
public:
    static constexpr OMEventId kId = 2006;
    explicit evTCSLogData(const MMU::CGenericRCPtr<std::string>& aBuffer) : OMEvent(kId), buffer(aBuffer) {}
    MMU::CGenericRCPtr<std::string> buffer;
};

class evTCSLogSnapshot : public CPooledEvent<evTCSLogSnapshot> {
public:
    static constexpr OMEventId kId = 2007;
    static constexpr const char* kClassName = "evTCSLogSnapshot";
    static constexpr std::uint32_t kPoolSize = 8;
    explicit evTCSLogSnapshot(TCSI::TLogSnapshot* aEntries) : CPooledEvent(kId), entries(aEntries) {}
    TCSI::TLogSnapshot* entries;
};

// One finished line of a trace log file. From the heap.
class evTCSLogToFile : public OMEvent {
public:
    static constexpr OMEventId kId = 2008;
    evTCSLogToFile(std::string aFileName, std::string aLine)
        : OMEvent(kId), fileName(std::move(aFileName)), line(std::move(aLine))
    {
    }
    std::string fileName;
    std::string line;
};

class evTCSInitLogToFileController : public CPooledEvent<evTCSInitLogToFileController> {
public:
    static constexpr OMEventId kId = 2009;
    static constexpr const char* kClassName = "evTCSInitLogToFileController";
    static constexpr std::uint32_t kPoolSize = 8;
    evTCSInitLogToFileController() : CPooledEvent(kId) {}
};

} // namespace TCS
