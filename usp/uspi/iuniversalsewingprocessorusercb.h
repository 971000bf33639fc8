#pragma once

#include "parameters/pari/paramid.h"

namespace USPI {

// The callback the user of a processor implements. These are the operations
// the pattern compiler calls; the operations of the stitch manager and the
// command supplier join them with those parts.
class IUniversalSewingProcessorUserCB {
public:
    virtual ~IUniversalSewingProcessorUserCB() = default;
    virtual void forwardParameterKey(PARI::PARAM_ID key) = 0;
    virtual bool securingStitchesLoaded() = 0;
    virtual bool queryUserOption() = 0;
    virtual void forwardSecondParameterKey(PARI::PARAM_ID key) = 0;
};

} // namespace USPI
