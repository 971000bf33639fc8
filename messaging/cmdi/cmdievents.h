#pragma once

// The framework events of the command framework. Each class takes its blocks
// from a pool of its own, set up by the module's static initialisation.

#include "frame/mmu/cuntypedmempool.h"
#include "oxf/OMEvent.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace CMDI {

namespace detail {

// The pool of one event class, named after it.
template <class E>
class CEventPool {
public:
    static MMU::CUntypedMemPool& get()
    {
        static CEventPool holder;
        return holder.mPool;
    }

private:
    CEventPool() { mPool.init(E::kPoolSize, static_cast<std::uint32_t>(sizeof(E)), E::kClassName); }
    ~CEventPool() { mPool.deinit(); }
    MMU::CUntypedMemPool mPool;
};

} // namespace detail

// An event class with its id, its name and its pool.
template <class E, OMEventId Id, std::uint16_t PoolSize>
class CPooledEvent : public OMEvent {
public:
    static constexpr OMEventId kId = Id;
    static constexpr std::uint16_t kPoolSize = PoolSize;

    CPooledEvent() : OMEvent(Id) {}

    static void* operator new(std::size_t size) { return getPool().allocate(size); }
    static void operator delete(void* block) { getPool().release(block); }
    static MMU::CUntypedMemPool& getPool() { return detail::CEventPool<E>::get(); }
};

// Runs the command's work on its session's thread.
class evCMDIDoExecute : public CPooledEvent<evCMDIDoExecute, 7201, 128> {
public:
    static constexpr const char* kClassName = "evCMDIDoExecute";
};

// A report to a callback's notifier. One event per report, so that reports
// of commands running side by side never share an event.
class evCMDINotifySuccessful : public CPooledEvent<evCMDINotifySuccessful, 7202, 128> {
public:
    static constexpr const char* kClassName = "evCMDINotifySuccessful";
};

class evCMDINotifyFailed : public CPooledEvent<evCMDINotifyFailed, 7203, 128> {
public:
    static constexpr const char* kClassName = "evCMDINotifyFailed";
};

// Arms the command's timeout.
class evCMDIWaitForTimeout : public CPooledEvent<evCMDIWaitForTimeout, 7204, 64> {
public:
    static constexpr const char* kClassName = "evCMDIWaitForTimeout";
    explicit evCMDIWaitForTimeout(std::int32_t milliseconds) : mMilliseconds(milliseconds) {}
    std::int32_t getMilliseconds() const { return mMilliseconds; }

private:
    std::int32_t mMilliseconds;
};

// Stops the command's timeout.
class evCMDICancelTimeout : public CPooledEvent<evCMDICancelTimeout, 7205, 64> {
public:
    static constexpr const char* kClassName = "evCMDICancelTimeout";
};

// Ends a script executer.
class evCMDITerminate : public CPooledEvent<evCMDITerminate, 7206, 64> {
public:
    static constexpr const char* kClassName = "evCMDITerminate";
};

// Sets a variable of a script executer's session from outside.
class evCMDISetSessionVariable : public CPooledEvent<evCMDISetSessionVariable, 7207, 16> {
public:
    static constexpr const char* kClassName = "evCMDISetSessionVariable";
    evCMDISetSessionVariable(std::string name, double value) : mName(std::move(name)), mValue(value) {}
    const std::string& getName() const { return mName; }
    double getValue() const { return mValue; }

private:
    std::string mName;
    double mValue;
};

// Wakes a lock item.
class evCMDILock : public CPooledEvent<evCMDILock, 7208, 8> {
public:
    static constexpr const char* kClassName = "evCMDILock";
};

} // namespace CMDI
