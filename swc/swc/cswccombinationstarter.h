#pragma once

#include "oxf/OMReactive.h"
#include "swc/swc/iswccombinationstarter.h"

#include <cstdint>

namespace SWC {

class ISewingController;

// Where sewing of the active combination starts and restarts: at the
// beginning, at a position, or at the pattern that carries the flag of a
// length-control kind. It remembers one start pattern per kind and clears
// the flags in the patterns. SWC thread only.
class CSwcCombinationStarter : public OMReactive, public ISwcCombinationStarter {
public:
    CSwcCombinationStarter(ISewingController* controller, OMThread* thread);
    ~CSwcCombinationStarter() override;

    // Traces a warning and answers false when the chart does not start.
    bool startBehavior() override;

    // Queued: the restart runs from the chart.
    void releaseRewind(std::int32_t pattern, std::int32_t segment, std::int32_t action);
    void startAt(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag);
    // 0 the combination, 1 the current pattern, 2 its segment, 3 its action.
    void startAtLevel(std::int32_t level);
    void startAtBeginning();
    void restartLms();
    void restartManual();
    void restartMmCounter();
    void restartStitchCounter();
    void readLengthControlMode();
    void applyLengthControlMode();
    void resetCombinationStarter();
    // The start variant of a length-control mode (1 to 7; others none).
    void selectStartVariant(std::int32_t mode);

    // The controller's restarts: at the processor's current position, at its
    // current pattern.
    void restartAtCurrentPosition(std::int32_t) override { startAtLevel(3); }
    void restartAtCurrentPattern() override { startAtLevel(1); }
    void reset() override { resetCombinationStarter(); }

    std::int32_t getCurrentStartPattern() const { return mCurrentStartPattern; }
    std::int32_t getLmsStartPattern() const { return mLmsStartPattern; }
    std::int32_t getManualStartPattern() const { return mManualStartPattern; }
    std::int32_t getMmCounterStartPattern() const { return mMmCounterStartPattern; }
    std::int32_t getStitchCounterStartPattern() const { return mStitchCounterStartPattern; }
    std::int32_t getLengthControlKind() const { return mLengthControlKind; }
    bool isInLengthControlModeSewing() const;

private:
    struct Chart;
    void restartKind(std::int32_t startPattern);

    std::int32_t mCurrentStartPattern = -1;
    std::int32_t mLmsStartPattern = -1;
    std::int32_t mManualStartPattern = -1;
    std::int32_t mMmCounterStartPattern = -1;
    std::int32_t mStitchCounterStartPattern = -1;
    std::int32_t mLengthControlKind = 0;
    ISewingController* mController;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
