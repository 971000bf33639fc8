#pragma once

#include <atomic>
#include <cstdint>

#include "frame/mmu/crcptr.h"

namespace SYMI {

class IManagerCB;

// Reports that an asynchronous step is finished: the step is done when the
// last reference is released, on the thread that releases it. A failed
// token reports the fatal error at once and never a done.
class CConfirmationToken {
public:
    // Reference count 0; a null owner is a failed assertion.
    explicit CConfirmationToken(IManagerCB* owner);
    CConfirmationToken(const CConfirmationToken&) = delete;
    CConfirmationToken& operator=(const CConfirmationToken&) = delete;

    void addRef();
    // A failed assertion when no reference is left. The last release reports
    // done (unless failed) and deletes the token.
    void release();
    // Marks the token failed and tells the owner at once; releases nothing.
    void fail();

    bool isFailed() const { return mFailed.load(); }
    std::uint32_t getRefCount() const { return mRefCount.load(); }

private:
    ~CConfirmationToken() = default;

    std::atomic<bool> mFailed { false };
    std::atomic<std::uint32_t> mRefCount { 0 };
    IManagerCB* mOwner;
};

// A counted handle of a token: copying adds a reference, destruction
// releases one.
using CConfirmationTokenPtr = MMU::CRcPtr<CConfirmationToken>;

} // namespace SYMI
