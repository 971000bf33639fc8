#include "usp/usp/cuniversalsewingprocessormgr.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "trace/seri/cglobalfactory.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cuniversalsewingprocessor.h"

namespace USP {

namespace {
    // The shared facade; created on the first request (the sewing controller
    // asks while it is built, before its thread runs).
    CUniversalSewingProcessor* gShared = nullptr;

    // The facade goes while other threads may still make packers by name
    // (a combination message read from outside). Never destroyed.
    BTI::CMutex& sharedLock()
    {
        static BTI::CMutex* const lock = new BTI::CMutex();
        return *lock;
    }

    SERI::IComplexType* createSharedPacker()
    {
        BTI::CScopedLock guard(sharedLock());
        return gShared != nullptr ? static_cast<SERI::IComplexType*>(gShared->createElementTreePacker()) : nullptr;
    }
} // namespace

CUniversalSewingProcessorMGR::~CUniversalSewingProcessorMGR() { releaseIUniversalSewingProcessor(); }

void CUniversalSewingProcessorMGR::releaseIUniversalSewingProcessor()
{
    // Deleted outside the lock: the facade's receivers take their threads'
    // locks as they go, and a thread's event may be asking for the facade.
    CUniversalSewingProcessor* gone = nullptr;
    {
        BTI::CScopedLock guard(sharedLock());
        gone = gShared;
        gShared = nullptr;
    }
    delete gone;
}

USPI::IUniversalSewingProcessor* CUniversalSewingProcessorMGR::getIUniversalSewingProcessor()
{
    {
        BTI::CScopedLock guard(sharedLock());
        if (gShared != nullptr)
            return gShared;
    }
    // Made outside the lock, for the same reason; a facade made meanwhile by
    // another thread wins and this one goes again.
    auto* made = new CUniversalSewingProcessor();
    CUniversalSewingProcessor* spare = nullptr;
    USPI::IUniversalSewingProcessor* shared = nullptr;
    {
        BTI::CScopedLock guard(sharedLock());
        if (gShared == nullptr)
            gShared = made;
        else
            spare = made;
        shared = gShared;
        // The factory calls its creators outside its own lock.
        SERI::CGlobalFactory& classes = SERI::CGlobalFactory::getInstance();
        if (!classes.isRegistered("ElementTreePacker"))
            classes.registerCreator("ElementTreePacker", &createSharedPacker);
    }
    delete spare;
    return shared;
}

// A private facade reads stored trees through its own root's packers, never
// through the shared creator.
USPI::IUniversalSewingProcessor* CUniversalSewingProcessorMGR::createIUniversalSewingProcessor()
{
    return new CUniversalSewingProcessor();
}

} // namespace USP
