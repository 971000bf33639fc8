#pragma once

#include "parameters/pari/cparameter.h"
#include "swc/swc/aswcobject.h"

#include <array>
#include <cstdint>

namespace SWC {

// The roles of the logical axes whose ranges the controller publishes.
enum class ESwcAxisRole : std::uint8_t { NeedlePositionX, FabricFeedX, FabricFeedY };

// The eight range values of a logical axis: mm, then steps.
struct CSwcAxisRange {
    float mMinMm = 0.0F;
    float mOriginMm = 0.0F;
    float mZeroMm = 0.0F;
    float mMaxMm = 0.0F;
    std::int32_t mMinSteps = 0;
    std::int32_t mOriginSteps = 0;
    std::int32_t mZeroSteps = 0;
    std::int32_t mMaxSteps = 0;
};

// The twelve extents of the processed combination.
using CSwcMaxDifferenceCoords = std::array<double, 12>;

// The view of the dual-layer sewing worker (with its clock generator and
// coordinate distributor) through which every worker request goes.
class CSwcSewingWorker : public ASwcObject {
public:
    virtual bool readConfiguration() = 0;
    // Starts the clock generator and the coordinate distributor.
    virtual bool startBehavior() = 0;
    // False when no axis plays the role.
    virtual bool getAxisRange(ESwcAxisRole role, CSwcAxisRange& range) = 0;

    virtual bool doForcedFeedStep(bool reset) = 0;
    virtual void doDisableAxisMoves() = 0;
    virtual void doEnableAxisMoves() = 0;
    virtual void doEnterSilentMode() = 0;
    virtual void doExitSilentMode() = 0;
    virtual void doRegisterCB() = 0;
    virtual void doUnregisterCB() = 0;
    virtual void doUpdateCurrentStitch(std::int32_t count, bool immediately) = 0;
    virtual void doUpdatePresserFootPressure(float pressure) = 0;
    virtual void doUpdateThreadTension() = 0;
    virtual void doUpdateUpperFeedY() = 0;
    virtual void doForceProcessTrigger() = 0;
    virtual bool hasFabricFeedX() = 0;
    virtual bool hasNeedleBarClutch() = 0;
    virtual std::int32_t queryCommandSupplier() = 0;
    virtual bool isInTriggerWindow() = 0;
    virtual bool isTieUpRequested() = 0;
    virtual bool doFinishTieUp() = 0;
    virtual void notifyStitchPatternParameter(PARI::CParameterPtr parameter) = 0;
    virtual void updateClutchInvolvement() = 0;
    virtual void requestLMSReset() = 0;
    virtual void refreshClutchInvolvement() = 0;
    // The processor prepares its command list without a start position.
    virtual void notifyImmediatelyBeforeStart(std::int32_t value) = 0;
    virtual bool setClutchInvolvementEnabled(bool enabled) = 0;
    virtual void setClutchRequest(bool request) = 0;
    virtual bool isArgumentAccepted(std::int32_t argument) = 0;
    virtual bool applyThreadTensionStrategies(PARI::CParameterPtr parameter) = 0;
    virtual bool setFullFabricFeedXRange(bool full) = 0;
    virtual void passToCommandSupplier(std::int32_t argument) = 0;
    virtual void setBaseAxisFlag(bool flag) = 0;
    // done is published when the stitches are sewn.
    virtual bool insertSecuringStitches(
        std::int32_t first, PARI::CParameterPtr done, PARI::CParameterPtr request, std::int32_t second)
        = 0;
    virtual void insertTieUpCommand() = 0;
    virtual void releaseTieUpStitches() = 0;
    virtual void resetNeedleBarClutch() = 0;
    virtual void releaseConfiguredTieUpStitches(std::int32_t value) = 0;
    virtual void applyNeedleBarClutch() = 0;
    virtual void setVSRInsertSecuringStitchesIsActive(bool active) = 0;
    virtual void setMyWaitForLMS(bool wait) = 0;
    virtual void setNeedleBarClutchState(bool state) = 0;
    virtual bool selectStitchTypeShifter(PARI::CParameterPtr parameter) = 0;
    virtual bool selectStitchPatternShifter(PARI::CParameterPtr parameter) = 0;
    virtual void requestTieUp() = 0;
    virtual bool prepareCurrentStitchUpdate() = 0;
    virtual void setCommandSupplierFlag(std::int32_t value) = 0;
    virtual void valueFromLMSReceived() = 0;
    virtual void handleRestartSegment(std::int32_t value) = 0;
    // The securing-stitch reset; done is published when it is carried out.
    virtual bool resetSecuringStitches(PARI::CParameterPtr done) = 0;
    virtual void doRestartActuations() = 0;
    virtual void setCombinationMode(bool on) = 0;
    virtual void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& extents, bool force) = 0;
};

} // namespace SWC
