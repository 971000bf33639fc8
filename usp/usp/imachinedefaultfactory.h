#pragma once

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/paramid.h"

namespace PARI {
class IParameterSet;
}

namespace USP {

class CMachineControlLink;

using RcMachineControlLinkPtr = MMU::CRcPtr<CMachineControlLink>;

// The machine control links the pattern compiler reads as control inputs
// and reports as state outputs, each bound to a parameter with a Default
// and a range.
class IMachineDefaultFactory {
public:
    virtual ~IMachineDefaultFactory() = default;
    // Clear the set, then add every id that has a link.
    virtual void getControlInputIds(PARI::CParamIdKeySet& ids) const = 0;
    virtual void getStateOutputIds(PARI::CParamIdKeySet& ids) const = 0;
    // A new reference to the link of the id, or an empty pointer.
    virtual RcMachineControlLinkPtr getControlInputLink(PARI::PARAM_ID id) const = 0;
    virtual RcMachineControlLinkPtr getStateOutputLink(PARI::PARAM_ID id) const = 0;
    // Links to clones of the given sets' parameters in place of the present
    // ones; the sets are not changed.
    virtual void setDefaultLinks(const PARI::IParameterSet& controlInputs, const PARI::IParameterSet& stateOutputs) = 0;
    // The built-in links again.
    virtual void restoreDefaultLinks() = 0;
};

} // namespace USP
