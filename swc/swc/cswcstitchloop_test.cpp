// The stitch loop against the real upper-shaft control: the main drive
// takes the sewing mode's control for the SWC thread, the clock generator
// beats on the main shaft's trigger window, and a break stops the machine
// through the control and brings fade and break back to regular running.

#include "axes/ffyi/cmsgffysetworkfeedmm.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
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
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cinopgeometry.h"
#include "swc/swc/cinopreverse.h"
#include "swc/swc/csewingcontroller.h"
#include "swc/swc/csewingcontrollercb.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcclockgenerator.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcfadeandbreakcontroller.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/cswcmaindrivecomposition.h"
#include "swc/swc/cswcsewingworkerduallayercoords.h"
#include "swc/swc/iswccoorddistributor.h"
#include "swc/testing/cdevicelog.h"
#include "swc/testing/crecordingcoorddistributor.h"
#include "swc/testing/crecordingsewingcontroller.h"
#include "swc/testing/cswcmodechangertest.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswccommandsupplier.h"
#include "usp/usp/cusp2003commandsupplier.h"
#include "usp/usp/cusp2003stitchmanager.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cuspduallayeredcommand.h"
#include "usp/usp/iswcparts.h"
#include "usp/usp/iuspmanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The controller's answers to a command's break and to a stop.
class CStopAnsweringController : public SWC::test::CRecordingSewingController {
public:
    void handleFadeAndBreak(USPI::RcUspDualLayeredCommandPtr command, bool skip) override
    {
        CRecordingSewingController::handleFadeAndBreak(command, skip);
        if (command && mainDrive != nullptr)
            SWC::releaseFadeAndBreak(*mainDrive, nullptr, *command, skip);
    }
    bool notifyMachineStopped() override
    {
        CRecordingSewingController::notifyMachineStopped();
        if (mainDrive != nullptr)
            mainDrive->doReleaseStopPositionReached();
        return true;
    }
    // The tie-up ends in the worker, as in the sewing controller.
    bool doFinishTieUp() override
    {
        CRecordingSewingController::doFinishTieUp();
        return worker != nullptr && worker->doFinishTieUp();
    }
    SWC::CSwcSewingWorker* worker = nullptr;
};

// The change requests of ZEL_TIE_UP_STITCHES, by value.
class CTieUpRequests : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    CTieUpRequests() { listenToParameter(PARI::ZEL_TIE_UP_STITCHES, true); }
    void onMessage(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr parameter = m.getParameter();
        values.push_back(parameter->getValue(PARI::LAYER_TEMP)->getInt());
    }
    std::vector<std::int32_t> values;
};

class CMoveLog : public UMSI::CMsgUMSMoveToWindow::Receiver {
public:
    CMoveLog() { setDirectCall(true); }
    void onMessage(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        lastId = static_cast<std::int32_t>(m.getSequenceNumber());
        // A move without a window only changes the speed.
        moves.push_back(m.mWindowName.empty() ? "speed " + std::to_string(m.mSpeed) : m.mWindowName);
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

// The loop over the real processor front and the real coordinate
// distributor of the dual-layer worker: a compiled two-pattern combination
// is sewn into needle-position and fabric-feed moves.
class SwcStitchLoopWithProcessor : public SwcStitchLoop {
protected:
    void SetUp() override
    {
        SwcStitchLoop::SetUp();
        SWC::CSwcLogicalAxis::setMovesEnabled(true);
        // The devices are there, once, at position 0 steps.
        mNeedleState.send(std::optional<std::int32_t>(0), -4500, 4500, -4.5F, 4.5F, 0, 0.0F);
        mFeedYState.send(std::optional<std::int32_t>(0), std::optional<double>(0.0), -5000, 5000, -5.0F, 5.0F, 0, 0.0F);
        oxf::test::settle();
        for (USP::CUniversalSewingProcessor* facade : { &mFacade, &mReference }) {
            facade->setUserCallback(&mUser);
            facade->initializeMachineDefaults(0);
            USP::IUspManager& root = *facade->getRoot();
            const USP::RcElementPtr made = makeCombination(*root.getElementFactory());
            ASSERT_TRUE(root.getUspStitchManager()->selectCombination(made, true));
            // Sewn as a combination: outside the combination mode the
            // processor sews its first pattern again and again.
            if (sewnAsCombination())
                facade->setControlLinkValue(
                    PARI::makeParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true)), nullptr, true, true,
                    false, PARI::LAYER_TEMP);
            // As loaded through the mode's combination supplier.
            root.getUspStitchManager()->getCurrentSupplier()->setCombination(made);
            ASSERT_TRUE(facade->setCommandPosition(0, true));
        }
        mController.processor = &mFacade;
        SWC::CSWCHelper::setProcessor(&mFacade);
        onSwc([this] {
            mNeedleMoves = std::make_unique<SWC::test::CLogged<NPXI::CMsgNPXMoveToPositionMm>>(
                mDevices, [](const NPXI::CMsgNPXMoveToPositionMm& m) { return "NPX " + SWC::test::mm(m.mMm); });
            mFeedMoves = std::make_unique<SWC::test::CLogged<FFYI::CMsgFFYSetWorkFeedMm>>(
                mDevices, [](const FFYI::CMsgFFYSetWorkFeedMm& m) { return "FFY " + SWC::test::mm(m.mFeedMm); });
            // The worker's clock generator takes the window from the one
            // of the plain fixture.
            mClock->unregisterWindowReceiver();
            mWorker = std::make_unique<SWC::CSwcSewingWorkerDualLayerCoords>(
                mConfiguration, mController, &SWC::createCoordDistributor, std::make_unique<SWC::CSwcAxisServer>());
            mWorker->doReadConfiguration();
            EXPECT_TRUE(mWorker->doStartBehavior());
            EXPECT_TRUE(mWorker->doPrepareSewingMode());
            mWorker->doRegisterCB();
            // The start of the combination, as the combination starter asks.
            mWorker->doForceProcessTrigger();
        });
        mDevices.take();
    }
    void TearDown() override
    {
        onSwc([this] {
            mWorker.reset();
            mNeedleMoves.reset();
            mFeedMoves.reset();
        });
        SWC::CSWCHelper::setProcessor(nullptr);
        NPXI::CMsgNPXStateChanged::channel().clearKeptMessage();
        FFYI::CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        SwcStitchLoop::TearDown();
    }
    virtual USP::RcElementPtr makeCombination(USP::IElementFactory& factory) { return twoPatterns(factory); }
    virtual bool sewnAsCombination() const { return true; }
    // Two patterns of one segment whose stitches step on in Y, sewn once:
    // the end of the combination's last repetition is its break.
    static USP::RcElementPtr twoPatterns(USP::IElementFactory& factory)
    {
        USP::RcElementPtr made(factory.createCombination());
        made->addPropertyParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(1),
                                    new PARI::CVariant(1), new PARI::CVariant(99)))
                .get());
        for (const std::vector<float>& steps : { std::vector<float> { 0.5F, -0.5F, 1.0F }, { 0.25F, 0.75F } })
            addPattern(factory, *made, steps);
        return made;
    }
    // A pattern of one segment whose actions step by the given X, each 1.5
    // further on in Y.
    static void addPattern(USP::IElementFactory& factory, USP::AElement& combination, const std::vector<float>& steps)
    {
        USP::AElement* pattern = factory.createPattern();
        combination.addChild(pattern);
        USP::AElement* segment = factory.createSegment();
        pattern->addChild(segment);
        float y = 0.0F;
        for (const float x : steps) {
            USP::AElement* action = factory.createAction();
            action->setX(x);
            y += 1.5F;
            action->setY(y);
            segment->addChild(action);
        }
    }
    // The command the reference front hands out next.
    USPI::RcUspDualLayeredCommandPtr referenceCommand()
    {
        USPI::RcUspDualLayeredCommandPtr next = mReference.getNextUspDualLayeredCommand(mReferencePrevious);
        if (next)
            mReferencePrevious = next;
        return next;
    }

    USP::test::CRecordingUserCB mUser;
    USP::CUniversalSewingProcessor mFacade;
    USP::CUniversalSewingProcessor mReference;
    USPI::RcUspDualLayeredCommandPtr mReferencePrevious
        = USP::CUspDualLayeredCommand::create(10, 0.0, 0.0, 0.0, 0.0, 0.0, false);
    NPXI::CMsgNPXStateChanged::Sender mNeedleState;
    FFYI::CMsgFFYWorkFeedStateChanged::Sender mFeedYState;
    SWC::test::CDeviceLog mDevices;
    std::unique_ptr<SWC::test::CLogged<NPXI::CMsgNPXMoveToPositionMm>> mNeedleMoves;
    std::unique_ptr<SWC::test::CLogged<FFYI::CMsgFFYSetWorkFeedMm>> mFeedMoves;
    std::unique_ptr<SWC::CSwcSewingWorkerDualLayerCoords> mWorker;
};

TEST_F(SwcStitchLoopWithProcessor, EachEntryMovesTheNeedleToTheCommandsXAndTheLastCommandsBreakStopsTheMachine)
{
    onSwc([this] {
        mDrive->doRegisterMainDriveForRegularSewing();
        mDrive->doSetConditionsForSewingMode();
    });
    ASSERT_NE(dynamic_cast<USC::CUpperShaftControlSWC*>(mDrive->getUpperShaftControl()), nullptr);
    // The preselected needle stop is up: only stop kind 1 stops at the top.
    publish(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, new PARI::CVariant(true));
    startSewing();
    SWC::CSwcFadeAndBreakController* fadeAndBreak = mDrive->getFadeAndBreakController();
    ASSERT_TRUE(fadeAndBreak->isRegularRunning());
    // The start of the combination took the first command.
    ASSERT_TRUE(referenceCommand());
    // Per stitch: its pattern, break mode and start-fading flag, and what
    // the shaft was asked on the entry.
    std::vector<std::string> stitches;
    for (std::int32_t breakMode = 0; breakMode == 0;) {
        ASSERT_LT(stitches.size(), 10u) << "the combination has no end";
        const USPI::RcUspDualLayeredCommandPtr expected = referenceCommand();
        ASSERT_TRUE(expected);
        breakMode = expected->getBreakMode();
        std::int32_t pattern = 0, segment = 0, action = 0;
        mReference.getRoot()->getProcessor()->getIterator().getPosition(pattern, segment, action);
        window(true);
        EXPECT_EQ(mDevices.take(), (Strings { "NPX " + SWC::test::mm(expected->getPositionX()) })) << stitches.size();
        std::string stitch = std::to_string(pattern) + " break " + std::to_string(breakMode)
            + (expected->getBreakFlag() ? " fade" : "");
        for (const std::string& move : mMoves.take())
            stitch += ", " + move;
        stitches.push_back(stitch);
        window(false);
        EXPECT_EQ(mDevices.take(), (Strings { "FFY " + SWC::test::mm(expected->getFabricFeedY()) })) << stitches.size();
    }
    // Both patterns are sewn to the end of the combination; the fading
    // speed comes with the first stitch that asks for fading, and the end's
    // stop kind 1 stops at the preselected needle position.
    EXPECT_EQ(stitches,
        (std::vector<std::string> {
            "0 break 0", "1 break 0 fade, speed 60", "1 break 0 fade", "-1 break 1, USC_NeedleStopTop" }));
    EXPECT_TRUE(fadeAndBreak->isWaitingForStopped());
    shaftResult(0);
    EXPECT_FALSE(mDrive->isMainDriveRunning());
    EXPECT_TRUE(fadeAndBreak->isRegularRunning());
    // Backwards the window beats nothing.
    mWindows.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, std::string("NPX_Enable"), true, -1, 0));
    oxf::test::settle();
    EXPECT_TRUE(mDevices.take().empty());
}

TEST_F(SwcStitchLoopWithProcessor, ARestartOfTheSupplyGivesTheStitchHistoryTheConfiguredSize)
{
    const auto& supplier = static_cast<USP::CUsp2003CommandSupplier&>(*mFacade.getRoot()->getUspCommandSupplier());
    const auto& regular = static_cast<const USP::CSwcCommandSupplier&>(*supplier.getRegularSupplier());
    EXPECT_EQ(regular.getHistoryCapacity(), 20u);
    SWC::test::setConfigurationKey(mConfiguration, "BackSteppingHistorySize", "30");
    onSwc([this] { mWorker->handleRestartSegment(0); });
    EXPECT_EQ(regular.getHistoryCapacity(), 30u);
}

TEST_F(SwcStitchLoopWithProcessor, TheWorkerAsksTheRealSupplyAndMarksIt)
{
    const auto& supplier = static_cast<USP::CUsp2003CommandSupplier&>(*mFacade.getRoot()->getUspCommandSupplier());
    onSwc([this] {
        EXPECT_EQ(mWorker->queryCommandSupplier(), 1) << "regular sewing";
        EXPECT_FALSE(mWorker->prepareCurrentStitchUpdate()) << "regular sewing moves no selection";
        mWorker->setCommandSupplierFlag(1);
    });
    EXPECT_EQ(supplier.getCommandSupplierFlag(), 1);
    onSwc([this] {
        mFacade.activateTieUpStitches({});
        EXPECT_EQ(mWorker->queryCommandSupplier(), 2);
        mWorker->insertSecuringStitchAtNeedle(0);
    });
    EXPECT_TRUE(supplier.getTieUpGenerator()->hasFinalCommand()) << "the tie-up ends at the needle";
    EXPECT_EQ(supplier.getCommandSupplierFlag(), 0);
}

// The tie-up generator's end reaches the worker through the processor's
// user callback: no more tie-up stitches are asked for.
TEST_F(SwcStitchLoopWithProcessor, TheEndOfATieUpSequenceRequestsNoMoreTieUpStitches)
{
    SWC::CSewingControllerCB callback(mController);
    mController.worker = mWorker.get();
    std::unique_ptr<CTieUpRequests> requests;
    onSwc([&] {
        requests = std::make_unique<CTieUpRequests>();
        mDrive->doRegisterMainDriveForRegularSewing();
        mDrive->doSetConditionsForSewingMode();
    });
    startSewing();
    onSwc([&] {
        mFacade.setUserCallback(&callback);
        mFacade.activateTieUpStitches({});
    });
    // The next beat fetches from the tie-up generator, whose list is done.
    window(true);
    EXPECT_THAT(mController.take(), ::testing::Contains("doFinishTieUp"));
    EXPECT_EQ(requests->values, (std::vector<std::int32_t> { 0 }));
    onSwc([&] {
        mFacade.setUserCallback(&mUser);
        requests.reset();
    });
}

} // namespace

namespace {

// The operations on a combination that the loop sews.
class SwcStitchLoopOperations : public SwcStitchLoopWithProcessor {
protected:
    void startRun()
    {
        onSwc([this] {
            mDrive->doRegisterMainDriveForRegularSewing();
            mDrive->doSetConditionsForSewingMode();
        });
        startSewing();
        ASSERT_TRUE(referenceCommand()) << "the start took the first command";
    }
    // One stitch: the move of the entry, then that of the exit.
    Strings stitch()
    {
        window(true);
        Strings moves = mDevices.take();
        window(false);
        for (const std::string& move : mDevices.take())
            moves.push_back(move);
        return moves;
    }
};

TEST_F(SwcStitchLoopOperations, AReverseRequestWhileRunningNegatesTheFeedsThatFollow)
{
    startRun();
    USPI::RcUspDualLayeredCommandPtr expected = referenceCommand();
    ASSERT_TRUE(expected);
    EXPECT_EQ(stitch(),
        (Strings {
            "NPX " + SWC::test::mm(expected->getPositionX()), "FFY " + SWC::test::mm(expected->getFabricFeedY()) }));
    onSwc([this] { SWC::CInOpTemporaryReverseSewingStart(mController).execute(); });
    for (int i = 0; i < 2; ++i) {
        expected = referenceCommand();
        ASSERT_TRUE(expected);
        EXPECT_EQ(stitch(),
            (Strings { "NPX " + SWC::test::mm(expected->getPositionX()),
                "FFY " + SWC::test::mm(-expected->getFabricFeedY()) }))
            << i;
    }
}

} // namespace

namespace {

// One pattern of one segment sewn in single mode, half as wide as the
// needle's range: its stitches swing 2.25 mm to either side of the middle.
class SwcStitchLoopScale : public SwcStitchLoopOperations {
protected:
    bool sewnAsCombination() const override { return false; }
    USP::RcElementPtr makeCombination(USP::IElementFactory& factory) override
    {
        USP::RcElementPtr made(factory.createCombination());
        addPattern(factory, *made, { 0.0F, 2.25F, -2.25F, -2.25F, 2.25F });
        return made;
    }
};

// The machine scale counts against the needle's whole range: the request
// is held at the segment's largest scale, 1.0, which sews this pattern at
// twice its width.
TEST_F(SwcStitchLoopScale, AScaleRequestOf2WhileStoppedDoublesTheNeedleMovesOfTheNextRun)
{
    const PARI::CParameterPtr scale = mFacade.getControlLinkParameter(PARI::SEW_SCALE_X, -1, -1, -1);
    ASSERT_TRUE(scale) << "the segment's scale is in the scope of the stitch at the needle";
    EXPECT_FLOAT_EQ(scale->getValue(PARI::LAYER_TEMP, true)->getFloat(), 0.5F);
    EXPECT_FLOAT_EQ(scale->getMaxValue()->getFloat(), 1.0F);
    onSwc([this] {
        SWC::CInOpScaleXY(mController)
            .onParameterChanged(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(2.0F))));
    });
    EXPECT_FLOAT_EQ(scale->getValue(PARI::LAYER_TEMP, true)->getFloat(), 1.0F);

    startRun();
    Strings sewn, doubled;
    double widest = 0.0;
    for (int i = 0; i < 5; ++i) {
        const USPI::RcUspDualLayeredCommandPtr expected = referenceCommand();
        ASSERT_TRUE(expected);
        widest = std::max(widest, std::fabs(expected->getPositionX()));
        doubled.push_back("NPX " + SWC::test::mm(2.0 * expected->getPositionX()));
        doubled.push_back("FFY " + SWC::test::mm(expected->getFabricFeedY()));
        for (const std::string& move : stitch())
            sewn.push_back(move);
    }
    EXPECT_DOUBLE_EQ(widest, 2.25) << "the unscaled pattern swings to 2.25 mm";
    EXPECT_EQ(sewn, doubled);
}

} // namespace
