/*
 * Drives the lower thread observer through its manager and checks what comes out. The fixture runs
 * the manager on its own thread, posts messages from a second one and lets the work settle before
 * it looks. Results are read in three ways: from the state names, from the registry of condition
 * items and from a text log that direct receivers fill in sending order. The latest parameter
 * values and the item registry are shared by the whole process, so they are reset around each
 * test, and each test sets up its stored data before it boots the manager.
 */
#include "thread/ltong1/clowerthreadobserver.h"

#include "axes/hsci/cmsghschookposition.h"
#include "axes/testing/cloggedreceiver.h"
#include "axes/testing/pfrtestsupport.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "frame/thm/cthreadmgr.h"
#include "io/iopi/cmsgiopbobbinrecognition.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/iopicmdtestsupport.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"
#include "thread/ltong1/cbobbin.h"
#include "thread/ltong1/clowerthreadobservermgr.h"
#include "thread/ltong1/cthreadbreakdetection.h"
#include "thread/ltong1/ltong1trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LTONG1 {
namespace {

    using TTexts = std::vector<std::string>;
    using AXES::test::CTextLog;
    using SYMI::ERunModes;
    using SYMI::ESYMISubModes;

    bool fulfilled(std::int32_t item) { return CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(item); }

    // Gives one log entry made of the label, the parameter id and the flag, such as "changed 143
    // 0". A parameter without a value in the temporary layer is logged as "-" instead of being
    // dereferenced.
    template <class M> std::string parameterText(const char* what, const M& message)
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        PARI::CVariant* v = parameter->getValue(PARI::LAYER_TEMP, true);
        return std::string(what) + " " + std::to_string(parameter->getId()) + " "
            + (v == nullptr ? "-" : (v->getBool() ? "1" : "0"));
    }

    // Logs the parameter messages of the ids at once on the sender's thread.
    template <class M> class CLoggedParameters : public PARI::CParameterMsgReceiver<M> {
    public:
        CLoggedParameters(CTextLog& log, std::vector<std::int32_t> ids, const char* what)
            : mLog(log)
            , mWhat(what)
        {
            // Direct calls write the entry while the sender is still sending. Entries from
            // different receivers therefore stand in the log in the order of the sends, which the
            // tests compare.
            this->setDirectCall(true);
            for (std::int32_t id : ids)
                this->listenToParameter(id, true);
        }
        void onMessage(const M& message) override { mLog.add(parameterText(mWhat, message)); }

    private:
        CTextLog& mLog;
        const char* mWhat;
    };

    std::string violatedText(const CCVI::CMsgCCVConditionItemViolated& m)
    {
        return "violated " + std::to_string(m.mItemId);
    }

    // Builds the observer's saved form with one detector in it. The ignore counts are passed in as
    // ready elements, and the rate is the polling period in milliseconds.
    std::string stored(const std::string& ignore, std::int32_t rate = 100)
    {
        return "<LowerThreadObserver ID=\"1\" VERSION=\"0\"><ServicePollingRate>" + std::to_string(rate)
            + " </ServicePollingRate><ThreadBreakDetection TYPE=\"ThreadBreakDetection\">" + ignore
            + "<ThreadBreakDetectors SIZE=\"1 \"><Element TYPE=\"MarsksThreadBreakDetector\">"
              "<AveragersOffset>0 </AveragersOffset><MaxBobbinStoppedStitches>1000 </MaxBobbinStoppedStitches>"
              "</Element></ThreadBreakDetectors></ThreadBreakDetection></LowerThreadObserver>\r\n";
    }
    // Three different numbers, so that a test can tell from the limit alone which count the run
    // mode picked.
    const std::string kIgnoreCounts = "<SewingIgnoreStitches>3 </SewingIgnoreStitches>"
                                      "<EmbroideryIgnoreStitches>5 </EmbroideryIgnoreStitches>"
                                      "<VsrIgnoreStitches>7 </VsrIgnoreStitches>";

    // The manager on its "LTO" thread with the sensor and the plain counter,
    // the stored observer and the set "LTO" of the data folder.
    class LowerThreadObserverTest : public IOPI::test::CWorkerThreadTest {
    protected:
        LowerThreadObserverTest()
            : CWorkerThreadTest("LTO", "LTONG1", getTraceArea())
        {
        }
        // Everything the manager looks up while booting has to be in place here: the stored
        // observer, the parameter set and both inputs. Tests that need other data overwrite an
        // entry or unregister an input before they call boot().
        void setUpServices() override
        {
            PARI::resetLatestValues();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
            mPersistence->stored[CLowerThreadObserver::kClassName] = stored(kIgnoreCounts);
            mPersistence->stored[CLowerThreadObserverMGR::kName] = AXES::test::storedSetOf("LTO");
            mPoints->registerIOPoint(CLowerThreadObserver::kSensor, &mSensor);
            mPoints->registerIOPoint(CBobbin::kCounter, &mCounter);
        }
        // The network holds the addresses of two fixture members, so both points are unregistered
        // before those members go. The registries are cleared again so that no item state or
        // parameter value reaches the next test.
        void tearDownServices() override
        {
            mPoints->unregisterIOPoint(CLowerThreadObserver::kSensor);
            mPoints->unregisterIOPoint(CBobbin::kCounter);
            mPersistence.reset();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            PARI::resetLatestValues();
        }
        void SetUp() override
        {
            CWorkerThreadTest::SetUp();
            // The receivers are made on the fixture's thread. One logs the three sensor signals as
            // "changed", one the requests for the bobbin parameter as "request", one the violated
            // items as "violated".
            mSignals = makeOnThread<CLoggedParameters<PARI::CMsgPARParameterChanged>>(mLog,
                std::vector<std::int32_t> {
                    PARI::SRC_LOWER_THREAD_SIGNAL_A, PARI::SRC_LOWER_THREAD_SIGNAL_B, PARI::SRC_LOWER_THREAD_SIGNAL_C },
                "changed");
            mRequests = makeOnThread<CLoggedParameters<PARI::CMsgPARChangeParameter>>(
                mLog, std::vector<std::int32_t> { PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED }, "request");
            mViolations = makeOnThread<AXES::test::CLoggedReceiver<CCVI::CMsgCCVConditionItemViolated>>(
                mLog, &violatedText, true);
        }
        void TearDown() override
        {
            // The manager goes first, while the receivers and the services below it still exist,
            // because its terminate steps still run code that may use them.
            dropManager();
            mSignals.reset();
            mRequests.reset();
            mViolations.reset();
            CWorkerThreadTest::TearDown();
        }
        // Clears the result flags and hands out a new token that reports to mToken. All tokens
        // share these flags, so only the latest step can be judged, and one step has to be
        // finished before the next token is made.
        SYMI::CConfirmationTokenPtr token()
        {
            mToken.done = false;
            mToken.failed = false;
            return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken));
        }

        // Created, read and initialised; whether the token was confirmed.
        bool boot()
        {
            // The order matters: the manager must exist before its thread can be given to the
            // runner, and the three steps below then run on that thread as create, read,
            // initialise. The read result is kept separately, since initialising reports through
            // the token.
            mManager = std::make_unique<CLowerThreadObserverMGR>();
            THM::registerThreadOwner(mManager.get());
            mOn = std::make_unique<oxf::test::Runner>(mManager->getThread());
            bool read = false;
            onManager([&] {
                mManager->doCreateSubSystem();
                read = mManager->doReadConfiguration();
                mManager->doInitialize(token());
            });
            return read && mToken.done && !mToken.failed;
        }
        void dropManager()
        {
            // Makes a second call harmless. TearDown() calls this after tests that have already
            // dropped the manager or have ended it by hand.
            if (mManager == nullptr)
                return;
            // Two separate calls, so that the events which the prepare step leaves on the
            // manager's thread are handled before the terminate step runs.
            onManager([this] { mManager->doPrepareTerminate(token()); });
            onManager([this] { mManager->doTerminate(); });
            // The runner works on the manager's thread and so has to go before the manager does.
            mOn.reset();
            mManager.reset();
        }
        void enter(ERunModes runMode, ESYMISubModes subMode = ESYMISubModes::Default)
        {
            onManager([&] { mManager->doEnterAnyRunMode(runMode, subMode, token()); });
        }
        void start()
        {
            onManager([this] { mManager->doStart(); });
        }
        // Sends any message type from the fixture's thread with a sender that lives just for this
        // call. The values go to the message's create() in the order given, so they must match its
        // parameters.
        template <class M, class... A> void post(A... values)
        {
            onThread([&] {
                typename M::Sender sender;
                sender.sendMessage(M::create(true, values...));
            });
        }
        // Publishes a flag as a changed parameter, the way the observer learns of the monitor and
        // of threadless stitching. It also becomes the latest value, which is looked up again when
        // a run mode is entered.
        void publishBool(std::int32_t id, bool value)
        {
            onThread([id, value] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(PARI::CParameterPtr(
                    new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
            });
        }
        // Sets an item from outside the observer. Tests use it to make an item unfulfilled first,
        // so that a later fulfilled state proves that the observer acted.
        void sendItem(std::int32_t item, bool value)
        {
            onThread([item, value] {
                CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
                sender.send(item, value, false);
            });
        }
        // Stands for one stitch: the position window of the detection is reported as reached. It
        // has an effect only while that window is registered, that is, while the drive runs with
        // the monitor on.
        void stitch() { post<UMSI::CMsgUMSPositionWindowReached>(std::string("LTO_ObservingTrigger"), true, 1, 100); }
        // Reads the name on the manager's thread, where the state changes, so the chart is not
        // looked at in the middle of a step.
        std::string state()
        {
            std::string name;
            onManager([&] { name = mManager->getObserver()->getStateName(); });
            return name;
        }
        CThreadBreakDetection& detection() const { return mManager->getObserver()->getDetection(); }
        // Waits until all threads are idle, then empties the log. Calling it without using the
        // result drops entries that earlier steps have caused.
        TTexts takeLog()
        {
            oxf::test::settle();
            return mLog.take();
        }

        std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
        IOPI::test::CFakeInput mSensor;
        IOPI::test::CFakeInput mCounter;
        AXES::test::CTokenOwner mToken;
        CTextLog mLog;
        std::shared_ptr<CLoggedParameters<PARI::CMsgPARParameterChanged>> mSignals;
        std::shared_ptr<CLoggedParameters<PARI::CMsgPARChangeParameter>> mRequests;
        std::shared_ptr<AXES::test::CLoggedReceiver<CCVI::CMsgCCVConditionItemViolated>> mViolations;
        // Declared last and so destroyed first, before the token owner, the inputs and the log
        // that it may still reach.
        std::unique_ptr<CLowerThreadObserverMGR> mManager;
    };

    // Sewing, embroidery and the remaining stitching modes each take their own ignore count, here
    // 3, 5 and 7. In Service the sub mode decides: UserEmbroidery behaves like embroidery and
    // gives 5, SensorLowerBobbin leads to the sensor states, and UserSewing stays locked.
    TEST_F(LowerThreadObserverTest, EachRunModeLeadsToItsStateWithItsIgnoreCount)
    {
        struct Case {
            ERunModes runMode;
            ESYMISubModes subMode;
            const char* state;
            std::uint32_t ignore;
        };
        const ESYMISubModes other = ESYMISubModes::InfoVersions;
        for (const Case c : { Case { ERunModes::Sewing, other, "Deactivated", 3 },
                 Case { ERunModes::Embroidery, ESYMISubModes::Default, "Deactivated", 5 },
                 Case { ERunModes::Setup, other, "Deactivated", 7 },
                 Case { ERunModes::StitchRegulator, ESYMISubModes::Default, "Deactivated", 7 },
                 Case { ERunModes::Service, ESYMISubModes::SensorLowerBobbin, "Idle", 0 },
                 Case { ERunModes::ProductionTest, ESYMISubModes::SensorLowerBobbin, "Idle", 0 },
                 Case { ERunModes::Service, ESYMISubModes::UserEmbroidery, "Deactivated", 5 },
                 Case { ERunModes::Service, ESYMISubModes::UserSewing, "Locked", 0 },
                 Case { ERunModes::ProductionTest, other, "Locked", 0 },
                 Case { ERunModes::UICalibration, ESYMISubModes::Default, "Locked", 0 },
                 Case { ERunModes::Zumrix, ESYMISubModes::Default, "Locked", 0 } }) {
            SCOPED_TRACE(
                std::to_string(static_cast<int>(c.runMode)) + "/" + std::to_string(static_cast<int>(c.subMode)));
            // Each case boots a new manager, so a limit of 0 in a locked or idle case is the
            // untouched start value and not a rest of the case before.
            ASSERT_TRUE(boot());
            EXPECT_EQ(state(), "Locked");
            enter(c.runMode, c.subMode);
            EXPECT_EQ(state(), c.state);
            EXPECT_EQ(detection().getIgnoreLimit(), c.ignore);
            // The event's token goes with the event.
            EXPECT_TRUE(mToken.done);
            dropManager();
            EXPECT_TRUE(mToken.done);
            EXPECT_FALSE(mToken.failed);
        }
    }

    // Follows the sensor from enabling to the end of the polling. Each poll reads the value and
    // compares it with the last one published, so the log shows a poll only when it had something
    // to publish.
    TEST_F(LowerThreadObserverTest, ServicePollingPublishesTheThreeBitsFirstAlwaysThenOnChange)
    {
        ASSERT_TRUE(boot());
        enter(ERunModes::Service, ESYMISubModes::SensorLowerBobbin);
        // The sensor is enabled on entering the mode, before the start; the polls begin only with
        // the start.
        EXPECT_EQ(mSensor.enables, 1);
        start();
        EXPECT_EQ(state(), "Polling");
        takeLog();
        oxf::test::advance(std::chrono::milliseconds(100));
        // The value is 0 and still all three signals are published, since nothing has been
        // published before.
        EXPECT_EQ(takeLog(), (TTexts { "changed 143 0", "changed 144 0", "changed 80 0" }));
        oxf::test::advance(std::chrono::milliseconds(100));
        EXPECT_EQ(takeLog(), TTexts {});
        // 5 is binary 101: the outer bits are set and the middle one is clear, so 143 and 80
        // become 1 while 144 stays 0. All three are sent although 144 did not change.
        mSensor.value = 5;
        oxf::test::advance(std::chrono::milliseconds(100));
        EXPECT_EQ(takeLog(), (TTexts { "changed 143 1", "changed 144 0", "changed 80 1" }));

        // Leaving and entering Service again publishes at the first poll.
        enter(ERunModes::Sewing);
        EXPECT_EQ(mSensor.disables, 1);
        enter(ERunModes::Service, ESYMISubModes::SensorLowerBobbin);
        start();
        oxf::test::advance(std::chrono::milliseconds(100));
        // The sensor still reads 5, as before leaving. Without forgetting the last value on the
        // way this poll would stay silent.
        EXPECT_EQ(takeLog(), (TTexts { "changed 143 1", "changed 144 0", "changed 80 1" }));

        // Ending in Polling stops the timer; the step waits for the detection.
        onManager([this] { mManager->doPrepareTerminate(token()); });
        EXPECT_TRUE(mToken.done);
        EXPECT_EQ(state(), "Deinitialized");
        EXPECT_EQ(detection().getStateName(), std::string("Deinitialized"));
        // Three polling periods pass, so a timer still running would have had its chance to
        // publish.
        oxf::test::advance(std::chrono::milliseconds(300));
        EXPECT_EQ(takeLog(), TTexts {});
        onManager([this] { mManager->doTerminate(); });
        // Ended by hand, so both are dropped here and TearDown() finds no manager to terminate a
        // second time.
        mOn.reset();
        mManager.reset();
    }

    TEST_F(LowerThreadObserverTest, ASensorTheNetworkLacksIsAnErrorAndServiceGoesOnWithoutSignals)
    {
        // Has to happen before boot(), as the observer looks up its sensor while booting. The boot
        // itself still succeeds and leaves one error line.
        mPoints->unregisterIOPoint(CLowerThreadObserver::kSensor);
        ASSERT_TRUE(boot());
        EXPECT_EQ(takeLines(),
            (TTexts { "2 CLowerThreadObserver: the machine's network \"PFE/ExpressionNamespace1.xml\" has no digital "
                      "input \"diLtoAbSignal\": the service shows no lower-thread sensor signals" }));
        enter(ERunModes::Service, ESYMISubModes::SensorLowerBobbin);
        start();
        EXPECT_EQ(state(), "Polling");
        takeLog();
        oxf::test::advance(std::chrono::milliseconds(300));
        EXPECT_EQ(takeLog(), TTexts {});
        // Leaving the polling state must also cope with the null sensor, as there is nothing to
        // disable. The empty list of assertions below covers this.
        enter(ERunModes::Sewing);
        EXPECT_EQ(state(), "Deactivated");
        EXPECT_TRUE(takeAssertions().empty());
    }

    // A recognition does two things in this order: it reports item 30 and then requests parameter
    // 328 with the same flag. The log shows the violation before the request for that reason.
    TEST_F(LowerThreadObserverTest, BobbinRecognitionReportsItem30AndRequestsTheParameter)
    {
        ASSERT_TRUE(boot());
        takeLog();
        publishBool(PARI::ZEL_THREADLESS_STITCHING, true);
        post<IOPI::CMsgIOPBobbinRecognition>(false);
        // Threadless stitching: no violation, the request still goes out.
        EXPECT_FALSE(fulfilled(30));
        EXPECT_EQ(takeLog(), (TTexts { "request 328 0" }));
        publishBool(PARI::ZEL_THREADLESS_STITCHING, false);
        post<IOPI::CMsgIOPBobbinRecognition>(true);
        EXPECT_TRUE(fulfilled(30));
        // The item goes from fulfilled to unfulfilled without threadless stitching, so this time
        // the violation is logged too.
        post<IOPI::CMsgIOPBobbinRecognition>(false);
        EXPECT_EQ(takeLog(), (TTexts { "request 328 1", "violated 30", "request 328 0" }));
    }

    TEST_F(LowerThreadObserverTest, WithoutTheBobbinParameterNothingHappensAndPostCalibrateFails)
    {
        // An empty set, so the manager has no bobbin parameter at all.
        mPersistence->stored[CLowerThreadObserverMGR::kName] = AXES::test::storedSet("LTO", {});
        ASSERT_TRUE(boot());
        post<IOPI::CMsgIOPBobbinRecognition>(false);
        // Still fulfilled from the reset registry, although false was recognised: without the
        // parameter the message is dropped before the item is touched.
        EXPECT_TRUE(fulfilled(30));
        EXPECT_EQ(takeLog(), TTexts {});
        onManager([this] { mManager->doPostCalibrate(token()); });
        EXPECT_TRUE(mToken.failed);
    }

    TEST_F(LowerThreadObserverTest, PostCalibrateSendsTheStoredBobbinState)
    {
        // Stored as false, because a fulfilled item would look the same as one that was never
        // sent.
        mPersistence->stored[CLowerThreadObserverMGR::kName] = AXES::test::storedSet(
            "LTO", { new PARI::CParameter(PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED, new PARI::CVariant(false)) });
        ASSERT_TRUE(boot());
        onManager([this] { mManager->doPostCalibrate(token()); });
        EXPECT_TRUE(mToken.done);
        EXPECT_FALSE(mToken.failed);
        EXPECT_FALSE(fulfilled(30));
        EXPECT_EQ(CCVI::CMsgCCVConditionItemStateChanged::getViolationReportLimit(40), 1);
        // Each episode of a low level is shown once.
        onThread([] { CCVI::CMsgCCVConditionItemStateChanged::setViolationReportLimit(40, 0); });
        sendItem(40, false);
        sendItem(40, true);
        EXPECT_EQ(CCVI::CMsgCCVConditionItemStateChanged::getViolationReportLimit(40), 1);
    }

    // Traces the bobbin counter through the states. 100 to 99 comes while the drive counts as
    // stopped and leaves the balance at 0; 98 comes while it runs and gives 1; 97 comes after the
    // monitor was switched off and leaves it at 1.
    TEST_F(LowerThreadObserverTest, TheMonitorAndTheDriveDecideWhenStitchesAreChecked)
    {
        mCounter.value = 100;
        ASSERT_TRUE(boot());
        enter(ERunModes::Sewing);
        start();
        EXPECT_EQ(detection().getStateName(), std::string("Observing"));
        // Drive states while deactivated are discarded.
        post<UMSI::CMsgUMSDriveState>(1);
        publishBool(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true);
        EXPECT_EQ(state(), "MotorStopped");
        mCounter.value = 99;
        stitch();
        EXPECT_EQ(detection().getBobbinBalance(), 0);
        // The window is registered only at the next start.
        post<UMSI::CMsgUMSDriveState>(0);
        post<UMSI::CMsgUMSDriveState>(1);
        EXPECT_EQ(state(), "MotorRunning");
        mCounter.value = 98;
        stitch();
        EXPECT_EQ(detection().getBobbinBalance(), 1);

        // Switched off while running: both items fulfilled, the window gone.
        sendItem(36, false);
        publishBool(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, false);
        EXPECT_EQ(state(), "Deactivated");
        EXPECT_TRUE(fulfilled(36));
        EXPECT_TRUE(fulfilled(37));
        mCounter.value = 97;
        stitch();
        EXPECT_EQ(detection().getBobbinBalance(), 1);
    }

    TEST_F(LowerThreadObserverTest, AParameterPublishedWithAnEmptyValueIsIgnored)
    {
        // The stored flag is true, so the failure further down can come only from the empty value
        // that replaces it.
        mPersistence->stored[CLowerThreadObserverMGR::kName] = AXES::test::storedSet(
            "LTO", { new PARI::CParameter(PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED, new PARI::CVariant(true)) });
        ASSERT_TRUE(boot());
        enter(ERunModes::Sewing);
        start();
        publishBool(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true);
        ASSERT_EQ(state(), "MotorStopped");
        // Publishes a parameter whose variant holds no value, which is different from a flag that
        // is false.
        const auto publishEmpty = [this](PARI::PARAM_ID id) {
            onThread([id] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                    PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant())));
            });
        };
        publishEmpty(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON);
        EXPECT_EQ(state(), "MotorStopped") << "the monitor stays on";
        // This replaces the stored state by nothing. Post-calibrate then has no state to send and
        // fails its token, and a recognition is dropped just as with a set that lacks the
        // parameter.
        publishEmpty(PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED);
        takeLog();
        onManager([this] { mManager->doPostCalibrate(token()); });
        EXPECT_TRUE(mToken.failed) << "no stored bobbin state to send";
        post<IOPI::CMsgIOPBobbinRecognition>(false);
        EXPECT_EQ(takeLog(), TTexts {}) << "a recognition without the stored state does nothing";
    }

    // As a PC may publish them: a text where a flag belongs counts as none.
    TEST_F(LowerThreadObserverTest, AFlagPublishedAsATextCountsAsNone)
    {
        ASSERT_TRUE(boot());
        enter(ERunModes::Sewing);
        start();
        publishBool(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true);
        ASSERT_EQ(state(), "MotorStopped");
        // The variant holds a string here. The observer has to check the type before it reads a
        // flag, or the read would end in an assertion, which the last line of the test rules out.
        const auto publishText = [this](PARI::PARAM_ID id) {
            onThread([id] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                    PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(std::string("yes")))));
            });
        };
        publishText(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON);
        EXPECT_EQ(state(), "MotorStopped") << "the monitor stays on";
        // Entered again with the text as the latest value: not activated.
        enter(ERunModes::Service, ESYMISubModes::UserSewing);
        enter(ERunModes::Sewing);
        EXPECT_EQ(state(), "Deactivated");
        publishText(PARI::ZEL_THREADLESS_STITCHING);
        takeLog();
        // With threadless stitching on there would be just the request. The violation in the log
        // shows that the text was not taken for true.
        post<IOPI::CMsgIOPBobbinRecognition>(false);
        EXPECT_EQ(takeLog(), (TTexts { "violated 30", "request 328 0" })) << "not threadless";
        publishText(PARI::ZEL_LOWER_THREAD_BOBBIN_DETECTED);
        onManager([this] { mManager->doPostCalibrate(token()); });
        EXPECT_TRUE(mToken.failed) << "no stored bobbin state to send";
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Item 36 serves as the probe: it is made unfulfilled, and a reset of the detection declares
    // it fulfilled again. A position equal to the last one must leave it alone, so a repeated 5
    // changes nothing while going from 5 to -1000 resets.
    TEST_F(LowerThreadObserverTest, AHookPositionResetsTheDetectionOnlyWhenItChanged)
    {
        ASSERT_TRUE(boot());
        enter(ERunModes::Sewing);
        start();
        // The last position starts at -1000 for the whole process.
        sendItem(36, false);
        post<HSCI::CMsgHSCHookPosition>(-1000);
        EXPECT_FALSE(fulfilled(36));
        post<HSCI::CMsgHSCHookPosition>(5);
        EXPECT_TRUE(fulfilled(36));
        sendItem(36, false);
        post<HSCI::CMsgHSCHookPosition>(5);
        EXPECT_FALSE(fulfilled(36));
        // Besides checking one more change, this brings the process-wide last position back to its
        // start value, which the first step of this test relies on when it runs again.
        post<HSCI::CMsgHSCHookPosition>(-1000);
        EXPECT_TRUE(fulfilled(36));

        // A cancelled item is declared fulfilled again.
        sendItem(37, false);
        post<CCVI::CMsgCCVConditionItemUserCancelled>(37);
        EXPECT_TRUE(fulfilled(37));
    }

    // The stored text breaks off inside its first tag, so reading fails.
    TEST_F(LowerThreadObserverTest, AStoredObserverThatDoesNotReadFailsTheStep)
    {
        mPersistence->stored[CLowerThreadObserver::kClassName] = "<LowerThreadObserver ID=\"1\"";
        // The steps of boot() are repeated here by hand because boot() would go on to initialise
        // after the failed read.
        mManager = std::make_unique<CLowerThreadObserverMGR>();
        THM::registerThreadOwner(mManager.get());
        mOn = std::make_unique<oxf::test::Runner>(mManager->getThread());
        onManager([this] {
            mManager->doCreateSubSystem();
            EXPECT_FALSE(mManager->doReadConfiguration());
            // Never started: nothing to end before the terminate step.
            mManager->doTerminate();
        });
        // Dropped here so that TearDown() does not run the prepare step on a manager that was
        // never initialised.
        mOn.reset();
        mManager.reset();
    }

} // namespace
} // namespace LTONG1
