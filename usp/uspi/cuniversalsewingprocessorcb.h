#pragma once

#include "frame/ossi/ossiassert.h"
#include "usp/uspi/iuniversalsewingprocessorusercb.h"

namespace USPI {

// Through this holder every part of a processor reaches the user's
// callback; the callback is not owned.
class CUniversalSewingProcessorCB {
public:
    // Null while none is set.
    IUniversalSewingProcessorUserCB* getItsIUniversalSewingProcessorUserCB() const { return mUserCallback; }
    // A missing callback is a fault of the caller.
    void setItsIUniversalSewingProcessorUserCB(IUniversalSewingProcessorUserCB* callback)
    {
        ZEL_ASSERT(callback != nullptr);
        mUserCallback = callback;
    }
    // Whatever callback is named, the holder is left without one.
    void clearItsIUniversalSewingProcessorUserCB(IUniversalSewingProcessorUserCB*) { mUserCallback = nullptr; }

private:
    IUniversalSewingProcessorUserCB* mUserCallback = nullptr;
};

} // namespace USPI
