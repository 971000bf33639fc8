#pragma once

#include "swc/swc/iswcstitchmanager.h"
#include "trace/tcsi/cobservablereactive.h"

#include <cstdint>
#include <string>

namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
}

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

class CSwcCombinationStarter;
class ISewingController;

// The editing and sewing state of the active combination, and the only road
// by which the sewing controller changes the combination in the processor.
// Leaving editing for sewing restarts at the edited position; the start of
// sewing is confirmed to the main drive from here. SWC thread only.
class CStitchManager : public TCSI::CObservableReactive, public ISwcStitchManager {
public:
    using TReader = SDDI::CDeviceCatalogReader;

    explicit CStitchManager(OMThread* thread);
    ~CStitchManager() override;

    // Traces a warning and answers false when the chart does not start.
    bool startBehavior() override;

    void setItsISewingController(ISewingController* controller) { mController = controller; }
    ISewingController* getItsISewingController() const { return mController; }

    bool isEditing() const override { return mEditing; }
    bool isDeselected() const override { return mDeselected; }
    // 0 sewing, 1 editing with a selection, 2 editing without one.
    std::int32_t getState() const override;

    // Posting operations.
    void enterEditing() override;
    void invalidateSelection();
    void validateSelection();
    // Not forced: nothing while the main drive runs.
    void requestPostProcessing(bool forced) override;
    void releaseTieUpStitches();
    // At once, inside the call.
    void quitEditing() override;
    // The confirmation goes back to the main drive unchanged.
    void startSewing(std::int32_t confirmation) override;

    // Combination operations.
    bool loadNewCombination(TReader* reader, ISewingController* controller);
    void loadAndInsertPattern(TReader* reader, std::int32_t patternIndex, ISewingController* controller);
    void loadCombinationAndReplacePattern(TReader* reader, std::int32_t patternIndex, ISewingController* controller);
    void removePatternFromCombination(std::int32_t patternIndex, ISewingController* controller);
    void rewindToStart();
    // The processor writes the active combination into the destination, which
    // the caller holds for the call.
    void saveCombination(SDDI::CDeviceCatalogWriter* destination);
    void saveStitchSettings();
    void saveCombinationAsExp(bool useDedicatedName);
    // Layer 1 user, 2 temporary.
    void resetStitchSettings(std::int32_t layer, std::int32_t argument);
    bool selectPattern(std::int32_t& patternNumber);
    bool queryPatternSelected(std::int32_t& pattern) override { return selectPattern(pattern); }
    void generateDedicatedExport() override { saveCombinationAsExp(true); }
    void reapplyCombinationMode() override;
    bool getCombinationTitle(std::string& title);
    void notifyEmbroideryModeLeft();
    bool isSelectionToBeInvalidated();

    virtual void setCurrentElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action);

private:
    struct Chart;

    USPI::IUniversalSewingProcessor* processor() const;
    CSwcCombinationStarter* starter() const;
    bool useEventsForStart() const;
    // The forced feed step of the controller, to release tie-up stitches after.
    bool takeForcedFeedStep(ISewingController* controller);
    void restartAfterSelectedEditing();
    void restartAfterDeselectedEditing();
    void confirmStart(std::int32_t confirmation);
    void postReadyToConfirm(std::int32_t confirmation);
    void runPostProcessing();

    bool mDeselected = false;
    bool mEditing = false;
    ISewingController* mController = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
