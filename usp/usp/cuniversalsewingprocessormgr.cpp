#include "usp/usp/cuniversalsewingprocessormgr.h"

#include "trace/seri/cglobalfactory.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cuniversalsewingprocessor.h"

namespace USP {

namespace {
    // The shared facade; created on the first request, without a lock (the
    // sewing controller asks while it is built, before its thread runs).
    CUniversalSewingProcessor* gShared = nullptr;

    SERI::IComplexType* createSharedPacker()
    {
        return gShared != nullptr ? static_cast<SERI::IComplexType*>(gShared->createElementTreePacker()) : nullptr;
    }
} // namespace

CUniversalSewingProcessorMGR::~CUniversalSewingProcessorMGR() { releaseIUniversalSewingProcessor(); }

void CUniversalSewingProcessorMGR::releaseIUniversalSewingProcessor()
{
    delete gShared;
    gShared = nullptr;
}

USPI::IUniversalSewingProcessor* CUniversalSewingProcessorMGR::getIUniversalSewingProcessor()
{
    if (gShared == nullptr) {
        gShared = new CUniversalSewingProcessor();
        SERI::CGlobalFactory& classes = SERI::CGlobalFactory::getInstance();
        if (!classes.isRegistered("ElementTreePacker"))
            classes.registerCreator("ElementTreePacker", &createSharedPacker);
    }
    return gShared;
}

// A private facade reads stored trees through its own root's packers, never
// through the shared creator.
USPI::IUniversalSewingProcessor* CUniversalSewingProcessorMGR::createIUniversalSewingProcessor()
{
    return new CUniversalSewingProcessor();
}

} // namespace USP
