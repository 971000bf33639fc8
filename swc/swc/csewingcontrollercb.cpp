#include "swc/swc/csewingcontrollercb.h"

#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/isewingcontroller.h"
// The callback hands element trees back by counted reference.
#include "usp/usp/aelement.h"

namespace SWC {

// The key notices of the compiler's parameter notifier carry nothing the
// controller acts on.
void CSewingControllerCB::forwardParameterKey(PARI::PARAM_ID) {}

void CSewingControllerCB::combinationRemoved() { mController.doDisableStart(); }

void CSewingControllerCB::combinationInitialized() { mController.doEnableStart(); }

// The compiler's two questions: the first is answered by the element-tree
// processor's switch, the second (whether sideways motion is generated) by the
// fabric feed X that sews it.
bool CSewingControllerCB::securingStitchesLoaded() { return isElementTreeProcessorEnabled(); }

bool CSewingControllerCB::queryUserOption() { return mController.hasFabricFeedX(); }

bool CSewingControllerCB::initCombination() { return mController.initCombination(0); }

// The tie-up sequence's end, the start of back stepping and the return to
// regular sewing; only the first has an answer.
std::int32_t CSewingControllerCB::queryForGeneratorFirst() { return mController.doFinishTieUp() ? 1 : 0; }

std::int32_t CSewingControllerCB::queryForGeneratorSecond()
{
    mController.updateClutchInvolvement();
    return 0;
}

std::int32_t CSewingControllerCB::queryForGeneratorThird()
{
    mController.refreshClutchInvolvement();
    return 0;
}

void CSewingControllerCB::prepareForNewCombination() { mController.prepareForNewCombination(); }

void CSewingControllerCB::aboutToEditCombination() { mController.notifyStitchManagerEdit(); }

void CSewingControllerCB::forwardSecondParameterKey(PARI::PARAM_ID) {}

void CSewingControllerCB::combinationChanged() { mController.resetStitchSnapShot(); }

void CSewingControllerCB::patternModified(std::int32_t pattern) { mController.restartStitchSnapShot(pattern); }

void CSewingControllerCB::combinationChangeFailed() { mController.completeStitchSnapShot(); }

void CSewingControllerCB::combinationReprocessed() { mController.restartCombination(0); }

std::int32_t CSewingControllerCB::passPairFromGenerator(PARI::PARAM_ID id, bool value)
{
    mController.sendChangeParameter(id, value ? 1.0 : 0.0);
    return 0;
}

void CSewingControllerCB::notifyParameter(PARI::CParameterPtr parameter)
{
    if (parameter)
        mController.addChangedParameter(std::move(parameter));
}

void CSewingControllerCB::updateView(std::int32_t first, const PARI::CParameter*, double scale)
{
    mController.sendStitchSnapShotData(first, scale);
}

void CSewingControllerCB::combinationProcessed() { mController.resetCombinationStarter(); }

void CSewingControllerCB::combinationSelected(bool selected) { mController.setMaxDifferenceCoordsRecalculation(selected); }

void CSewingControllerCB::exportSaved(bool) {}

void CSewingControllerCB::selectionChanged() { mController.doForceNotification(); }

PARI::CParameterPtr CSewingControllerCB::getSelectionInfo() { return {}; }

bool CSewingControllerCB::hasFeature() { return mController.hasNeedleBarClutch(); }

CSewingControllerCB::RcElementPtr CSewingControllerCB::deliverPatternCombination() { return {}; }

void CSewingControllerCB::selectPattern(std::int32_t) {}

SWCI::CSewCombinationStitches* CSewingControllerCB::getStitchSnapShot(bool openRange)
{
    // The snapshot keeps its own reference while the caller reads.
    return mController.getStitchSnapShot(openRange).get();
}

bool CSewingControllerCB::isElementTreeProcessorEnabled()
{
    const CSwcConfiguration* configuration = mController.getItsCSwcConfiguration();
    return configuration != nullptr && configuration->MyEnableElementTreeProcessor();
}

void CSewingControllerCB::doDisableParameterQueue() { mController.doDisableParameterQueue(); }

void CSewingControllerCB::doEnableParameterQueue() { mController.doEnableParameterQueue(); }

} // namespace SWC
