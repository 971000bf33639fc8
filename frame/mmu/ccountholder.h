#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace MMU {

class CUntypedMemPool;

// The shared part of a CGenericRCPtr: the counted object (null for an empty
// pointer) and its reference count. Holders come from the pool
// "CCountHolder" (5000 blocks), made on first use.
class CCountHolder {
public:
    static constexpr std::uint32_t kPoolCount = 5000;

    explicit CCountHolder(void* object)
        : mObject(object)
    {
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    static CUntypedMemPool& getPool();

    void addRef();
    // True when the caller dropped the last reference (always for an empty
    // holder, whose count must be 0).
    bool release();

    void* getObject() const { return mObject; }
    std::int32_t getCount() const { return mCount.load(std::memory_order_relaxed); }

private:
    void* mObject;
    std::atomic<std::int32_t> mCount { 0 };
};

} // namespace MMU
