#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/ioperand.h"

#include <cstdint>

namespace USPI {
class IUniversalSewingProcessorUserCB;
}

namespace USP {

// The stitch manager as the combination suppliers see it.
class IStitchManager {
public:
    virtual ~IStitchManager() = default;
    // Null without a user callback.
    virtual PARI::CParameterPtr getSelectionInfo() = 0;
    // A user callback must be registered.
    virtual USPI::IUniversalSewingProcessorUserCB* getUserCallback() = 0;
    // The user callback, or null without one.
    virtual USPI::IUniversalSewingProcessorUserCB* findUserCallback() = 0;
    virtual RcElementPtr getBasicSecuringCombination() = 0;
    virtual bool loadPatternFromUser(RcElementPtr& combination) = 0;
    // A new connecting pattern (kind 44) from the stored one; null without.
    virtual RcElementPtr createConnectingPattern() = 0;
    virtual bool hasUserCallbackFeature() = 0;
    virtual bool setNewCombination(
        RcElementPtr combination, USPI::IUniversalSewingProcessorUserCB* callback, std::int32_t pattern, bool flag)
        = 0;
    virtual bool selectCombination(RcElementPtr combination, bool flag) = 0;
};

// Offered a combination; the stitch manager drops it.
class ICombinationAvailableCB {
public:
    virtual ~ICombinationAvailableCB() = default;
    virtual void combinationAvailable(RcElementPtr combination) = 0;
};

} // namespace USP
