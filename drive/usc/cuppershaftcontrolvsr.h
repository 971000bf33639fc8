#pragma once

#include "asl/asli/cmsgaslsew.h"
#include "asl/asli/cmsgaslsewresult.h"
#include "drive/usc/cuppershaftcontrol.h"
#include "oxf/OMReactive.h"

#include <cstdint>

class OMThread;

namespace USC {

// The upper-shaft control of sewing with the stitch-regulator foot: after
// the start conditions the foot component sews and moves the motor; the
// control only tells it to start and stop and keeps the fading run and the
// kickback for itself.
// Init, MSSFailed, active { stop, moving { waitCondition { runScript,
// checkStartConditions }, speed, posSWC, posMSS }, kickback { waitPos,
// kbCondition { kbCondition_runScript, checkCondition }, runKickback,
// waitEnd }, fading { waitConditon { waitConditon_runScript,
// waitConditon_checkStartConditions }, run, pos } }.
class CUpperShaftControlVSR : public OMReactive, public ASLI::CMsgASLSewResult::Receiver, public CUpperShaftControl {
public:
    explicit CUpperShaftControlVSR(OMThread* context);
    ~CUpperShaftControlVSR() override;

    void startFading() override;
    void startKickback() override { toMSSKickback(); }
    // The foot component stops where it stops: every stop is the same.
    void stopNeedleDown(bool) override { toStop(); }
    void stopAtStopPosition(bool) override { toStop(); }
    void stopNeedleUp(bool) override { toStop(); }
    void onKickbackPosition(bool inWindow) override;
    std::uint32_t getMaxSpeed() override { return 0; }
    void answerActivated() override;

    void onMessage(const MSSI::CMsgMSSSet& message) override;
    void onMessage(const UMSI::CMsgUMSResult& message) override;
    void onMessage(const MSSI::CMsgMSSToggleStopPosition& message) override;
    void onMessage(const ASLI::CMsgASLSewResult& message) override;
    using CUpperShaftControl::onMessage;

    // The foot component sets the speed while it sews.
    void toChangeMaxSpeed() override {}
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toMSSAbort() override;
    void toMSSKickback() override;
    void toMSSKickbackEnd() override;
    void toMSSStart() override;
    void toMSSStop() override;
    void toScriptFailed() override;
    void toScriptOk() override;
    void toStop() override;
    void toUMSResultStop() override;

    // The name of the innermost active state ("" before the start).
    const char* getActiveState() const;
    std::int32_t getSewRequestId() const { return mSewRequestId; }

private:
    struct Chart;

    void dispatch(int id);
    // Tells the foot component to sew, as the last start request asked.
    void sendSewStart();
    void sendSew(std::int32_t command);

    std::int32_t mSewRequestId = 0;
    bool mStartByFootControl = true;
    ASLI::CMsgASLSew::Sender mSewSender;
    OMChartPtr<Chart> mChart;
};

} // namespace USC
