#include "machine/vfm/cstateobserverentry.h"

namespace VFM {

void CStateObserverEntry::onStateEntered(std::uint16_t functionCode)
{
    if (!mActive && mObserver != nullptr)
        mObserver->onStateEntered(functionCode);
    mActive = true;
}

void CStateObserverEntry::onStateExited(std::uint16_t functionCode)
{
    if (mActive && mObserver != nullptr)
        mObserver->onStateExited(functionCode);
    mActive = false;
}

} // namespace VFM
