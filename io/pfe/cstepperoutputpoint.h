#pragma once

#include "io/iopi/istepper.h"
#include "io/iopi/istepperrampstrategy.h"
#include "io/pfe/cemulatedpoint.h"
#include "io/pfe/cmultistepadapterfpga.h"
#include "io/pfe/cstepperrampsinglestep.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <vector>

namespace PFE {

// An emulated stepper drive: to the control software an extended stepper,
// to the network an input whose value is the mechanical position. A
// prepared move runs at once on the caller's thread: the strategy is walked
// step by step, each step moves the coil phase (16 steps a cycle) and the
// position by the phase steps over 16 × Reduction, within MinValue and
// MaxValue, and the network follows every step.
class CStepperOutputPoint : public CEmulatedPoint<IOPI::IExtendedStepper>, public CInputExpression {
public:
    // Converts the step times of a timing request into timing-record ticks.
    static constexpr double kClockFactor = 242.424242;
    static constexpr std::size_t kMaxTimingEntries = 100;

    // The ramp callback of a move: steps the phase and the position.
    class CStepperRampStrategyListener : public IOPI::IStepperRampStrategy::IStepperRampCB {
    public:
        explicit CStepperRampStrategyListener(CStepperOutputPoint& point)
            : mPoint(point)
        {
        }

        std::int32_t getMaxRepeat() override { return 255; }
        void endBlock() override;
        void addDelay(std::int32_t) override {}
        void enableStallGuard() override {}
        void invertDirection() override { mForward = !mForward; }
        void beginBlock(std::int32_t repeat) override { mRepeat = repeat; }
        void setCurrentTable(
            const std::vector<std::int32_t>&, std::uint16_t, const IOPI::IStepperRampStrategy*) override
        {
        }
        void addStep(std::uint16_t us) override;
        void useCurrentTable(std::uint16_t) override { mTableUsed = true; }
        void useCurrentTableItem(const std::uint32_t& item) override { mPendingItem = static_cast<std::int32_t>(item); }
        void setStepDivisor(std::uint16_t divisor) override { mDivisor = divisor; }

        bool isEffectivelyForward() const { return mForward; }
        void onTableLoaded(const std::vector<std::int32_t>&, std::uint16_t, const void*) { mTableLoaded = true; }

    private:
        friend class CStepperOutputPoint;

        CStepperOutputPoint& mPoint;
        IOPI::CStepperRampStrategyRef mStrategy;
        bool mForward = true;
        std::int32_t mSteps = 0;
        std::int32_t mTimeUs = 0;
        std::int32_t mRepeat = 0;
        std::uint16_t mDivisor = 0;
        std::int32_t mPendingItem = -1;
        bool mActive = false;
        bool mTableUsed = false;
        bool mTableLoaded = false;
        std::int32_t mStepCounter = 0;
        CStepperRampSingleStep mRecorder;
    };

    // The two lists of step times of a timing request, in ticks, with their
    // totals in ms.
    struct CTimingRecord {
        std::vector<std::uint16_t> first;
        std::vector<std::uint16_t> second;
        double firstTotalMs = 0.0;
        double secondTotalMs = 0.0;
    };

    CStepperOutputPoint();

    const char* getClassName() const override { return "StepperOutputPoint"; }
    void resolveOperands() override;
    void registerIOPoints() override;

    // IExtendedStepper
    bool doMoveToSensor(std::int32_t mode, IOPI::IDigitalInput* input, IStepperMotionDoneCB* callback) override;
    bool doExecuteMotion(IOPI::IInterruptCB* callback) override;
    bool doPrepareMotion(std::int32_t steps, std::int32_t maxTimeUs) override;
    void setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy) override;
    bool hasMotionFailed() override { return false; }
    void setReferenceSensor(std::int32_t mode, IOPI::IDigitalInput* input) override;
    bool doStepPattern(IStepPatternDoneCB* callback, const std::list<std::int32_t>& steps, std::int32_t mode,
        std::int32_t direction, std::int32_t repeatCount, bool setPhase, std::int32_t phase) override;

    // The point's own operations.
    void buildTimingRecord(const std::vector<double>& firstUs, const std::vector<double>& secondUs);
    std::optional<std::uint32_t> getStepTime(
        std::int32_t stepIndex, std::int32_t list, std::int32_t ignored, std::int32_t extraCount) const;
    bool doStepPattern(const std::list<std::int32_t>& steps, std::int32_t mode, std::int32_t direction,
        std::int32_t repeatCount, bool setPhase, std::int32_t phase);
    std::optional<std::uint32_t> prepareStepRun(
        std::int32_t count, std::int32_t mode, std::int32_t direction, std::int32_t extra);
    bool setDoneCallback(IStepPatternDoneCB* callback);
    void insert(std::int32_t key, std::int32_t value) { mMap[key] = value; }
    void runSteps();

    std::int32_t getPhase() const { return mPhase; }
    double getPosition() const { return getStoredValue(); }
    double getReduction() const { return mReduction; }
    const std::vector<CTimingRecord>& getTimingRecords() const { return mRecords; }
    const std::map<std::int32_t, std::int32_t>& getMap() const { return mMap; }

private:
    // Phase steps of one step for a divisor (1: 4, 2: 2, 4: 1); 0 otherwise.
    static std::int32_t phaseStepOf(std::uint16_t divisor);
    static std::int32_t wrapPhase(std::int32_t phase);
    // Position += delta phase steps, within the range; the network follows.
    void movePosition(std::int32_t phaseSteps);
    // Brings the position onto the phase (the nearest position whose phase
    // it is, one cycle the other way when that one leaves the range).
    void synchronisePosition();
    // Reads the reference input; false once its mode's edge was seen.
    bool referenceHolds();
    bool stopsAt(std::int32_t mode, std::int32_t previous, std::int32_t next) const;

    std::int32_t mSynchStep = 0;
    double mReduction = 1.0;
    double mMinValue = 0.0;
    double mMaxValue = 0.0;
    std::int32_t mPhase = 0;
    IOPI::CStepperRampStrategyRef mStrategy;
    CStepperRampStrategyListener mListener;
    CMultiStepAdapterFPGA mAdapter;

    std::int32_t mReferenceMode = 0;
    IOPI::IDigitalInput* mReferenceInput = nullptr;
    std::int32_t mReferenceOld = 0;
    bool mReferenceHolds = true;

    std::vector<CTimingRecord> mRecords;
    // Accumulated step times in µs of every record's first list.
    std::vector<double> mStepTimes;
    double mStepTimeUs = 0.0;
    IStepPatternDoneCB* mDoneCallback = nullptr;
    std::int32_t mRunCount = 0;
    std::int32_t mRunMode = 0;
    std::int32_t mRunDirection = 0;
    std::int32_t mRunExtra = 0;
    std::map<std::int32_t, std::int32_t> mMap;
};

} // namespace PFE
