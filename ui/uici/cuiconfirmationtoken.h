#pragma once

#include "frame/mmu/crcptr.h"
#include "frame/symi/cconfirmationtoken.h"

#include <atomic>
#include <cstdint>

namespace UICI {

// Told when a UI step is done. Callbacks only post events: they may run on
// any thread that releases the last reference.
class IUIConfirmationCB {
public:
    virtual ~IUIConfirmationCB() = default;
    virtual void onUIConfirmDone() = 0;
    virtual void onUIConfirmFailed() = 0;
};

class CUIConfirmationToken;
using CUIConfirmationTokenPtr = MMU::CRcPtr<CUIConfirmationToken>;

// A UI step is done when the last reference to its token is released: the
// callback is told (unless the token is marked failed), then the system
// token and the parent token are let go, which may complete them in turn.
class CUIConfirmationToken {
public:
    // Made with a count of 0; the handle that takes it holds the first
    // reference.
    CUIConfirmationToken(SYMI::CConfirmationTokenPtr system, IUIConfirmationCB* callback);
    CUIConfirmationToken(CUIConfirmationTokenPtr parent, IUIConfirmationCB* callback);
    CUIConfirmationToken(const CUIConfirmationToken&) = delete;
    CUIConfirmationToken& operator=(const CUIConfirmationToken&) = delete;

    void addRef();
    // A release without a reference left is reported and changes nothing.
    void release();
    void setFailed() { mFailed.store(true); }
    bool isFailed() const { return mFailed.load(); }
    std::uint16_t getRefCount() const { return mRefCount.load(); }

private:
    ~CUIConfirmationToken() = default;

    std::atomic<bool> mFailed { false };
    CUIConfirmationTokenPtr mParent;
    SYMI::CConfirmationTokenPtr mSystem;
    std::atomic<std::uint16_t> mRefCount { 0 };
    IUIConfirmationCB* mCallback;
};

} // namespace UICI
