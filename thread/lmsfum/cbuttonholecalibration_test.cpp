/*
 * Runs the button hole calibration inside a real length measurement manager, with faked I/O
 * points, faked persistence and fake time, and checks what it sends. Setup publishes the feed's
 * range and starts the manager; entering the sub mode then creates the calibration, and posted
 * messages with elapsed time drive it from there. Receivers for moves, feed calibrations,
 * responses, condition checks and parameters write into one shared log, so a single comparison
 * also proves the order across message types. Log and trace are emptied when read, so a test
 * discards what came before the step it wants to judge.
 */
#include "thread/lmsfum/cbuttonholecalibration.h"

#include "axes/testing/cloggedreceiver.h"
#include "axes/testing/pfrtestsupport.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/iopicmdtestsupport.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/testing/plaitestsupport.h"
#include "thread/lmsfum/clengthmeasurementsystemmgr.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/csensitivityadjust.h"
#include "thread/lmsfum/lmsfumtrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace LMSFum {
namespace {

    using namespace std::chrono_literals;
    using TTexts = std::vector<std::string>;
    using TValues = std::vector<std::int32_t>;
    using AXES::test::CTextLog;
    template <class M> using CLogged = AXES::test::CLoggedReceiver<M>;

    // Steps come first, then the behavior, so "move -400 1" is a move to step -400 with behavior
    // 1.
    std::string moveText(const FFYI::CMsgFFYMoveToPositionSteps& m)
    {
        return "move " + std::to_string(m.mPositionSteps) + " " + std::to_string(m.mBehavior);
    }
    std::string calibrateText(const FFYI::CMsgFFYCalibrate& m) { return "calibrate " + std::to_string(m.mBehavior); }
    // The tests see 1 once the conditions are valid, 3 after a stored result, and 4 after a stop
    // before the run or a failure.
    std::string responseText(const SRCI::CMsgSRCTestResponse& m)
    {
        return "response " + std::to_string(m.getResponse());
    }
    std::string checkText(const CCVI::CMsgCCVCheckConditionSet& m) { return "check " + m.mConditionName; }
    using AXES::test::changedText;
    using AXES::test::CLoggedParameters;
    using AXES::test::requestText;

    // Stores, or refuses at once, or never answers.
    class CRefusingPersistence : public PLAI::test::CFakePersistence {
    public:
        enum EStore { eStores, eRefuses, eSilent };
        // The class name is noted here for the two modes that bypass the base class, which
        // otherwise handles the store and its answer.
        void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback) override
        {
            if (store == eStores)
                return CFakePersistence::storeObject(object, callback);
            stores.emplace_back(object.getClassName());
            // The refusal arrives inside the storeObject call itself, so the caller has to cope
            // with an answer before its own call has returned.
            if (store == eRefuses)
                callback->signalStatus(PLAI::kStatusFailure);
            else
                pending = callback;
        }
        EStore store = eStores;
        // Not owned. It holds the callback of a store left unanswered, so that a test can answer
        // after the calibration has given up waiting.
        PLAI::IReceiveDataCB* pending = nullptr;
    };

    // The calibration on the "LMS" thread with the sensor's points, a
    // stored configuration (sensitivities 40 and 60) and the fabric feed's
    // range from -400 to 401.
    class ButtonHoleCalibrationTest : public IOPI::test::CWorkerThreadTest {
    protected:
        ButtonHoleCalibrationTest()
            : CWorkerThreadTest("LMS", "LMS", getTraceArea())
        {
        }
        void setUpServices() override
        {
            PARI::resetLatestValues();
            mPersistence = std::make_unique<CRefusingPersistence>();
            // The 50 ms delay configured here is the time stroke() lets pass after each stroke;
            // the two have to be changed together.
            mPersistence->stored[CLMSFumConfiguration::kClassName]
                = "<LMSFum_CLMSFumConfiguration ID=\"1\" VERSION=\"0\"><CalibrationDelayMs>50 "
                  "</CalibrationDelayMs></LMSFum_CLMSFumConfiguration>\r\n";
            // 40 and 60 differ from each other and from the first values of a run, so the channel
            // outputs show which writes come from the stored set.
            mPersistence->stored[CLMSFumConfiguration::kParameterSet]
                = AXES::test::storedSet(CLMSFumConfiguration::kParameterSet,
                    { new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, new PARI::CVariant(40)),
                        new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, new PARI::CVariant(60)) });
            mCounter.rangeMax = 65535;
            mPoints->registerIOPoint("diLmsAbCounter", &mCounter);
            mPoints->registerIOPoint(CSensitivityAdjust::kChannelA, &mChannelA);
            mPoints->registerIOPoint(CSensitivityAdjust::kChannelB, &mChannelB);
            mPoints->registerIOPoint(CSensitivityAdjust::kFilter, &mFilter);
        }
        void tearDownServices() override
        {
            // The points are members of the fixture and are registered by address, so they are
            // taken out before the fixture goes away.
            for (const char* name : { "diLmsAbCounter", CSensitivityAdjust::kChannelA, CSensitivityAdjust::kChannelB,
                     CSensitivityAdjust::kFilter })
                mPoints->unregisterIOPoint(name);
            mPersistence.reset();
            PARI::resetLatestValues();
        }
        void SetUp() override
        {
            CWorkerThreadTest::SetUp();
            // The receivers exist before the manager does, so nothing it sends while starting is
            // missed.
            mMoves = makeOnThread<CLogged<FFYI::CMsgFFYMoveToPositionSteps>>(mLog, &moveText, true);
            mCalibrates = makeOnThread<CLogged<FFYI::CMsgFFYCalibrate>>(mLog, &calibrateText, true);
            mResponses = makeOnThread<CLogged<SRCI::CMsgSRCTestResponse>>(mLog, &responseText, true);
            mChecks = makeOnThread<CLogged<CCVI::CMsgCCVCheckConditionSet>>(mLog, &checkText, true);
            mRequests = makeOnThread<CLoggedParameters<PARI::CMsgPARChangeParameter>>(mLog,
                std::vector<std::int32_t> { PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A,
                    PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, PARI::SRC_CALIBRATION_LMS_DONE },
                &requestText);
            mChanged = makeOnThread<CLoggedParameters<PARI::CMsgPARParameterChanged>>(mLog,
                std::vector<std::int32_t> { PARI::ZEL_LMS_CHANNEL_A_SENSITIVITY, PARI::ZEL_LMS_CHANNEL_B_SENSITIVITY },
                &changedText);
            // Sent before the manager and the calibration exist. The channel keeps the message,
            // and that is how a calibration created later learns the range of -400 to 401 without
            // a new move.
            feedState();
            mManager = std::make_unique<CLengthMeasurementSystemMGR>();
            THM::registerThreadOwner(mManager.get());
            mOn = std::make_unique<oxf::test::Runner>(mManager->getThread());
            // The manager's steps run on its own thread and in this order: subsystems, relations,
            // configuration, then initialization, which confirms through mToken.
            onManager([this] {
                mManager->doCreateSubSystem();
                EXPECT_TRUE(mManager->doResolveRelations());
                EXPECT_TRUE(mManager->doReadConfiguration());
                mManager->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
            });
        }
        void TearDown() override
        {
            // Terminating comes first and on the manager's thread, while the runner still exists;
            // the runner is released before the manager whose thread it uses.
            onManager([this] { mManager->doTerminate(); });
            mOn.reset();
            mManager.reset();
            mMoves.reset();
            mCalibrates.reset();
            mResponses.reset();
            mChecks.reset();
            mRequests.reset();
            mChanged.reset();
            // The kept feed state would otherwise outlive this test and give its range to whatever
            // runs next.
            FFYI::CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
            CWorkerThreadTest::TearDown();
        }
        // The argument types are deduced and handed on to M::create, which is why callers spell
        // out std::int32_t or std::optional. The values are captured by reference, so this relies
        // on onThread running the lambda before it returns.
        template <class M, class... A> void post(A... values)
        {
            onThread([&] {
                typename M::Sender sender;
                sender.sendMessage(M::create(true, values...));
            });
        }
        // A finished move of the fabric feed Y.
        void feedState()
        {
            // The same message serves two purposes: before a run it supplies the range, and during
            // a run its arrival marks the end of the current stroke.
            post<FFYI::CMsgFFYWorkFeedStateChanged>(std::optional<std::int32_t> {}, std::optional<double> {},
                std::int32_t { -400 }, std::int32_t { 401 }, -5.0F, 5.0F, std::int32_t { 0 }, 0.0F);
        }
        // The default sub mode is the one that creates a calibration. The confirmation goes to
        // mModeToken, apart from the one used for initialization.
        void enterSubMode(SYMI::ESYMISubModes subMode = SYMI::ESYMISubModes::CalibrationButtonhole)
        {
            onManager([this, subMode] {
                mManager->doEnterAnyRunMode(SYMI::ERunModes::Service, subMode,
                    SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mModeToken)));
            });
        }
        // Valid only between entering CalibrationButtonhole and the next mode change; outside that
        // getCalibration() is null, and tests of those cases look at the pointer instead.
        CButtonHoleCalibration& calibration() const { return *mManager->getCalibration(); }
        std::string state() const { return calibration().getStateName(); }
        // 0 starts a run, 1 is refused in idle with an error, and 2 stops a run that still waits
        // for its conditions.
        void command(std::int32_t command) { post<SRCI::CMsgSRCTestCommand>(command); }
        void conditions(bool ok)
        {
            // The name has to equal kConditionSet; it is written out so that a changed constant
            // shows up as a failing test.
            post<CCVI::CMsgCCVConditionSetResult>(std::string("LMS_ButtonHoleCalibration"), ok);
        }
        // Start, valid conditions, and the fabric feed's calibration time.
        void run()
        {
            // Afterwards the chart is in calibrating, both channels stand at 20 and the first
            // stroke, to -400, is under way. The next stroke() call therefore judges the value 20.
            enterSubMode();
            command(0);
            conditions(true);
            oxf::test::advance(1000ms);
        }
        // One stroke ends, with or without 16 pulses, and the delay passes.
        void stroke(bool signal)
        {
            // 16 is kSignalPulses, the smallest step the tests use as a signal. The counter is
            // never set back, so a later stroke without pulses counts as no signal because the
            // count has not moved since the last one. The pulses must be added before the stroke's
            // end is reported.
            if (signal)
                mCounter.value += 16;
            feedState();
            oxf::test::advance(50ms);
        }
        TTexts takeLog()
        {
            // Messages may still be under way between the threads; without settling first, the log
            // could be read too early.
            oxf::test::settle();
            return mLog.take();
        }
        TTexts errors()
        {
            TTexts out;
            // Trace lines begin with their level, and 2 marks an error. Lines of other levels are
            // dropped for good here, so a test that needs them calls takeLines() itself.
            for (const std::string& line : takeLines())
                if (line.rfind("2 ", 0) == 0)
                    out.push_back(line.substr(2));
            return out;
        }

        std::unique_ptr<CRefusingPersistence> mPersistence;
        IOPI::test::CFakeInput mCounter;
        IOPI::test::CFakeOutput mChannelA;
        IOPI::test::CFakeOutput mChannelB;
        IOPI::test::CFakeOutput mFilter;
        AXES::test::CTokenOwner mToken;
        AXES::test::CTokenOwner mModeToken;
        // Declared before the receivers that write into it, so it is destroyed after them.
        CTextLog mLog;
        std::shared_ptr<CLogged<FFYI::CMsgFFYMoveToPositionSteps>> mMoves;
        std::shared_ptr<CLogged<FFYI::CMsgFFYCalibrate>> mCalibrates;
        std::shared_ptr<CLogged<SRCI::CMsgSRCTestResponse>> mResponses;
        std::shared_ptr<CLogged<CCVI::CMsgCCVCheckConditionSet>> mChecks;
        std::shared_ptr<CLoggedParameters<PARI::CMsgPARChangeParameter>> mRequests;
        std::shared_ptr<CLoggedParameters<PARI::CMsgPARParameterChanged>> mChanged;
        std::unique_ptr<CLengthMeasurementSystemMGR> mManager;
    };

    // -400 to 401: a stroke range of 801 and strokes to -400 and +400.
    TEST_F(ButtonHoleCalibrationTest, ARunStrokesTheFeedOverHalfItsRange)
    {
        enterSubMode();
        EXPECT_TRUE(mModeToken.done);
        EXPECT_FALSE(mModeToken.failed);
        EXPECT_EQ(state(), "idle");
        takeLog();
        command(0);
        EXPECT_EQ(takeLog(), (TTexts { "check LMS_ButtonHoleCalibration" }));
        conditions(true);
        EXPECT_EQ(calibration().getStrokeRange(), 801);
        EXPECT_EQ(calibration().getHalfStroke(), 400);
        // The start is answered as soon as the conditions are valid, before the feed has been
        // calibrated.
        EXPECT_EQ(takeLog(), (TTexts { "response 1", "calibrate 0" }));
        EXPECT_EQ(state(), "waitForFFYInitialization");
        oxf::test::advance(1000ms);
        // The feed goes to the middle first and then to the negative end; from there each finished
        // stroke reverses the sign.
        EXPECT_EQ(takeLog(), (TTexts { "move 0 1", "move -400 1" }));
        stroke(false);
        stroke(false);
        EXPECT_EQ(takeLog(), (TTexts { "move 400 1", "move -400 1" }));
        // Both channels: 0 at the start, then 20, 40, 60.
        EXPECT_EQ(mChannelA.values, (TValues { 40, 40, 0, 20, 40, 60 }));
        // The leading 60s, like the 40s of channel A, are the stored values written before the
        // run. Until a first signal is found both channels rise together by 20 per stroke.
        EXPECT_EQ(mChannelB.values, (TValues { 60, 60, 0, 20, 40, 60 }));
        // A stop is ignored while running.
        command(2);
        EXPECT_EQ(state(), "calibrating");
        EXPECT_EQ(takeLog(), TTexts {});
    }

    // A change request from outside may put any value into the stored set.
    TEST_F(ButtonHoleCalibrationTest, AStoredSensitivityThatIsNoNumberCountsAsZero)
    {
        // The change reaches the stored set before the sub mode is entered, so the calibration
        // meets a text where it expects a number.
        onThread([] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender().send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, new PARI::CVariant(std::string("x")))));
        });
        oxf::test::settle();
        takeLines();
        enterSubMode();
        // The bad value costs an error line but does not block the mode: the token is confirmed
        // and no assertion is raised.
        EXPECT_TRUE(mModeToken.done);
        EXPECT_EQ(errors(),
            (TTexts { "SRC_CALIBRATION_LMS_SENSITIVITY_A has no number in "
                + std::string(CLMSFumConfiguration::kParameterSet) }));
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ButtonHoleCalibrationTest, StopAndStepCommandsBeforeTheRun)
    {
        enterSubMode();
        takeLog();
        takeLines();
        command(1);
        EXPECT_EQ(errors(), (TTexts { "does not know how to handle this command )" }));
        EXPECT_EQ(state(), "idle");
        command(0);
        // The start is still waiting for the condition result here, so the stop takes effect and
        // is answered with 4.
        command(2);
        EXPECT_EQ(state(), "idle");
        EXPECT_EQ(takeLog(), (TTexts { "check LMS_ButtonHoleCalibration", "response 4" }));
        // Conditions not valid: back without an answer.
        command(0);
        conditions(false);
        EXPECT_EQ(state(), "idle");
        EXPECT_EQ(takeLog(), (TTexts { "check LMS_ButtonHoleCalibration" }));
    }

    // A signal at the first stroke adds 10 (30); then A down by 5 until the
    // signal goes, up by 1 until it comes, B alike; stored with the
    // parameters and published as the new defaults.
    TEST_F(ButtonHoleCalibrationTest, ASuccessfulRunStoresBothSensitivities)
    {
        run();
        // The first signal comes at 20, and 20 + 10 gives the coarse value 30 from which both
        // channels later step down.
        stroke(true);
        EXPECT_EQ(calibration().getCoarseA(), 30);
        EXPECT_EQ(calibration().getPhase(), CButtonHoleCalibration::eCS_CoraseAdjustA);
        stroke(true); // A 25: still a signal
        stroke(false); // A 20: gone
        EXPECT_EQ(calibration().getPhase(), CButtonHoleCalibration::eCS_FineAdjustA);
        stroke(false); // A 21
        stroke(true); // A 22: back
        EXPECT_EQ(calibration().getPhase(), CButtonHoleCalibration::eCS_CoraseAdjustB);
        stroke(false); // B 25: gone
        // Emptied before the last stroke, so the comparison below holds just what the end of the
        // run sends.
        takeLog();
        takeLines();
        stroke(true); // B 26: back
        EXPECT_EQ(calibration().getFineA(), 22);
        EXPECT_EQ(calibration().getFineB(), 26);
        // 268 and 269 are the two stored sensitivities and 264 the done flag. The new defaults,
        // 191 and 192, are published after these requests, and response 3 comes last, so whoever
        // receives it can count on the values being out.
        EXPECT_EQ(takeLog(),
            (TTexts { "move 0 1", "calibrate 0", "request 268 22", "request 269 26", "request 264 1", "changed 191 22",
                "changed 192 26", "response 3" }));
        const TTexts lines = takeLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "4 calibration done: values (A, B)22, 26"), lines.end());
        EXPECT_EQ(mPersistence->stores, (TTexts { CLMSFumConfiguration::kClassName }));
        EXPECT_EQ(state(), "idle");
        EXPECT_EQ(mChannelA.values.back(), 22);
        EXPECT_EQ(mChannelB.values.back(), 26);
    }

    // Channel A found only at 220: still done, and stored as 220.
    TEST_F(ButtonHoleCalibrationTest, AChannelFoundAtTheHighestValueIsStoredAsIt)
    {
        run();
        stroke(true); // 30
        stroke(false); // A 25: gone
        // From 25, where the signal went, A climbs by 1 per stroke. The loop ends as soon as 220
        // is set, before the stroke at 220 is judged, so the signal can still come back at the
        // limit.
        while (calibration().getFineA() < CButtonHoleCalibration::kHighest)
            stroke(false);
        stroke(true); // A 220: back
        EXPECT_EQ(calibration().getPhase(), CButtonHoleCalibration::eCS_CoraseAdjustB);
        // B starts from the coarse value 30 too, so its first step is 25 however far A had to
        // climb.
        stroke(false); // B 25
        takeLog();
        stroke(true); // B 26
        EXPECT_EQ(takeLog(),
            (TTexts { "move 0 1", "calibrate 0", "request 268 220", "request 269 26", "request 264 1",
                "changed 191 220", "changed 192 26", "response 3" }));
    }

    // Four restarts pass; the fifth time coarse A passes 220 the run fails.
    TEST_F(ButtonHoleCalibrationTest, WithoutASignalTheFifthPassFails)
    {
        run();
        takeLines();
        for (int pass = 0; pass < 5; ++pass) {
            // Checked at the start of each pass, so an error from any of the first four passes
            // would show here; the fifth is judged after the loop.
            EXPECT_EQ(errors(), TTexts {}) << pass;
            EXPECT_EQ(state(), "calibrating");
            // 20, 40 ... 240: above 220 after the twelfth stroke.
            for (int i = 0; i < 12; ++i)
                stroke(false);
        }
        EXPECT_EQ(errors(), (TTexts { "no LMS Signal detected" }));
        // The failure is traced at once, but the chart stays in this state for 1 s before it
        // answers 4 and returns to idle.
        EXPECT_EQ(state(), "ROOT_calibrating");
        takeLog();
        oxf::test::advance(1000ms);
        EXPECT_EQ(takeLog(), (TTexts { "response 4" }));
        EXPECT_EQ(state(), "idle");
    }

    // A stroke that does not end within 5 s fails the run.
    TEST_F(ButtonHoleCalibrationTest, AStrokeThatDoesNotEndFailsTheRun)
    {
        run();
        takeLines();
        takeLog();
        // No feed state is posted, so the 5 s limit of calibrating expires.
        oxf::test::advance(5000ms);
        EXPECT_EQ(errors(), (TTexts { "FFY motion failed" }));
        oxf::test::advance(1000ms);
        // The log was emptied before the wait, so this also shows that no further move is sent
        // after the failure.
        EXPECT_EQ(takeLog(), (TTexts { "response 4" }));
    }

    // A store that fails, or does not answer in time, is reported failed;
    // the defaults stay and nothing halts.
    TEST_F(ButtonHoleCalibrationTest, AStoreThatFailsIsAFailedTest)
    {
        for (bool answers : { true, false }) {
            SCOPED_TRACE(answers);
            mPersistence->store = answers ? CRefusingPersistence::eRefuses : CRefusingPersistence::eSilent;
            run();
            // The strokes of the successful run again: 20 gives 30, A is seen at 25, lost at 20
            // and 21 and back at 22, B is lost at 25 and back at 26. The run thus reaches the
            // store, and only its outcome differs.
            for (bool signal : { true, true, false, false, true, false, true })
                stroke(signal);
            // A refusal has already been answered at this point; a silent store needs the whole
            // limit to pass before it counts as failed.
            if (!answers)
                oxf::test::advance(std::chrono::milliseconds(CButtonHoleCalibration::kStoreLimitMs));
            EXPECT_EQ(errors(), (TTexts { "LMS Adjustment-Values not stored" }));
            const TTexts log = takeLog();
            EXPECT_EQ(log.back(), "response 4");
            // The new default must not be published when the store has failed, even though the run
            // itself found 22.
            EXPECT_EQ(std::count(log.begin(), log.end(), "changed 191 22"), 0);
            EXPECT_EQ(state(), "idle");
            // A success that comes after the time limit must change nothing: the failure has been
            // reported, and the log checked below has to stay empty. The pointer is cleared before
            // the call, so the callback is answered once.
            if (mPersistence->pending != nullptr)
                std::exchange(mPersistence->pending, nullptr)->signalStatus(PLAI::kStatusSuccess);
            EXPECT_EQ(takeLog(), TTexts {});
            // Ends this calibration, so that the next round's run() enters the sub mode with a new
            // one.
            onManager([this] { mManager->doPrepareModeChange(SYMI::CConfirmationTokenPtr()); });
        }
    }

    // The next mode change ends the calibration, also in a run; only
    // CalibrationButtonhole makes one.
    TEST_F(ButtonHoleCalibrationTest, AModeChangeEndsTheCalibrationInAnyState)
    {
        enterSubMode(SYMI::ESYMISubModes::CalibrateThreadTension);
        EXPECT_EQ(mManager->getCalibration(), nullptr);
        run();
        stroke(false);
        onManager([this] { mManager->doPrepareModeChange(SYMI::CConfirmationTokenPtr()); });
        EXPECT_EQ(mManager->getCalibration(), nullptr);
        takeLog();
        // As long as kStoreLimitMs and longer than the 1 s and 5 s limits of the chart, so a timer
        // left over from the ended run would have fired by now.
        oxf::test::advance(10000ms);
        // A feed state and a start command would each make a living calibration send something;
        // the empty log shows that it no longer receives them.
        feedState();
        command(0);
        EXPECT_EQ(takeLog(), TTexts {});
    }

} // namespace
} // namespace LMSFum
