#pragma once

#include "messaging/msbi/imsg.h"

#include <atomic>
#include <cstdint>

namespace MSBI {

// The counted base of every bus message of this system.
class CMsg : public IMsg {
public:
    CMsg() = default;
    // Asserts when references are left.
    ~CMsg() override;

    void addRef() const override;
    void release() const override;
    std::int32_t getRefCount() const { return mRefCount.load(std::memory_order_acquire); }

private:
    mutable std::atomic<std::int32_t> mRefCount { 0 };
};

} // namespace MSBI
