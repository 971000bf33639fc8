/*
 * Declares the measurement commands as a state chart and the messages that drive it. The base
 * holds the state of a run: the position, the seconds, the flags and the chart. A derived command
 * supplies moveStepper, describePoint and raise. connect has to come before start, since the
 * stepper's answer, which lets the chart go on to recording, arrives through a channel attached
 * there.
 */
#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "thread/ttai/cmsgttascriptstatechanged.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "thread/ttang1/iregulationcmd.h"

#include <cstdint>
#include <string>

class OMThread;

namespace TTANG1 {

class CConfiguration;
class CRegulation;

// What both measurement commands share: move the stepper, then record the
// gauge for MeasurementTimeInSeconds, failing after a second without a
// reading.
// running { Idle (initial), PrepareStepperData, MoveTTAStepper, RecordData,
// Finish (10 ms) }
class CMeasurementPointBase : public OMReactive,
                              public IRegulationCmd,
                              public MSGI::CMsgTimer::CMsgTimerReceiver,
                              public TTAI::CMsgTTAScriptStateChanged::CMsgTTAScriptStateChangedReceiver,
                              public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                              public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender,
                              public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
public:
    ~CMeasurementPointBase() override;
    // The chart works on the object it was made for, so a copy could not take it over.
    CMeasurementPointBase(const CMeasurementPointBase&) = delete;
    CMeasurementPointBase& operator=(const CMeasurementPointBase&) = delete;

    std::uint16_t getObjectId() const override { return IRegulationCmd::getObjectId(); }
    void setObjectId(std::uint16_t id) override { IRegulationCmd::setObjectId(id); }

    void connect() override;
    void disconnect() override;
    void start() override;

    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const TTAI::CMsgTTAStepperStateChanged& message) override;
    void onMessage(const TTAI::CMsgTTAScriptStateChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

    const char* getStateName() const;
    // The position last sent to the stepper, -1 before the first move.
    std::int32_t getMovedSteps() const { return mSteps; }

    // Compared with the count of one-second ticks, so 5 ends the recording at the fifth tick.
    std::int32_t mMeasurementTimeInSeconds = 0;

protected:
    CMeasurementPointBase(CConfiguration* configuration, OMThread* thread);

    // Sends the move; false when there is nothing to move to.
    virtual bool moveStepper() = 0;
    // Asked for when RecordData opens the log element of the point.
    virtual std::string describePoint() const = 0;

    CRegulation* regulation() const;

    enum class EEvent { eRecordingFinished, eRestart, eStartRecording, eMoved };
    // Each command raises the chart's events as classes of its own.
    virtual void raise(EEvent event) = 0;
    // Defined in the .cpp, so only code there can use it.
    template <class Events> void raiseAs(EEvent event);

    std::int32_t mSteps = -1;

private:
    // Complete only in the .cpp, which keeps the states and event classes out of this header.
    struct Chart;

    template <class E> void dispatch();
    void stopListening();

    CConfiguration* mConfiguration;
    // Cleared by a tick that finds it set. Before the last tick, finding it clear fails the
    // command.
    bool mReadingReceived = false;
    // Ticks since RecordData was entered, -1 before the first recording.
    std::int32_t mSeconds = -1;
    // True only while RecordData is active; ticks at other times are not counted and readings are
    // not logged.
    bool mRecording = false;
    OMChartPtr<Chart> mChart;
};

// Measures at the present value of SRC_TTA_HIGHEST_TENSION_STEPS.
class CMeasurementPointCmd : public CMeasurementPointBase, public IBasePoint {
public:
    static constexpr const char* kClassName = "CMeasurementPointCmd";

    CMeasurementPointCmd(CConfiguration* configuration, OMThread* thread);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::int32_t getCmdType() const override { return 3; }

    double getPointWeight() override { return mPointWeight; }
    double getStepsTolerance() override { return -1.0; }

    double mPointWeight = 0.0;
    std::string mParamGram;

private:
    bool moveStepper() override;
    std::string describePoint() const override { return mParamSteps; }
    void raise(EEvent event) override;
};

// Measures at the fixed position Steps.
class CMeasurementPointCmd_GENERIC : public CMeasurementPointBase {
public:
    static constexpr const char* kClassName = "CMeasurementPointCmd_GENERIC";

    CMeasurementPointCmd_GENERIC(CConfiguration* configuration, OMThread* thread);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::int32_t getCmdType() const override { return 4; }
    virtual std::int32_t getPositionSteps() const { return mPositionSteps; }

    // The setting, which moveStepper copies to mSteps at each run.
    std::int32_t mPositionSteps = 0;

private:
    bool moveStepper() override;
    std::string describePoint() const override;
    void raise(EEvent event) override;
};

} // namespace TTANG1
