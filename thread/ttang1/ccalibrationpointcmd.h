/*
 * Declares the command that calibrates one tension point, and the ring buffer it uses twice: for
 * the readings of the current batch and for the run of good steps. The command is at once sender
 * and receiver of its messages: it inherits a channel class for each, and the onMessage overloads
 * feed the chart. The public data members are the point's configuration, filled through
 * describe(), while the private ones carry the control state from one step to the next. The order
 * of the private members matters, since the rings are sized from members declared before them.
 */
#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "thread/ttang1/iregulationcmd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OMThread;

namespace TTANG1 {

class CConfiguration;

// A ring of fixed capacity that loses its oldest entry when full; a ring of
// capacity 0 keeps nothing.
template <class T> class CRing {
public:
    // The storage is allocated once, so pushing never allocates.
    explicit CRing(std::size_t capacity)
        : mValues(capacity)
    {
    }
    // With capacity 3, pushing 1, 2, 3 and 4 puts the 4 into slot 0 over the 1 and moves the read
    // index to slot 1, so the next pop() gives 2.
    void push(T value)
    {
        // Also keeps the modulo below from dividing by zero.
        if (mValues.empty())
            return;
        mValues[mWrite] = value;
        mWrite = (mWrite + 1) % mValues.size();
        if (mCount == mValues.size())
            mRead = (mRead + 1) % mValues.size();
        else
            ++mCount;
    }
    // The ring must not be empty, which is not checked here; doControlStep() tests size() before
    // each call.
    T pop()
    {
        const T value = mValues[mRead];
        mRead = (mRead + 1) % mValues.size();
        --mCount;
        return value;
    }
    // Only the indices are reset; the old values stay visible in storage().
    void clear() { mCount = mRead = mWrite = 0; }
    std::size_t size() const { return mCount; }
    std::size_t capacity() const { return mValues.size(); }
    // In storage order.
    const std::vector<T>& storage() const { return mValues; }

private:
    std::vector<T> mValues;
    std::size_t mCount = 0;
    std::size_t mRead = 0;
    std::size_t mWrite = 0;
};

// Finds the stepper position at which the gauge measures PointWeight: moves,
// records AverageFilterLength readings, corrects the position with the gain
// of the Kp lines, until StableCounter steps in a row were within tolerance.
// running { Idle (initial), PrepareInitialData, MoveTTAStepper,
// RecordWeightData, Control, PrepareStepperData, Finished (10 ms) }
class CCalibrationPointCmd : public OMReactive,
                             public IRegulationCmd,
                             public IBasePoint,
                             public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                             public MSGI::CMsgTimer::CMsgTimerReceiver,
                             public TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver,
                             public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
public:
    static constexpr const char* kClassName = "CCalibrationPointCmd";

    // Without a configuration (made by class name) it has defaults only.
    CCalibrationPointCmd(CConfiguration* configuration, OMThread* thread);
    ~CCalibrationPointCmd() override;
    CCalibrationPointCmd(const CCalibrationPointCmd&) = delete;
    CCalibrationPointCmd& operator=(const CCalibrationPointCmd&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // Both id methods go to IRegulationCmd explicitly, so the command has a single id whichever
    // base it is reached through.
    std::uint16_t getObjectId() const override { return IRegulationCmd::getObjectId(); }
    void setObjectId(std::uint16_t id) override { IRegulationCmd::setObjectId(id); }

    void connect() override;
    void disconnect() override;
    std::int32_t getCmdType() const override { return 1; }
    void start() override;

    double getPointWeight() override { return mPointWeight; }
    double getStepsTolerance() override { return mStepsAbsTolerance; }

    // Returns 0 when there is no Kp line, which leaves the position unchanged.
    double getKp(double e);
    void doControlStep();
    void storeResult();

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const TTAI::CMsgTTAStepperStateChanged& message) override;
    void onMessage(const TTAI::CMsgTTAScriptStateChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

    // The active leaf's name, "" before the start.
    const char* getStateName() const;
    std::int32_t getCurrentSteps() const { return mCurrentSteps; }
    std::int32_t getPreviousSteps() const { return mPreviousSteps; }
    double getAccumulator() const { return mAccumulator; }
    std::size_t getStableCount() const { return mStable.size(); }

    double mPointWeight = -1.0;
    std::string mParamGram;
    // Compared with half the tension error, not with a number of steps. At the default of 0 only
    // an exact match counts as stable.
    double mStepsAbsTolerance = 0.0;

private:
    // Defined in the source file, which keeps the states out of this header; as a nested type it
    // may use the private members.
    struct Chart;

    template <class E> void dispatch();
    void fail(std::int32_t code);
    void closePoint();
    std::int32_t getGramId();
    void onPrepareInitialData();

    // May be null, and is not deleted here.
    CConfiguration* mConfiguration;
    std::int32_t mAverageFilterLength;
    CRing<double> mSamples;
    double mMean = 0.0;
    std::int32_t mStableTimeoutCounter;
    // Counts ticks over the whole run, not for one batch; only start() resets it.
    std::int32_t mRecordingSeconds = 0;
    bool mRecording = false;
    // Set by incoming messages and cleared by each tick, so a recording tick that finds it false
    // means a silent gauge.
    bool mReadingReceived = false;
    std::int32_t mSilentSeconds = 0;
    double mKp = 0.0;
    double mOutput = 0.0;
    // In output units, that is steps divided by mOutputToSteps.
    double mAccumulator = 0.0;
    double mOutputToSteps = 2.0;
    std::int32_t mPreviousSteps = 0;
    std::int32_t mCurrentSteps = 0;
    std::int32_t mGramId = -1;
    std::int32_t mStableCounter;
    // Stays 0 until the ring of good steps is full, then takes the value of mStableCounter.
    std::int32_t mStableReached = 0;
    CRing<std::int32_t> mStable;
    // Declared last and so destroyed first, while the members its states work on still exist.
    OMChartPtr<Chart> mChart;
};

} // namespace TTANG1
