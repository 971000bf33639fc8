#pragma once

#include "parameters/pari/creadparamset.h"
#include "parameters/pari/paramid.h"

#include <cstdint>

namespace PARI {
class CParameter;
}

namespace USP {

// How the element tree reports parameter changes to the processor. A
// position of -1 everywhere means the whole tree (or no position). The
// parameter is the caller's; the processor takes what it keeps.
class IParameterNotifier {
public:
    virtual ~IParameterNotifier() = default;
    // Hands a parameter key on to the processor's user callback.
    virtual void forwardParameterKey(PARI::PARAM_ID key) = 0;
    // The iterator's current position; whether it answered.
    virtual bool getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) = 0;
    virtual void forwardSecondParameterKey(PARI::PARAM_ID key) = 0;
    // The parameter's dynamic range for the control links of its id.
    virtual bool setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
        std::int32_t segment, std::int32_t action, bool force)
        = 0;
    // The parameter's value for the control link of its id, in the layer.
    virtual bool setControlLinkValue(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
        std::int32_t segment, std::int32_t action, std::int32_t layer, bool force)
        = 0;
    // State outputs exist for the whole tree only: a position is a fault.
    virtual bool setStateOutputRange(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
        std::int32_t segment, std::int32_t action)
        = 0;
    virtual bool setStateOutputValue(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
        std::int32_t segment, std::int32_t action)
        = 0;
    // Announces a changed state output by its id.
    virtual void notifyStateOutputValue(PARI::PARAM_ID key) = 0;

    // The parameters the elements of this processor's tree have made control
    // inputs since the set was last withdrawn: one set per processor, so that
    // trees on other threads never share it.
    PARI::CReadParamSet& getNewControlInputs() { return mNewControlInputs; }
    // The parameters of the set have become control inputs of the tree, or
    // are no longer; a processor that keeps no account of them ignores both.
    virtual void publishControlInputs(const PARI::IParameterSet& set) { (void)set; }
    virtual void withdrawControlInputs(const PARI::IParameterSet& set) { (void)set; }

private:
    PARI::CReadParamSet mNewControlInputs;
};

} // namespace USP
