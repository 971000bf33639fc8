// The stitch loop against the real upper-shaft control: the main drive
// takes the sewing mode's control for the SWC thread, the clock generator
// beats on the main shaft's trigger window, and a break stops the machine
// through the control and brings fade and break back to regular running.

#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/usc/cuppershaftcontrol.h"
#include "drive/usc/cuppershaftcontrolmgr.h"
#include "drive/usc/cuppershaftcontrolswc.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcclockgenerator.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcfadeandbreakcontroller.h"
#include "swc/swc/cswcmaindrivecomposition.h"
#include "swc/testing/crecordingcoorddistributor.h"
#include "swc/testing/crecordingsewingcontroller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The controller's answer to a stop: the stop position is reached.
class CStopAnsweringController : public SWC::test::CRecordingSewingController {
public:
    bool notifyMachineStopped() override
    {
        CRecordingSewingController::notifyMachineStopped();
        if (mainDrive != nullptr)
            mainDrive->doReleaseStopPositionReached();
        return true;
    }
};

class CMoveLog : public UMSI::CMsgUMSMoveToWindow::Receiver {
public:
    CMoveLog() { setDirectCall(true); }
    void onMessage(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        lastId = static_cast<std::int32_t>(m.getSequenceNumber());
        moves.push_back(m.mWindowName);
    }
    Strings take()
    {
        Strings out;
        out.swap(moves);
        return out;
    }
    Strings moves;
    std::int32_t lastId = 0;
};

class SwcStitchLoop : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        PARI::resetLatestValues();
        publish(PARI::SEW_SPEED_LIMIT, new PARI::CVariant(1000));
        USCI::IUpperShaftControlMGR::registerInstance(&mUsc);
        mThread = std::make_unique<OMThread>("SWC", 0, OXF::defaultStackSize, 100, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "SWC");
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
        mController.configuration = &mConfiguration;
        onSwc([this] {
            mDrive = std::make_unique<SWC::CSwcMainDriveComposition>(mController);
            mController.mainDrive = mDrive.get();
            mClock = std::make_unique<SWC::CSwcClockGenerator>(&mController, &mDistributor, mThread.get());
            EXPECT_TRUE(mDrive->startBehavior());
            EXPECT_TRUE(mClock->startBehavior());
            mClock->registerWindowReceiver();
        });
    }
    void TearDown() override
    {
        onSwc([this] {
            mClock.reset();
            mDrive.reset();
        });
        USC::CUpperShaftControl::releasePublicParameters();
        oxf::test::settle();
        mRunner.reset();
        mThread.reset();
        USCI::IUpperShaftControlMGR::unregisterInstance(&mUsc);
        PARI::resetLatestValues();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }
    void onSwc(std::function<void()> work)
    {
        mRunner->run(std::move(work));
        ASSERT_TRUE(oxf::test::settle());
    }
    void publish(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
            PARI::CParameterPtr(new PARI::CParameter(id, value)));
        oxf::test::settle();
    }
    void speedSensor(std::int32_t state, std::uint32_t value = 0)
    {
        mSpeedSensor.send(state, value);
        oxf::test::settle();
    }
    void shaftResult(std::int32_t state)
    {
        mResults.send(mMoves.lastId, state, 0u, 0);
        oxf::test::settle();
    }
    void window(bool in)
    {
        mWindows.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, std::string("NPX_Enable"), in, 1, 5000));
        oxf::test::settle();
    }
    Strings beats()
    {
        Strings out;
        for (const std::string& call : mDistributor.take())
            if (call.rfind("toNotify", 0) == 0)
                out.push_back(call);
        return out;
    }
    // The foot control starts the machine: the run condition holds and the
    // shaft answers that it turns.
    void startSewing()
    {
        speedSensor(MSSI::eMSSStop);
        speedSensor(MSSI::eMSSStartFC, 50);
        mConditions.send(std::string("SWC_SewingMode"), true);
        oxf::test::settle();
        ASSERT_FALSE(mMoves.take().empty());
        shaftResult(1);
    }

    USC::CUpperShaftControlMGR mUsc;
    SWC::CSwcConfiguration mConfiguration;
    CStopAnsweringController mController;
    SWC::test::CRecordingCoordDistributor mDistributor;
    CMoveLog mMoves;
    MSSI::CMsgMSSSet::Sender mSpeedSensor;
    UMSI::CMsgUMSResult::Sender mResults;
    CCVI::CMsgCCVConditionSetResult::Sender mConditions;
    UMSI::CMsgUMSPositionWindowReached::Sender mWindows;
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::unique_ptr<SWC::CSwcMainDriveComposition> mDrive;
    std::unique_ptr<SWC::CSwcClockGenerator> mClock;
};

TEST_F(SwcStitchLoop, TheSewingControlBeatsTheLoopAndABreakStopsAtTheStopPosition)
{
    onSwc([this] {
        mDrive->doRegisterMainDriveForRegularSewing();
        mDrive->doSetConditionsForSewingMode();
    });
    auto* control = dynamic_cast<USC::CUpperShaftControlSWC*>(mDrive->getUpperShaftControl());
    ASSERT_NE(control, nullptr);
    onSwc([this, control] { EXPECT_EQ(mUsc.getControl(mThread.get()), control); });

    startSewing();
    EXPECT_TRUE(mDrive->isMainDriveRunning());
    for (int stitch = 0; stitch < 2; ++stitch) {
        window(true);
        window(false);
    }
    EXPECT_EQ(beats(),
        (Strings { "toNotifyEnterRelativeCoordsWindow", "toNotifyEnterAbsoluteCoordsWindow",
            "toNotifyEnterRelativeCoordsWindow", "toNotifyEnterAbsoluteCoordsWindow" }));

    // A break of stop kind 1 stops at the preselected needle position.
    mMoves.take();
    onSwc([this] { mDrive->doReleaseBreakAtPreselected(); });
    EXPECT_EQ(mMoves.take(), (Strings { "USC_NeedleStopBottom" }));
    EXPECT_TRUE(mDrive->getFadeAndBreakController()->isWaitingForStopped());
    shaftResult(0);
    EXPECT_FALSE(mDrive->isMainDriveRunning());
    EXPECT_TRUE(mDrive->getFadeAndBreakController()->isRegularRunning());

    onSwc([this] { mDrive->doUnregisterMainDrive(); });
    onSwc([this] { EXPECT_EQ(mUsc.getControl(mThread.get()), nullptr); });
}

} // namespace
