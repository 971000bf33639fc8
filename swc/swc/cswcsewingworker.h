#pragma once

#include "parameters/pari/cparameter.h"
#include "swc/swc/aswcobject.h"

#include <array>
#include <cstdint>
#include <string>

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

// The strategy through which the controller drives the stitch loop. The
// base answers every operation: the ones a worker must provide trace
// "base class does nothing" as an Error line and report the fault (no
// message, script or stored data reaches them; only a worker that lacks one
// would); the others do nothing and answer false; the abstract ones have no
// body.
class CSwcSewingWorker : public ASwcObject {
public:
    virtual bool doReadConfiguration();
    // Starts the clock generator and the coordinate distributor.
    virtual bool doStartBehavior();
    // The eight range values of the axis in the role; false, with the
    // values as they were, when no axis plays it.
    virtual bool getRangeOfFabricFeedX(CSwcAxisRange& range);
    virtual bool getRangeOfFabricFeedY(CSwcAxisRange& range);
    virtual bool getRangeOfNeedlePositionX(CSwcAxisRange& range);

    virtual bool doForcedFeedStep(bool reset);
    virtual void doDisableAxisMoves() {}
    virtual void doEnableAxisMoves() {}
    virtual void doEnterSilentMode();
    virtual void doExitSilentMode();
    virtual void doRegisterCB();
    virtual void doUnregisterCB();
    // parameterId: the parameter whose change makes the update necessary, -1
    // for none.
    virtual void doUpdateCurrentStitch(std::int32_t parameterId, bool immediately);
    virtual void doUpdatePresserFootPressure(float pressure);
    virtual void doUpdateThreadTension();
    virtual void doUpdateUpperFeedY();
    virtual void doForceProcessTrigger();
    virtual bool doPrepareSewingMode();
    virtual bool doPrepareVSRSewingMode();
    virtual bool doPrepareVSRFreeHandSewingMode();
    virtual bool hasFabricFeedX();
    virtual bool hasNeedleBarClutch();
    virtual std::int32_t queryCommandSupplier() { return 0; }
    virtual bool isInTriggerWindow() { return false; }
    virtual bool isTieUpRequested() { return false; }
    virtual bool doFinishTieUp() = 0;
    virtual void notifyStitchPatternParameter(PARI::CParameterPtr) {}
    virtual void updateClutchInvolvement() = 0;
    virtual void requestLMSReset() = 0;
    virtual void refreshClutchInvolvement() = 0;
    // The processor prepares its command list without a start position.
    virtual void notifyImmediatelyBeforeStart(std::int32_t) {}
    virtual bool setClutchInvolvementEnabled(bool) { return false; }
    virtual void setClutchRequest(bool) {}
    virtual bool isArgumentAccepted(const std::string&) { return false; }
    virtual bool notifyProcessorPosition(std::int32_t) { return false; }
    virtual bool applyThreadTensionStrategies(PARI::CParameterPtr) { return false; }
    virtual bool setFullFabricFeedXRange(bool) { return false; }
    virtual void passToCommandSupplier(std::int32_t) {}
    virtual void setBaseAxisFlag(bool flag) = 0;
    // done is published when the stitches are sewn.
    virtual bool insertSecuringStitches(std::int32_t, PARI::CParameterPtr, PARI::CParameterPtr, std::int32_t)
    {
        return false;
    }
    virtual void insertSecuringStitchAtNeedle(std::int32_t) {}
    virtual void insertTieUpCommand() {}
    virtual void releaseTieUpStitches() {}
    virtual void resetNeedleBarClutch() {}
    virtual void releaseConfiguredTieUpStitches(std::int32_t) {}
    virtual void applyNeedleBarClutch() {}
    virtual void setVSRInsertSecuringStitchesIsActive(bool active);
    virtual void setMyWaitForLMS(bool wait);
    virtual void setNeedleBarClutchState(bool state);
    virtual bool selectStitchTypeShifter(PARI::CParameterPtr) { return false; }
    virtual bool selectStitchPatternShifter(PARI::CParameterPtr) { return false; }
    virtual void requestTieUp() {}
    virtual bool prepareCurrentStitchUpdate() { return false; }
    virtual void setCommandSupplierFlag(std::int32_t) {}
    virtual void valueFromLMSReceived();
    virtual void handleRestartSegment(std::int32_t position);
    virtual void handleFadeAndBreak(std::int32_t first, std::int32_t second);
    // The securing-stitch reset; done is published when it is carried out.
    virtual bool resetSecuringStitches(PARI::CParameterPtr) { return false; }
    virtual void doRestartActuations();
    virtual void setCombinationMode(bool on) = 0;
    virtual void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& extents, bool force);

    // Two float pairs made non-positive and non-negative, two integer pairs
    // the same, each pair then ascending: a <= b <= 0 <= c <= d and
    // e <= f <= 0 <= g <= h.
    static void normalizeExtents(
        float& a, float& b, float& c, float& d, std::int32_t& e, std::int32_t& f, std::int32_t& g, std::int32_t& h);

protected:
    // The Error line of an operation the worker lacks, then the report.
    static void baseDoesNothing(const char* operation, const std::string& argument = {});
};

} // namespace SWC
