#pragma once

#include "swc/swc/cswcsewingworker.h"

#include <functional>
#include <memory>

class OMThread;

namespace SWC {

class CSwcAxisServer;
class CSwcClockGenerator;
class CSwcConfiguration;
class CSwcLogicalAxis;
class ISewingController;
class ISwcCoordDistributor;

// The sewing worker of the dual-layered stitch loop: it owns the logical
// axes, the coordinate distributor and the clock generator that beats it,
// and hands each request to one of them. Made and used on the SWC thread.
class CSwcSewingWorkerDualLayerCoords : public CSwcSewingWorker {
public:
    using CDistributorFactory
        = std::function<std::unique_ptr<ISwcCoordDistributor>(ISewingController&, OMThread*, CSwcAxisServer*)>;

    // The distributor first, then the clock generator on it; neither chart
    // is started. A missing part is an assertion report.
    CSwcSewingWorkerDualLayerCoords(CSwcConfiguration& configuration, ISewingController& controller,
        const CDistributorFactory& makeDistributor, std::unique_ptr<CSwcAxisServer> axes);
    // The clock generator goes first, then the distributor.
    ~CSwcSewingWorkerDualLayerCoords() override;

    bool doReadConfiguration() override;
    // Both are started even when the first refuses.
    bool doStartBehavior() override;
    bool getRangeOfFabricFeedX(CSwcAxisRange& range) override;
    bool getRangeOfFabricFeedY(CSwcAxisRange& range) override;
    bool getRangeOfNeedlePositionX(CSwcAxisRange& range) override;
    bool doForcedFeedStep(bool reset) override;
    void doDisableAxisMoves() override;
    void doEnableAxisMoves() override;
    // The clock generator falls silent before the distributor and wakes
    // after it.
    void doEnterSilentMode() override;
    void doExitSilentMode() override;
    void doRegisterCB() override;
    void doUnregisterCB() override;
    void doUpdateCurrentStitch(std::int32_t parameterId, bool immediately) override;
    void doUpdatePresserFootPressure(float pressure) override;
    void doUpdateThreadTension() override;
    void doUpdateUpperFeedY() override;
    void doForceProcessTrigger() override;
    bool doPrepareSewingMode() override;
    bool doPrepareVSRSewingMode() override;
    bool doPrepareVSRFreeHandSewingMode() override;
    bool hasFabricFeedX() override;
    bool hasNeedleBarClutch() override;
    std::int32_t queryCommandSupplier() override;
    bool isInTriggerWindow() override;
    bool isTieUpRequested() override;
    bool doFinishTieUp() override;
    void notifyStitchPatternParameter(PARI::CParameterPtr parameter) override;
    void updateClutchInvolvement() override;
    void requestLMSReset() override;
    void refreshClutchInvolvement() override;
    void notifyImmediatelyBeforeStart(std::int32_t value) override;
    bool setClutchInvolvementEnabled(bool enabled) override;
    void setClutchRequest(bool request) override;
    bool notifyProcessorPosition(std::int32_t value) override;
    bool applyThreadTensionStrategies(PARI::CParameterPtr parameter) override;
    bool setFullFabricFeedXRange(bool full) override;
    void passToCommandSupplier(std::int32_t argument) override;
    void setBaseAxisFlag(bool flag) override;
    bool insertSecuringStitches(
        std::int32_t first, PARI::CParameterPtr done, PARI::CParameterPtr request, std::int32_t second) override;
    void insertSecuringStitchAtNeedle(std::int32_t argument) override;
    void insertTieUpCommand() override;
    void releaseTieUpStitches() override;
    void resetNeedleBarClutch() override;
    void releaseConfiguredTieUpStitches(std::int32_t value) override;
    void applyNeedleBarClutch() override;
    void setVSRInsertSecuringStitchesIsActive(bool active) override;
    void setMyWaitForLMS(bool wait) override;
    // Dropped on a machine without a needle-bar clutch.
    void setNeedleBarClutchState(bool state) override;
    bool selectStitchTypeShifter(PARI::CParameterPtr parameter) override;
    bool selectStitchPatternShifter(PARI::CParameterPtr parameter) override;
    void requestTieUp() override;
    bool prepareCurrentStitchUpdate() override;
    void setCommandSupplierFlag(std::int32_t value) override;
    void valueFromLMSReceived() override;
    void handleRestartSegment(std::int32_t position) override;
    void doRestartActuations() override { doForceProcessTrigger(); }
    void setCombinationMode(bool on) override;
    void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& extents, bool force) override;
    void setMaxDifferenceCoordsUnforced(const CSwcMaxDifferenceCoords& extents);

    CSwcAxisServer* getAxisServer() const { return mAxes.get(); }
    ISwcCoordDistributor* getCoordDistributor() const { return mDistributor.get(); }
    CSwcClockGenerator* getClockGenerator() const { return mClock.get(); }

private:
    static bool rangeOf(CSwcLogicalAxis* axis, CSwcAxisRange& range);

    CSwcConfiguration& mConfiguration;
    ISewingController& mController;
    std::unique_ptr<CSwcAxisServer> mAxes;
    std::unique_ptr<ISwcCoordDistributor> mDistributor;
    std::unique_ptr<CSwcClockGenerator> mClock;
};

} // namespace SWC
