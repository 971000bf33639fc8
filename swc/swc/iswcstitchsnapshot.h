#pragma once

#include "swc/swc/aswcobject.h"
#include "swc/swci/csewcombinationstitches.h"

#include <cstdint>

namespace SWC {

// What the controller asks of its stitch snapshot.
class ISwcStitchSnapShot : public ASwcObject {
public:
    // Null while none is built.
    virtual SWCI::RcSewCombinationStitchesPtr getSnapShot(bool openRange) = 0;
    virtual void resetElementPointerRepeats() = 0;
    virtual bool buildCurrentSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual void requestCompleteSnapShot() = 0;
    virtual void requestCompleteSnapShot(std::int32_t first, std::int32_t second) = 0;
    virtual void requestPatternSnapShot(std::int32_t pattern) = 0;
    virtual void clearSnapShot() = 0;
    virtual bool sendSnapShot(std::int32_t pattern, double stretchFactor) = 0;
    // Adjusts the processor's current position for the element pointer.
    virtual void adjustElementPointer(
        std::int32_t& pattern, std::int32_t& segment, std::int32_t& action, bool continuing)
        = 0;
};

} // namespace SWC
