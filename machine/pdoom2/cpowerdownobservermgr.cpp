#include "machine/pdoom2/cpowerdownobservermgr.h"

#include "machine/pdoom2/cpowerdownobserver.h"

namespace PDOOM2 {

CPowerDownObserverMGR::CPowerDownObserverMGR() = default;

CPowerDownObserverMGR::~CPowerDownObserverMGR()
{
    doTerminate();
    clearInstance(this);
}

void CPowerDownObserverMGR::doCreateSubSystem() { mObserver = std::make_unique<CPowerDownObserver>(getThread()); }

void CPowerDownObserverMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    const bool initialized = mObserver != nullptr && mObserver->initialize();
    if (!initialized && token)
        token->fail();
}

void CPowerDownObserverMGR::doStart()
{
    if (mObserver != nullptr)
        mObserver->start();
}

void CPowerDownObserverMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    // The step is done when the event that holds the token is handled.
    if (mObserver != nullptr)
        mObserver->deinitialize(token);
}

void CPowerDownObserverMGR::doTerminate() { mObserver.reset(); }

PDOI::IPowerDownObserver* CPowerDownObserverMGR::getPowerDownObserver() { return mObserver.get(); }

} // namespace PDOOM2
