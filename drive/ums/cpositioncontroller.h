#pragma once

#include "drive/ums/cmintimemanager.h"
#include "drive/ums/cwindowcb.h"
#include "drive/ums/ipositionhelpers.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/ccvi/cmsgccvlimit.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class OMThread;

namespace IOPI {
class IDigitalInput;
}

namespace PARI {
class CPublicParamSetPacker;
}

namespace UMS {

class CBlockingController;
class CDisableStartManager;
class CDrive;
class CExceptionConsumer;
class CImmediatelyBeforeStartControl;
class CManager2Encoder;
class CSpeedDistanceManager;
class CUSSControl;

// Carries out the move-to-window requests of the main shaft: the start
// gates (disable-start, upper-shaft safety, the before-start handshake, the
// minimum times), the speed under every limit, the watch of the target
// window and the stop in it, and an answer to each request (CMsgUMSResult
// with the request's sequence number). waitForCommand,
// waitForImmediatelyBeforeStart, waitForMinTimeMgr,
// moving { waitForWindowReached, exception }.
class CPositionController : public OMReactive,
                            public UMSI::CMsgUMSResult::CMsgUMSResultSender,
                            public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                            public CWindowCB,
                            public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
                            public SERI::IComplexType,
                            public MSGI::CMsgTimer::CMsgTimerReceiver,
                            public CCVI::CMsgCCVLimit::CMsgCCVLimitReceiver,
                            public CMinTimeManager::IStartGateCB {
public:
    static constexpr const char* kClassName = "UMS_CPositionController";
    static constexpr const char* kStopWindow = "STOP";

    struct CRequest {
        std::int32_t direction = 0;
        std::int32_t id = 0;
        std::int32_t rampStep = 0;
        std::uint32_t speed = 0;
        std::int32_t rotations = 0;
        bool softStop = false;
        std::string windowName;
    };

    explicit CPositionController(OMThread* thread);
    ~CPositionController() override;

    void setDrive(CDrive* drive) { mDrive = drive; }
    void setMinTimeManager(CMinTimeManager* manager) { mMinTime = manager; }
    // Replaces the controller's own gates, limits and watches (each may be
    // none).
    void setHelpers(const CPositionHelpers& helpers) { mHelpers = helpers; }
    CDisableStartManager* getDisableStartManager() const { return mDisableStart.get(); }
    CImmediatelyBeforeStartControl* getBeforeStartControl() const { return mBeforeStart.get(); }
    CSpeedDistanceManager* getSpeedDistanceManager() const { return mSpeedDistance.get(); }
    CBlockingController* getBlockingController() const { return mBlocking.get(); }
    CUSSControl* getUSSControl() const { return mUss.get(); }
    CExceptionConsumer* getExceptionConsumer() const { return mExceptionConsumer.get(); }
    bool readConfiguration();
    void initialize(SYMI::CConfirmationTokenPtr token);
    bool startBehavior() override;

    // The before-start handshake's and the exception consumer's answers.
    void confirmStart();
    void denyStart();
    void exceptionStart();
    void exceptionStop();

    void setMaxSpeed(std::int32_t rpm, bool useBrake) override;
    void onStartAccepted() override;
    void onStartRefused() override;

    void onMessage(const UMSI::CMsgUMSMoveToWindow& message) override;
    void onMessage(const CCVI::CMsgCCVLimit& message) override;
    void onMessage(const MSGI::CMsgTimer&) override {}
    void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
        UMSI::CWindow2ReceiverList* list) override;

    const CRequest& getRequest() const { return mCurrent; }
    const char* getStateName() const;

    const char* getClassName() const override { return kClassName; }
    // "ExceptionSpeed", "TimeoutMs", "MinTimeAcc", "StopAfterOneRotation",
    // "BlockingController", "SpeedDistanceManager".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::uint32_t mExceptionSpeed = 100;
    std::uint32_t mTimeoutMs = 0;
    std::uint32_t mMinTimeAcc = 20;
    bool mStopAfterOneRotation = true;

private:
    struct Chart;
    enum class EPrepared { Move, NoMove, UnknownWindow };

    EPrepared prepare();
    void startOrUpdate();
    void recompute();
    bool stopDistanceCheck();
    bool acceptRequest();
    bool replaceRequest();
    void finish();
    void abort();
    // Whether the controller stays in waitForWindowReached.
    bool newRequestWhileMoving();
    void unregisterWindow();
    void result(std::int32_t state, std::int32_t reason);
    void driveState(std::int32_t state);
    std::int32_t limitByHelpers(std::int32_t s);
    std::int32_t rampStepFor(std::int32_t s, std::int32_t step);
    void setDriveSpeed(std::int32_t s, std::int32_t step);
    void ussWithdrawUnlessHeld();
    void post(OMEvent* ev);
    void takeReceived();

    // Every received request waits here for its own event: two requests that
    // arrive before the first is handled are taken one after the other.
    std::deque<CRequest> mReceived;
    CRequest mPending;
    CRequest mCurrent;
    std::int32_t mSign = 1;
    std::uint32_t mSpeedToGo = 0;
    std::int32_t mMaxSpeed = 0x7FFFFFFF;
    bool mUseBrake = false;
    std::int32_t mSpeedLimit = 0x7FFFFFFF;
    std::int32_t mAccelerationLimit = 0x7FFFFFFF;
    CManager2Encoder* mWindow = nullptr;
    IOPI::IDigitalInput* mSpeed = nullptr;
    CDrive* mDrive = nullptr;
    CMinTimeManager* mMinTime = nullptr;
    std::unique_ptr<CDisableStartManager> mDisableStart;
    std::unique_ptr<CImmediatelyBeforeStartControl> mBeforeStart;
    std::unique_ptr<CSpeedDistanceManager> mSpeedDistance;
    std::unique_ptr<CBlockingController> mBlocking;
    // Made at initialise.
    std::unique_ptr<CExceptionConsumer> mExceptionConsumer;
    std::unique_ptr<CUSSControl> mUss;
    CPositionHelpers mHelpers;
    // The request was answered already (its window is unknown).
    bool mAnswered = false;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
    std::uint16_t mObjectId = 1;
    TCSI::CObservableLong mMaxSpeedObservable;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
