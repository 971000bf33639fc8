#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/ioperand.h"

#include <cstdint>

namespace PARI {
class IParameterSet;
}

namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
}

namespace USP {

// The stitch manager as the facade reaches it: the combination the machine
// sews, how it is loaded and made active, and the securing and tie-up data.
class IUspStitchManager {
public:
    using TReader = SDDI::CDeviceCatalogReader;

    virtual ~IUspStitchManager() = default;
    virtual void applyParameterChange(PARI::CParameterPtr parameter) = 0;
    virtual bool applyElongationAndDensity(RcElementPtr& combination, std::int32_t pattern, bool flag) = 0;
    virtual void clearParameterLayer(std::int32_t pattern, std::int32_t segment) = 0;
    virtual void clearUserSettings(std::int32_t index, RcElementPtr element) = 0;
    virtual void deselectCombination(std::int32_t arg) = 0;
    virtual bool generateSidewayMotion() = 0;
    virtual void enterCombinationMode() = 0;
    virtual void enterSingleMode() = 0;
    virtual std::uint16_t getCombinationObjectId() = 0;
    virtual bool isCombinationEmpty() = 0;
    virtual bool loadAndInsertPattern(TReader* aCombinationReader, std::int32_t aPatternIdx) = 0;
    virtual bool loadPatternIntoCombination(TReader* reader, std::int32_t pattern) = 0;
    virtual bool loadNewCombination(TReader* reader) = 0;
    virtual bool compileSecuringData() = 0;
    virtual bool overrideSecuringStitchDataForFunctionChain() = 0;
    virtual bool overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set) = 0;
    virtual bool compileTieUpData() = 0;
    virtual bool reprocessSupplierCombination() = 0;
    virtual bool reselectCurrentCombination() = 0;
    virtual bool removePattern(std::int32_t pattern) = 0;
    virtual void resetUserSettings(std::int32_t scope) = 0;
    virtual void setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual bool saveCombination(SDDI::CDeviceCatalogWriter* destination) = 0;
    virtual bool saveCombinationAsExp(bool aUseDedicatedName) = 0;
    virtual void stitchManagerNoOperation() = 0;
    virtual bool saveSettings(std::int32_t arg) = 0;
    virtual bool saveTemporarySettings() = 0;
};

} // namespace USP
