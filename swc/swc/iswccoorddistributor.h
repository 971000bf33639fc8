#pragma once

#include "parameters/pari/cparameter.h"
#include "swc/swc/cswcsewingworker.h"
#include "usp/uspi/iuspduallayeredcommand.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace SWC {

class CSwcAxisServer;
class ISewingController;

// The coordinate distributor as the clock generator, the command getters and
// the sewing worker reach it: it takes each stitch command through its
// command getter, corrects it and sends its layers to the logical axes. The
// relative beat sends the absolute layer of the next command, the absolute
// beat the relative layer of the current one. Every operation runs on the
// sewing controller's thread; counted commands are passed by reference.
class ISwcCoordDistributor {
public:
    using RcCommand = USPI::RcUspDualLayeredCommandPtr;

    virtual ~ISwcCoordDistributor() = default;

    // Sets or clears the clutch state and balances the fabric feeds.
    virtual void fitBalanceAndEngageClutch(RcCommand& command) = 0;
    virtual void fitBalanceAndReleaseClutch(RcCommand& command) = 0;
    // Both layers and the clutch of the command at once (only with a current
    // pattern).
    virtual void processCommandAtOnce(RcCommand& command) = 0;
    virtual void resumeTieUpStitches() = 0;
    // The command's position X within the allowed needle-bar ranges.
    virtual bool adjustCommandToAllowedRange(RcCommand& command, bool adjust) = 0;
    // Whether value (mm) lies in an allowed range; with adjust it is moved
    // into the nearest one, changed telling whether it moved.
    virtual bool checkAllowedNeedleBarRange(double& value, bool adjust, bool& changed) = 0;
    // The held commands the getters keep their history in (new references;
    // empty for none).
    virtual RcCommand getHeldCommandA() = 0;
    virtual RcCommand getHeldCommandB() = 0;
    virtual RcCommand getHeldCommandC() = 0;
    virtual RcCommand getHeldCommandD() = 0;
    virtual RcCommand getHeldCommandE() = 0;
    virtual bool isInTriggerWindow() = 0;
    virtual bool doFinishTieUp() = 0;
    virtual void handleAbsoluteCoords(RcCommand& command) = 0;
    virtual void handleRelativeCoords(RcCommand& command) = 0;
    // The two beats of the clock generator.
    virtual void toNotifyEnterAbsoluteCoordsWindow() = 0;
    virtual void toNotifyEnterRelativeCoordsWindow() = 0;
    // Queued, at most one pending; id: the parameter whose change makes the
    // update necessary, -1 for none.
    virtual void updateCurrentStitch(std::int32_t parameterId) = 0;
    virtual void releaseConfiguredTieUpStitches(std::int32_t unused) = 0;
    virtual void setInTriggerWindow(bool inWindow) = 0;
    // Each stores a copy (the command's clone).
    virtual void setHeldCommandA(const RcCommand& command) = 0;
    virtual void setHeldCommandB(const RcCommand& command) = 0;
    virtual void setHeldCommandC(const RcCommand& command) = 0;

    // The sewing worker's requests.
    virtual bool startBehavior() = 0;
    // Prepares the table strategies and picks the command getter.
    virtual bool doReadConfiguration() = 0;
    virtual void toEnterSilentMode() = 0;
    virtual void toExitSilentMode() = 0;
    virtual void toSWCStartCurrentCombination() = 0;
    virtual void updateCurrentStitchImmediately(std::int32_t parameterId) = 0;
    virtual bool doForcedFeedStep(bool reset) = 0;
    virtual void notifyImmediatelyBeforeStart() = 0;
    virtual void doDisableAxisMoves() = 0;
    virtual void doEnableAxisMoves() = 0;
    virtual void updatePresserFootPressure(float pressure) = 0;
    virtual void updateThreadTension() = 0;
    virtual void updateUpperFeedY() = 0;
    virtual void restartSegment(std::int32_t position) = 0;
    virtual std::int32_t queryCommandSupplier() = 0;
    virtual bool isTieUpRequested() = 0;
    virtual void setCombinationMode(bool on) = 0;
    virtual void notifyStitchPatternParameter(PARI::CParameterPtr parameter) = 0;
    virtual void updateClutchInvolvement() = 0;
    virtual void requestLMSReset() = 0;
    virtual void refreshClutchInvolvement() = 0;
    virtual bool setClutchInvolvementEnabled(bool enabled) = 0;
    virtual void setClutchRequest(bool request) = 0;
    virtual bool applyThreadTensionStrategies(PARI::CParameterPtr parameter) = 0;
    virtual bool setFullFabricFeedXRange(bool full) = 0;
    virtual void passToCommandSupplier(std::int32_t argument) = 0;
    virtual void setBaseAxisFlag(bool flag) = 0;
    virtual void releaseTieUpStitches() = 0;
    // done is published when the stitches are sewn.
    virtual bool insertSecuringStitches(
        std::int32_t first, PARI::CParameterPtr done, PARI::CParameterPtr request, std::int32_t second)
        = 0;
    virtual void insertSecuringStitchAtNeedle(std::int32_t argument) = 0;
    virtual void resetNeedleBarClutch() = 0;
    virtual void insertTieUpCommand() = 0;
    virtual void applyNeedleBarClutch() = 0;
    virtual void setVSRInsertSecuringStitchesIsActive(bool active) = 0;
    virtual void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& extents, bool force) = 0;
    virtual void setNeedleBarClutchState(bool state) = 0;
    virtual bool selectStitchTypeShifter(PARI::CParameterPtr parameter) = 0;
    virtual bool selectStitchPatternShifter(PARI::CParameterPtr parameter) = 0;
    virtual void requestTieUp() = 0;
    virtual bool prepareCurrentStitchUpdate() = 0;
    virtual void setCommandSupplierFlag(std::int32_t value) = 0;
};

// The distributor of the dual-layer sewing worker, its chart on the thread
// (not started), its axes those of the server (null: none).
std::unique_ptr<ISwcCoordDistributor> createCoordDistributor(
    ISewingController& controller, OMThread* thread, CSwcAxisServer* axes);

} // namespace SWC
