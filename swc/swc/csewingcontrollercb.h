#pragma once

#include "usp/uspi/iuniversalsewingprocessorusercb.h"

namespace SWC {

class ISewingController;

// The processor's user callback: each notice or question of the processor
// goes to the controller operation that answers it.
class CSewingControllerCB : public USPI::IUniversalSewingProcessorUserCB {
public:
    explicit CSewingControllerCB(ISewingController& controller)
        : mController(controller)
    {
    }

    void forwardParameterKey(PARI::PARAM_ID key) override;
    void combinationRemoved() override;
    void combinationInitialized() override;
    // Whether the element-tree processor is enabled.
    bool securingStitchesLoaded() override;
    // Whether the machine has a fabric feed X.
    bool queryUserOption() override;
    bool initCombination() override;
    std::int32_t queryForGeneratorFirst() override;
    std::int32_t queryForGeneratorSecond() override;
    std::int32_t queryForGeneratorThird() override;
    void prepareForNewCombination() override;
    void aboutToEditCombination() override;
    void forwardSecondParameterKey(PARI::PARAM_ID key) override;
    void combinationChanged() override;
    void patternModified(std::int32_t pattern) override;
    void combinationChangeFailed() override;
    void combinationReprocessed() override;
    std::int32_t passPairFromGenerator(PARI::PARAM_ID id, bool value) override;
    void notifyParameter(PARI::CParameterPtr parameter) override;
    void updateView(std::int32_t first, const PARI::CParameter* second, double scale) override;
    void combinationProcessed() override;
    void combinationSelected(bool selected) override;
    void exportSaved(bool ok) override;
    void selectionChanged() override;
    PARI::CParameterPtr getSelectionInfo() override;
    bool hasFeature() override;
    RcElementPtr deliverPatternCombination() override;
    void selectPattern(std::int32_t pattern) override;
    // The list the controller's stitch snapshot holds.
    SWCI::CSewCombinationStitches* getStitchSnapShot(bool openRange) override;

    // The configuration's EnableElementTreeProcessor; false without one.
    bool isElementTreeProcessorEnabled();
    void doDisableParameterQueue();
    void doEnableParameterQueue();

private:
    ISewingController& mController;
};

} // namespace SWC
