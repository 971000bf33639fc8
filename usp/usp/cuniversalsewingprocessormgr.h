#pragma once

#include "usp/uspi/iuniversalsewingprocessormgr.h"

namespace USP {

class CUniversalSewingProcessor;

// The process-wide processor manager: the shared facade and private ones.
// Neither a thread owner nor a subsystem.
class CUniversalSewingProcessorMGR : public USPI::IUniversalSewingProcessorMGR {
public:
    CUniversalSewingProcessorMGR() = default;
    // Deletes the shared facade if one was made.
    ~CUniversalSewingProcessorMGR() override;
    CUniversalSewingProcessorMGR(const CUniversalSewingProcessorMGR&) = delete;
    CUniversalSewingProcessorMGR& operator=(const CUniversalSewingProcessorMGR&) = delete;

    // The first call also registers the "ElementTreePacker" creator, bound
    // to the shared facade's root.
    USPI::IUniversalSewingProcessor* getIUniversalSewingProcessor() override;
    USPI::IUniversalSewingProcessor* createIUniversalSewingProcessor() override;
    void releaseIUniversalSewingProcessor() override;
};

} // namespace USP
