/*
 * Drives the measurement through its manager on a worker thread, with fake counter and output
 * points and a stored configuration in place of the machine. A typical test calls boot, changes
 * the fake counter's value, sends drive or window messages and compares the texts gathered in a
 * log with the expected ones. State and readings are fetched on the manager's thread. Changes to
 * the stored records or to the counter's starting value have to be made before boot, which reads
 * both.
 */
#include "thread/lmsfum/clengthmeasurementsystem.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "io/testing/iopicmdtestsupport.h"
#include "frame/thm/cthreadmgr.h"
#include "parameters/pari/paramids.h"
#include "thread/lmsfum/clengthmeasurementsystemmgr.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/csensitivityadjust.h"
#include "thread/lmsfum/lmsfumtrace.h"
#include "axes/testing/cloggedreceiver.h"
#include "axes/testing/pfrtestsupport.h"
#include "io/testing/cworkerthreadtest.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "persistence/testing/plaitestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace LMSFum {
namespace {

    using TTexts = std::vector<std::string>;
    using AXES::test::CTextLog;
    template <class M> using CLogged = AXES::test::CLoggedReceiver<M>;

    using AXES::test::changedText;
    using AXES::test::CLoggedParameters;
    using AXES::test::requestText;

    std::string deltaText(const LMSI::CMsgLMSValueChanged& m) { return "delta " + std::to_string(m.mDelta); }

    std::string configuration(const std::string& body)
    {
        return "<LMSFum_CLMSFumConfiguration ID=\"1\" VERSION=\"0\">" + body + "</LMSFum_CLMSFumConfiguration>\r\n";
    }

    // The manager on the "LMS" thread with the sensor's points, a stored
    // configuration and calibration set (A 40, B 60), and a log of the
    // reports and of ZEL_LMS_REQUIRED.
    class LengthMeasurementTest : public IOPI::test::CWorkerThreadTest {
    protected:
        LengthMeasurementTest()
            : CWorkerThreadTest("LMS", "LMS", getTraceArea())
        {
        }
        void setUpServices() override
        {
            PARI::resetLatestValues();
            mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
            mPersistence->stored[CLMSFumConfiguration::kClassName]
                = configuration("<Offset9mmCorrection>50 </Offset9mmCorrection><StopDelayMs>50 </StopDelayMs>");
            mPersistence->stored[CLMSFumConfiguration::kParameterSet] = AXES::test::storedSet(
                CLMSFumConfiguration::kParameterSet,
                { new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, new PARI::CVariant(40)),
                    new PARI::CParameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, new PARI::CVariant(60)) });
            mCounter.rangeMax = 65535;
            mPoints->registerIOPoint(CLengthMeasurementSystem::kCounter, &mCounter);
            mPoints->registerIOPoint(CSensitivityAdjust::kChannelA, &mChannelA);
            mPoints->registerIOPoint(CSensitivityAdjust::kChannelB, &mChannelB);
            mPoints->registerIOPoint(CSensitivityAdjust::kFilter, &mFilter);
        }
        void tearDownServices() override
        {
            // The points were registered with addresses of fixture members, so the names are taken
            // back before those members go.
            for (const char* name : { CLengthMeasurementSystem::kCounter, CSensitivityAdjust::kChannelA,
                     CSensitivityAdjust::kChannelB, CSensitivityAdjust::kFilter })
                mPoints->unregisterIOPoint(name);
            mPersistence.reset();
            PARI::resetLatestValues();
        }
        void SetUp() override
        {
            // The base comes first because the receivers are made on its thread. They exist before
            // boot, so the message published during initialisation is logged too.
            CWorkerThreadTest::SetUp();
            mDeltas = makeOnThread<CLogged<LMSI::CMsgLMSValueChanged>>(mLog, &deltaText, true);
            mRequired = makeOnThread<CLoggedParameters<PARI::CMsgPARParameterChanged>>(mLog,
                std::vector<std::int32_t> { PARI::ZEL_LMS_REQUIRED }, &changedText);
        }
        void TearDown() override
        {
            // The manager goes first, while the thread and the points it may use in doTerminate
            // are still there.
            dropManager();
            mDeltas.reset();
            mRequired.reset();
            CWorkerThreadTest::TearDown();
        }

        // The manager on the working thread the thread manager gives it.
        void makeManager()
        {
            mManager = std::make_unique<CLengthMeasurementSystemMGR>();
            // Registering gives the manager its thread, which the Runner needs; the subsystem is
            // then created on that thread, as the measurement has to be.
            THM::registerThreadOwner(mManager.get());
            mOn = std::make_unique<oxf::test::Runner>(mManager->getThread());
            onManager([this] { mManager->doCreateSubSystem(); });
        }
        void dropManager()
        {
            if (mManager == nullptr)
                return;
            // Termination has to run on the manager's thread, so it comes before the Runner and
            // then the manager are released.
            onManager([this] { mManager->doTerminate(); });
            mOn.reset();
            mManager.reset();
        }

        // Creates, resolves, reads and initialises; the token's state after.
        bool boot()
        {
            bool resolved = false;
            mToken.done = false;
            mToken.failed = false;
            makeManager();
            onManager([&] {
                // Initialisation runs even when resolving fails. The returned value combines both:
                // true only with the relations resolved and the token done and not failed.
                resolved = mManager->doResolveRelations();
                EXPECT_TRUE(mManager->doReadConfiguration());
                mManager->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
            });
            return resolved && mToken.done && !mToken.failed;
        }
        CLengthMeasurementSystem& measurement() const { return *mManager->getMeasurement(); }

        template <class M, class... A> void post(A... values)
        {
            onThread([&] {
                typename M::Sender sender;
                sender.sendMessage(M::create(true, values...));
            });
        }
        void lengthControl(bool on)
        {
            // Off is a parameter without a value, not one with the value 0, because the
            // measurement looks only at whether a value is present.
            onThread([on] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(PARI::CParameterPtr(new PARI::CParameter(
                    PARI::SEW_LENGTH_CONTROL_MODE, on ? new PARI::CVariant(1) : nullptr)));
            });
        }
        void window() { post<UMSI::CMsgUMSPositionWindowReached>(std::string("LMS_ReadPosition"), true, 1, 100); }
        void start() { post<UMSI::CMsgUMSImmediatelyBeforeStart>(); }
        void stop() { post<UMSI::CMsgUMSDriveState>(0); }
        TTexts takeLog()
        {
            // Messages cross threads, so the log is read only after they have settled. Taking also
            // empties it, which is why tests call this to discard earlier texts.
            oxf::test::settle();
            return mLog.take();
        }
        std::string state()
        {
            std::string name;
            onManager([&] { name = measurement().getStateName(); });
            return name;
        }

        std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
        IOPI::test::CFakeInput mCounter;
        IOPI::test::CFakeOutput mChannelA;
        IOPI::test::CFakeOutput mChannelB;
        IOPI::test::CFakeOutput mFilter;
        AXES::test::CTokenOwner mToken;
        CTextLog mLog;
        std::shared_ptr<CLogged<LMSI::CMsgLMSValueChanged>> mDeltas;
        std::shared_ptr<CLoggedParameters<PARI::CMsgPARParameterChanged>> mRequired;
        std::unique_ptr<CLengthMeasurementSystemMGR> mManager;
    };

    TEST_F(LengthMeasurementTest, BootSetsTheOffSensitivitiesAndTheFilterOff)
    {
        ASSERT_TRUE(boot());
        EXPECT_EQ(measurement().getCounterRange(), 65536);
        EXPECT_EQ(state(), "Idle");
        // Calibrated first, then off: + Offset9mmCorrection clamped to the
        // outputs' largest value (100).
        EXPECT_EQ(mChannelA.values, (std::vector<std::int32_t> { 40, 90 }));
        // B shows the upper clamp: 60 + 50 = 110 is cut to 100, while A's 40 + 50 = 90 passes
        // unchanged.
        EXPECT_EQ(mChannelB.values, (std::vector<std::int32_t> { 60, 100 }));
        EXPECT_EQ(mFilter.values, (std::vector<std::int32_t> { 0 }));
        EXPECT_EQ(takeLog(), (TTexts { "changed 372 0" }));
    }

    TEST_F(LengthMeasurementTest, ActivateAppliesTheSensitivitiesAndAlwaysPublishesTheRequirement)
    {
        ASSERT_TRUE(boot());
        takeLog();
        // Boot has already written 40, 90 and 60, 100, which would mix with the values under test.
        mChannelA.values.clear();
        mChannelB.values.clear();
        post<LMSI::CMsgLMSActivate>(true);
        post<LMSI::CMsgLMSActivate>(false);
        EXPECT_EQ(mChannelA.values, (std::vector<std::int32_t> { 40, 90 }));
        EXPECT_EQ(mChannelB.values, (std::vector<std::int32_t> { 60, 100 }));
        EXPECT_EQ(takeLog(), (TTexts { "changed 372 1", "changed 372 0" }));
    }

    TEST_F(LengthMeasurementTest, ANegativeOffsetClampsAtZero)
    {
        mPersistence->stored[CLMSFumConfiguration::kClassName]
            = configuration("<Offset9mmCorrection>-50 </Offset9mmCorrection>");
        ASSERT_TRUE(boot());
        // 40 - 50 = -10 is raised to 0, while 60 - 50 = 10 stays as it is.
        EXPECT_EQ(mChannelA.values.back(), 0);
        EXPECT_EQ(mChannelB.values.back(), 10);
    }

    TEST_F(LengthMeasurementTest, TheDeltaIsSignedAcrossTheCountersWrap)
    {
        struct Case {
            std::int32_t last;
            std::int32_t value;
            std::int32_t delta;
        };
        // The first two cases cross the wrap, one in each direction. 0 to 32768 and back are both
        // exactly half the range, so both count as up. 100 to 90 goes down without a wrap, and 7
        // to 7 is no movement.
        for (const Case c : { Case { 65530, 4, 10 }, Case { 4, 65530, -10 }, Case { 0, 32768, 32768 },
                 Case { 32768, 0, 32768 }, Case { 100, 90, -10 }, Case { 7, 7, 0 } }) {
            SCOPED_TRACE(std::to_string(c.last) + " -> " + std::to_string(c.value));
            // This value has to stand before boot, which takes it as the baseline; the one set
            // after boot is then measured against it.
            mCounter.value = c.last;
            ASSERT_TRUE(boot());
            mCounter.value = c.value;
            std::int32_t delta = 0;
            onManager([&] { delta = measurement().readDelta(); });
            EXPECT_EQ(delta, c.delta);
            dropManager();
        }
    }

    TEST_F(LengthMeasurementTest, ReportsOnePerWindowPassWhileLengthControlIsSet)
    {
        ASSERT_TRUE(boot());
        takeLines();
        lengthControl(true);
        EXPECT_TRUE(measurement().isWindowRegistered());
        // Pulses counted while the drive stood still are traced, not sent.
        mCounter.value = 5;
        // Entering OnControl reads 5 and traces it, so the window pass at 12 reports 12 - 5 = 7.
        // The second pass finds the counter unmoved and still reports, with 0.
        start();
        EXPECT_EQ(state(), "Measuring");
        EXPECT_EQ(takeLines(), (TTexts { "4 registerWindow made because SEW_LENGTH_CONTROL_MODE is set.",
                                   "4 ValueChange since last Stop 5" }));
        takeLog();
        mCounter.value = 12;
        window();
        window();
        EXPECT_EQ(takeLog(), (TTexts { "delta 7", "delta 0" }));

        lengthControl(false);
        EXPECT_FALSE(measurement().isWindowRegistered());
        // The chart is still in Measuring and would report a window pass delivered to it, so the
        // empty log shows that the unregistered window no longer gets through.
        window();
        EXPECT_EQ(takeLog(), TTexts {});
        EXPECT_EQ(takeLines(), (TTexts { "4 registerWindow made because SEW_LENGTH_CONTROL_MODE is NULL." }));
    }

    TEST_F(LengthMeasurementTest, TheStopReportWaitsStopDelayAndARestartCancelsIt)
    {
        ASSERT_TRUE(boot());
        start();
        takeLog();
        mCounter.value = 3;
        stop();
        EXPECT_EQ(state(), "waitEnd");
        // The restart comes 20 ms into the 50 ms delay and stops the timer, so even 100 ms later
        // nothing is reported.
        oxf::test::advance(std::chrono::milliseconds(20));
        start();
        EXPECT_EQ(state(), "Measuring");
        oxf::test::advance(std::chrono::milliseconds(100));
        EXPECT_EQ(takeLog(), TTexts {});

        stop();
        // The new stop begins a full delay: nothing at 40 ms, but by 60 ms the timer has fired and
        // leaving OnControl sends 3. That count survived the restart because moving between
        // waitEnd and Measuring takes no reading.
        oxf::test::advance(std::chrono::milliseconds(40));
        EXPECT_EQ(takeLog(), TTexts {});
        oxf::test::advance(std::chrono::milliseconds(20));
        EXPECT_EQ(state(), "Idle");
        EXPECT_EQ(takeLog(), (TTexts { "delta 3" }));
    }

    TEST_F(LengthMeasurementTest, TheEndOfTheMachineSendsWhatIsLeft)
    {
        ASSERT_TRUE(boot());
        takeLog();
        // The drive was not started, so the chart is in Idle and the 9 comes from the exit of
        // Working, not of OnControl.
        mCounter.value = 9;
        onManager([this] { mManager->doTerminate(); });
        EXPECT_EQ(takeLog(), (TTexts { "delta 9" }));
    }

    TEST_F(LengthMeasurementTest, ResolveNeedsACounterAndTheFallbackNameServes)
    {
        mPoints->unregisterIOPoint(CLengthMeasurementSystem::kCounter);
        // boot would go on to initialise whatever the result, so resolving is tried alone here,
        // twice on the same manager.
        makeManager();
        onManager([this] { EXPECT_FALSE(mManager->doResolveRelations()); });
        mPoints->registerIOPoint(CLengthMeasurementSystem::kCounterFallback, &mCounter);
        onManager([this] { EXPECT_TRUE(mManager->doResolveRelations()); });
        mPoints->unregisterIOPoint(CLengthMeasurementSystem::kCounterFallback);
        dropManager();
        // The name is put back so that tearDownServices finds what it unregisters.
        mPoints->registerIOPoint(CLengthMeasurementSystem::kCounter, &mCounter);
    }

    TEST_F(LengthMeasurementTest, AnOutputThatRefusesFailsTheInitialisation)
    {
        // The measurement itself fails the token only when its chart does not start, so this
        // failure is raised elsewhere under the manager.
        mChannelB.setOk = false;
        EXPECT_FALSE(boot());
        EXPECT_TRUE(mToken.failed);
    }

    TEST_F(LengthMeasurementTest, TheConfigurationKeepsDefaultsForWhatIsMissingOrUnreadable)
    {
        mPersistence->stored[CLMSFumConfiguration::kClassName] = configuration("<CalibrationDelayMs>70 </CalibrationDelayMs>");
        ASSERT_TRUE(boot());
        const CLMSFumConfiguration& read = *mManager->getConfiguration();
        EXPECT_EQ(read.mCalibrationDelayMs, 70);
        EXPECT_EQ(read.mStopDelayMs, 0);
        EXPECT_EQ(read.mSignalAdjustDelay, 100);
        // The reference read was taken from this manager, so it must not be used after this call.
        dropManager();

        // A record that does not read still lets the step succeed.
        mPersistence->stored[CLMSFumConfiguration::kClassName] = "<LMSFum_CLMSFumConfiguration";
        // Lines of the first boot are dropped, so the text searched for below can only come from
        // the second.
        clearLines();
        EXPECT_TRUE(boot());
        const TTexts lines = takeLines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                      [](const std::string& l) {
                          return l.find("Configuration LMSFum_CLMSFumConfiguration not loaded") != std::string::npos;
                      }),
            lines.end());
    }

    TEST_F(LengthMeasurementTest, StoringSendsChangeRequests)
    {
        ASSERT_TRUE(boot());
        CTextLog requests;
        // The receiver exists before the store calls, and its filter names three parameters, whose
        // ids appear in the texts as 264, 268 and 269 in that order.
        auto logged = makeOnThread<CLoggedParameters<PARI::CMsgPARChangeParameter>>(requests,
            std::vector<std::int32_t> { PARI::SRC_CALIBRATION_LMS_DONE, PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A,
                PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B },
            &requestText);
        onManager([this] {
            mManager->getConfiguration()->storeCalibrationDone(true);
            mManager->getConfiguration()->storeSensitivityA(11);
            mManager->getConfiguration()->storeSensitivityB(12);
        });
        // This log is read directly and not through takeLog, so the settling has to be done here.
        oxf::test::settle();
        EXPECT_EQ(requests.take(), (TTexts { "request 264 1", "request 268 11", "request 269 12" }));
        logged.reset();
    }

} // namespace
} // namespace LMSFum
