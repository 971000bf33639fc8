#pragma once

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"

#include <cstdint>

namespace SWCI {
class CSewCombinationStitches;
}

namespace USP {
class AElement;
}

namespace USPI {

// The callback the user of a processor implements: the processor's parts
// tell it what happens to the combination and ask it what the sewing side
// knows. The processor never calls it while none is registered.
class IUniversalSewingProcessorUserCB {
public:
    using RcElementPtr = MMU::CRcPtr<USP::AElement>;

    virtual ~IUniversalSewingProcessorUserCB() = default;
    virtual void forwardParameterKey(PARI::PARAM_ID key) = 0;
    virtual void combinationRemoved() = 0;
    virtual void combinationInitialized() = 0;
    virtual bool securingStitchesLoaded() = 0;
    virtual bool queryUserOption() = 0;
    // Whether the activation of a combination goes on.
    virtual bool initCombination() = 0;
    // The command generators' questions; the answers are theirs.
    virtual std::int32_t queryForGeneratorFirst() = 0;
    virtual std::int32_t queryForGeneratorSecond() = 0;
    virtual std::int32_t queryForGeneratorThird() = 0;
    virtual void prepareForNewCombination() = 0;
    virtual void aboutToEditCombination() = 0;
    virtual void forwardSecondParameterKey(PARI::PARAM_ID key) = 0;
    virtual void combinationChanged() = 0;
    virtual void patternModified(std::int32_t pattern) = 0;
    virtual void combinationChangeFailed() = 0;
    virtual void combinationReprocessed() = 0;
    virtual std::int32_t passPairFromGenerator(PARI::PARAM_ID id, bool value) = 0;
    // The callee takes the parameter.
    virtual void notifyParameter(PARI::CParameterPtr parameter) = 0;
    virtual void updateView(std::int32_t first, const PARI::CParameter* second, double scale) = 0;
    virtual void combinationProcessed() = 0;
    virtual void combinationSelected(bool selected) = 0;
    // The stitch manager's further questions and news.
    virtual void exportSaved(bool ok) = 0;
    virtual void selectionChanged() = 0;
    // What the sewing side's selection says; null when it has nothing.
    virtual PARI::CParameterPtr getSelectionInfo() = 0;
    virtual bool hasFeature() = 0;
    // Delivers the combination of a pattern the user chose.
    virtual RcElementPtr deliverPatternCombination() = 0;
    virtual void selectPattern(std::int32_t pattern) = 0;
    // The stitch list of the combination that the sewing side's snapshot
    // holds, for the stitch file; null while it has built none. The list
    // stays the callee's; the caller reads it within the call.
    virtual SWCI::CSewCombinationStitches* getStitchSnapShot(bool /*openRange*/) { return nullptr; }
};

} // namespace USPI
