#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/usc/cuppershaftcontrol.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <string>

class OMThread;

namespace USC {

// The upper-shaft control of embroidery with the module: the module's
// conditions before every start, the soft stop with its resume script and
// sub modes, the kickback with the presser-foot check, and every stop
// positioned towards the big window.
// init, MSSFailed, active { stop, state_kickback { state_startCondition,
// state_presserfoot, state_presserfootmove, state_pffinal, state_move,
// state_presserfootUp }, moving { waitCondition { checkPreConditions {
// moduleAttached, moduleReady, startPositionValid }, runScript, mssStopped,
// checkStartConditions }, run, posMSS, posEMC, soft { posSoft, softstop,
// submode, stoppedMSSInSubmode, stoppedInSubmode, resumeToStop,
// resumeToMSSStop }, resumeScript, waitStopScript, waitScriptSoft,
// waitCondSoft, scriptStopped } }.
class CUpperShaftControlEMC : public OMReactive,
                              public CUpperShaftControl,
                              public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
public:
    explicit CUpperShaftControlEMC(OMThread* context);
    ~CUpperShaftControlEMC() override;

    void resumeSoftStop() override;
    void stopNeedleUp(bool softStop) override;
    std::uint32_t getMaxSpeed() override;
    // The started report only while the shaft runs for a design, not for
    // the positioning of the stop.
    void notifyStarted() override;
    void moveKickback() override;
    void answerActivated() override;

    void onMessage(const UMSI::CMsgUMSDisableStart& message) override;
    using CUpperShaftControl::onMessage;

    void toChangeMaxSpeed() override;
    void toConditionsFailed() override;
    void toConditionsOk() override;
    void toDisableStart() override {}
    void toEnableStart() override {}
    void toEnterSubmode() override;
    void toLeaveSubmode() override;
    void toMSSAbort() override;
    void toMSSChange() override;
    void toMSSKickback() override;
    void toMSSStart() override;
    void toMSSStop() override;
    // Without meaning in embroidery: ignored.
    void toMSSStopNozero() override {}
    void toScriptFailed() override;
    void toScriptOk() override;
    void toStop() override;
    void toUMSResultSoftStop() override;
    void toUMSResultStart() override {}
    void toUMSResultStop() override;

    // The name of the innermost active state ("" before the start).
    const char* getActiveState() const;

private:
    struct Chart;

    void dispatch(int id);
    // A pre-condition or kickback check through the start-condition field.
    void borrowCheck(const char* conditionSet);
    void restoreStartCondition() { mStartConditionSet = mSavedStartCondition; }
    void moveSoftStop();
    void sendStitchingStopped();

    std::string mSavedStartCondition = kDefaultConditionSet;
    EBYI::CMsgEBYStitchingStopped::Sender mStoppedSender;
    OMChartPtr<Chart> mChart;
};

} // namespace USC
