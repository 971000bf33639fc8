#pragma once

#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrfootcb.h"
#include "asl/asl/ivsrsewing.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace ASL {

class CCommandRunner;
class CGetSensorData;
class CStartMeasurement;
class CStopMeasurement;

// One sewing run with the foot: start (and securing) stitches, the foot's
// measurement, the sensor records while the fabric moves, the switch-off
// when it stays still, and the stop with needle positioning and the release
// of the drive's security circuit. Its steps run on the second runner; its
// configuration ("ASL_CSewWithVsr") is a part of the foot configurations.
class CSewWithVsr : public OMReactive,
                    public CVsrCommand,
                    public IVsrSewing,
                    public IVSRFootCB,
                    public SERI::IComplexType,
                    public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                    public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                    public MSGI::CMsgTimer::CMsgTimerReceiver,
                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kClassName = "ASL_CSewWithVsr";

    // What the run uses; none owned.
    struct SSteps {
        CCommandRunner* runner = nullptr;
        CGetSensorData* sensorData = nullptr;
        CStartMeasurement* startMeasurement = nullptr;
        CStopMeasurement* stopMeasurement = nullptr;
    };

    enum EResult : std::uint8_t { eNone = 0, eDone = 1, eFailed = 2, eTimeout = 3 };

    CSewWithVsr(OMThread* thread, CVSRReader* reader, CVSRWriter* writer, const SSteps& steps);
    ~CSewWithVsr() override;

    // As the command the manager runs.
    CVsrCommand* getCommand() override { return this; }
    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void onStreamReceived() override;
    void onTimeElapsed() override;
    void evaluate() override {}
    void prepareTerminate(SYMI::CConfirmationTokenPtr token) override;

    void stopSewing() override;
    void stopSewingNeedleUp() override;
    void setSecuringStitches(bool on);
    void setShotModeEnabled(bool on) { mShotModeEnabled = on; }
    bool isShotModeEnabled() const { return mShotModeEnabled; }
    // As the parameter handler calls them.
    void setInsertSecuringStitches(bool on) override { setSecuringStitches(on); }
    void setShotMode(bool on) override { setShotModeEnabled(on); }
    bool getShotMode() const override { return isShotModeEnabled(); }

    // The results of its steps.
    void applicationStarted() override;
    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void fabricNotMoved() override;
    void modeIs(char mode) override;

    void onMessage(const UMSI::CMsgUMSResult& message) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The active state's name, for tests and traces.
    const char* getActiveState() const;
    std::uint32_t getRemainingSecuringStitches() const { return mRemaining; }
    bool isMainDriveBlocked() const { return mMainDriveBlocked; }
    bool isTerminationPrepared() const;

    std::uint32_t mSwitchOffTimeMs = 8000;
    std::uint32_t mSecuringStitches = 4;
    std::uint32_t mSecuringStitchSpeed = 400;

private:
    struct Chart;
    void post(OMEvent* event);
    void moveTo(const char* window, bool softStop, std::uint32_t rotations, std::uint32_t speed);
    void positionNeedle();
    void stopMeasurement();
    bool checkRemainingSecuringStitches();
    void clearSecuringStitches();
    void reportSewingResult();
    void reportStopped();
    void readSensor();
    void stopRegulation();
    void startRegulation();
    void oneStartStitch();

    SSteps mSteps;
    std::uint16_t mObjectId = 1;
    std::uint32_t mRemaining = 0;
    std::uint8_t mResult = eNone;
    bool mMainDriveBlocked = false;
    bool mStopNeedleUp = false;
    bool mNeedleStopDown = true;
    bool mShotModeEnabled = false;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
