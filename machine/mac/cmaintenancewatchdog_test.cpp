/*
 * Tests the maintenance check and the controller manager that owns it, against the persistence and
 * message support of the shared fixture. The watch dog tests publish figures as parameter
 * messages, run checkMaintenance and compare the collected announcements as "id=value" texts. A
 * power-on is played by a new CMaintenanceWatchDog, because one object checks only once. The
 * manager tests cover the order in which configurations are loaded, the registration of the single
 * instance, the rotary hook output and the moment the startup investigator is dropped.
 */
#include "machine/mac/cmaintenancewatchdog.h"

#include "machine/mac/cchangerunmodecb.h"
#include "machine/mac/cmachinecontrollermgr.h"
#include "machine/mac/cstartupmodeinvestigator.h"
#include "io/iopmgr/ciopointmgr.h"
#include "io/testing/iopicmdtestsupport.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace MAC {
namespace {

    using Strings = std::vector<std::string>;
    using CPublished = test::CMessageLog<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
        PARI::CMsgPARParameterChanged>;

    // Adds a log of the three stitches-over parameters to the common fixture. Tests set the input
    // with figures and read the outcome with check.
    class MaintenanceWatchDog : public test::CMacFixture {
    protected:
        void SetUp() override
        {
            // The base is set up first because runOnMac belongs to it; TearDown goes the opposite
            // way and drops the log before the base goes.
            CMacFixture::SetUp();
            runOnMac([this] {
                mPublished = std::make_unique<CPublished>([](const PARI::CMsgPARParameterChanged& m) {
                    return std::to_string(m.getParameter()->getId()) + "="
                        + std::to_string(m.getParameter()->getValue(PARI::LAYER_TEMP, true)->getInt());
                });
                // Only the three results are listened to. The figures sent by the tests are
                // parameter messages of the same kind and would otherwise turn up in the log.
                for (std::int32_t id : { PARI::ZEL_STITCHES_OVER_MAINTENANCE, PARI::ZEL_STITCHES_OVER_LUBRICATION,
                         PARI::ZEL_STITCHES_OVER_THREAD_CUTTER_CLEANING })
                    mPublished->listenToParameter(id, true);
            });
        }
        void TearDown() override
        {
            // The log is released through runOnMac, just as it was created.
            runOnMac([this] { mPublished.reset(); });
            CMacFixture::TearDown();
        }

        // The latest values the check reads: S, L, T and F.
        void figures(std::int32_t s, std::int32_t l, std::int32_t t = 0, std::int32_t f = 0)
        {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            const std::pair<PARI::PARAM_ID, std::int32_t> values[]
                = { { PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE, s }, { PARI::ZEL_STITCHES_SINCE_LAST_LUBRICATION, l },
                      { PARI::ZEL_THREAD_CUT_CYCLES_TOTAL, t }, { PARI::ZEL_THREAD_CUT_CYCLES_FOR_SERVICE, f } };
            // All four figures are sent every time, so that none is left over from an earlier call
            // in the same test.
            for (const auto& [id, value] : values)
                sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
            // The check reads the latest parameter values, so the messages have to be delivered
            // before it starts.
            oxf::test::settle();
        }

        // One power-on's check; what it published.
        Strings check(CMaintenanceWatchDog& watchDog)
        {
            watchDog.checkMaintenance();
            // Lets the announcements reach the log before it is emptied; without this they could
            // be missed, or show up in the next check.
            oxf::test::settle();
            return mPublished->take();
        }

        // Must give exactly the text that the log's formatter in SetUp builds, since the two are
        // compared as strings.
        static std::string over(std::int32_t id, std::int32_t value)
        {
            return std::to_string(id) + "=" + std::to_string(value);
        }

        // Held by pointer so that its creation and its end can both be placed inside runOnMac.
        std::unique_ptr<CPublished> mPublished;
    };

    TEST_F(MaintenanceWatchDog, AServiceReminderRepeatsUntilTheLimitThenTheThresholdWidens)
    {
        std::int32_t count = 0;
        // Each call is a fresh object, so the once-only flag starts clear. The count is carried
        // over by hand in place of a stored record, and l = 0 keeps lubrication out of the result.
        auto powerOn = [&](std::int32_t s) {
            CMaintenanceWatchDog watchDog;
            watchDog.mServiceWarningCount = count;
            figures(s, 0);
            const Strings published = check(watchDog);
            count = watchDog.mServiceWarningCount;
            return published;
        };
        const std::string due = over(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 1);
        EXPECT_EQ(powerOn(2000001), Strings { due });
        EXPECT_EQ(count, 1);
        // One store for one warning: the lubrication count is already 0, so its reset does not
        // write the record a second time.
        EXPECT_EQ(mPersistence->stores, Strings { "MAC_CMaintenanceWatchDog" });
        EXPECT_EQ(powerOn(2000001), Strings { due });
        EXPECT_EQ(powerOn(2000001), Strings { due });
        // Three warnings: two intervals now.
        EXPECT_EQ(powerOn(2000001), Strings {});
        // Exactly on the widened threshold: 3 / 3 + 1 = 2 intervals, d = 4000000 - 4000000 = 0,
        // and only a d above 0 warns.
        EXPECT_EQ(powerOn(4000000), Strings {});
        // One stitch further d is 1, but the value announced is 4000001 - 2000000 = 2000001.
        EXPECT_EQ(powerOn(4000001), Strings { over(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 2000001) });
        EXPECT_EQ(count, 4);
        // A reset mark brings S below the interval: the count starts again.
        EXPECT_EQ(powerOn(10), Strings {});
        EXPECT_EQ(count, 0);
    }

    TEST_F(MaintenanceWatchDog, BeyondThreeIntervalsEveryPowerOnWarns)
    {
        CMaintenanceWatchDog watchDog;
        // Nine warnings at a limit of 3 put the threshold at (9 / 3 + 1) * 2000000 = 8000000,
        // which 6000001 does not reach. The warning comes solely from having passed three
        // intervals, 6000000.
        watchDog.mServiceWarningCount = 9;
        figures(6000001, 0);
        EXPECT_EQ(check(watchDog), Strings { over(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 4000001) });
        EXPECT_EQ(watchDog.mServiceWarningCount, 10);
    }

    TEST_F(MaintenanceWatchDog, LubricationAndTheThreadCutterAreReportedWhenServiceIsNotDue)
    {
        struct Case {
            std::int32_t s, l, t, f;
            Strings published;
        };
        // In the first row lubrication is over its interval too, but service takes precedence and
        // is the only one announced. The third row has l exactly on 180000, which is not yet due,
        // so just the cutter's 10 - 12 = -2 appears. In the last row f = 0 means no cutter limit,
        // whatever t is.
        const Case cases[] = {
            { 2000001, 200000, 0, 0, { over(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 1) } },
            { 1000, 180001, 0, 0, { over(PARI::ZEL_STITCHES_OVER_LUBRICATION, 1) } },
            { 1000, 180000, 12, 10, { over(PARI::ZEL_STITCHES_OVER_THREAD_CUTTER_CLEANING, -2) } },
            { 1000, 1000, 12, 0, {} },
        };
        for (const Case& c : cases) {
            // A new object for each row, since a used one would publish nothing.
            CMaintenanceWatchDog watchDog;
            figures(c.s, c.l, c.t, c.f);
            EXPECT_EQ(check(watchDog), c.published) << c.s << " " << c.l;
        }
    }

    TEST_F(MaintenanceWatchDog, TheCheckRunsOncePerPowerOn)
    {
        CMaintenanceWatchDog watchDog;
        figures(2000001, 0);
        EXPECT_EQ(check(watchDog).size(), 1u);
        // The same object and the same overdue figure: the second run returns at once, so the
        // count below stays at 1 as well.
        EXPECT_EQ(check(watchDog), Strings {});
        EXPECT_EQ(watchDog.mServiceWarningCount, 1);
    }

    TEST_F(MaintenanceWatchDog, AFigureThatIsNoNumberCountsAsZero)
    {
        CMaintenanceWatchDog watchDog;
        figures(0, 180001);
        // As a PC may publish it: the stitches as a text.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        // Sent after the figures, so the text replaces the 0 as the latest value. It is turned
        // away by its type and counts as 0, which leaves service not due and lets the lubrication
        // branch run: 180001 - 180000 = 1.
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE, new PARI::CVariant(std::string("many")))));
        oxf::test::settle();
        EXPECT_EQ(check(watchDog), Strings { over(PARI::ZEL_STITCHES_OVER_LUBRICATION, 1) });
        // The text must also pass without an assertion being recorded.
        EXPECT_EQ(takeAssertions(), Strings {});
    }

    TEST_F(MaintenanceWatchDog, AStoredLimitOfZeroOrAMissingRecordFailsTheRead)
    {
        CMaintenanceWatchDog missing;
        // Nothing has been stored yet, so the load itself fails.
        EXPECT_FALSE(missing.readConfiguration());
        mPersistence->stored["MAC_CMaintenanceWatchDog"]
            = "<MAC_CMaintenanceWatchDog ID=\"1\" VERSION=\"0\">\r\n"
              "  <LubricationStitchInterval>180000 </LubricationStitchInterval>\r\n"
              "  <LubricationWarningCount>2 </LubricationWarningCount>\r\n"
              "  <LubricationWarningLimit>3 </LubricationWarningLimit>\r\n"
              "  <ServiceStitchInterval>2000000 </ServiceStitchInterval>\r\n"
              "  <ServiceWarningCount>1 </ServiceWarningCount>\r\n"
              "  <ServiceWarningLimit>0 </ServiceWarningLimit>\r\n"
              "</MAC_CMaintenanceWatchDog>\r\n";
        CMaintenanceWatchDog zero;
        // Empties the trace so that the first line found below comes from this read and not from
        // an earlier one.
        clearLines();
        EXPECT_FALSE(zero.readConfiguration());
        // Shows that the record really was loaded, and that the read failed on the limit rather
        // than on a missing record.
        EXPECT_EQ(zero.mLubricationWarningCount, 2);
        EXPECT_EQ(lines("MAC").at(0).type, TCSI::eTraceError);
        // Nothing divides by it either.
        figures(2000001, 0);
        // The figure would be due with the default limit, yet the check stops before computing a
        // threshold and publishes nothing.
        EXPECT_EQ(check(zero), Strings {});
    }

    TEST_F(MaintenanceWatchDog, StoredFiguresAndCountsOfAnySizeGiveTheCheckWithoutOverflow)
    {
        constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
        constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
        struct Case {
            const char* interval; // ServiceStitchInterval as stored
            const char* count; // ServiceWarningCount as stored
            std::int32_t s, t, f;
            Strings published;
            std::int32_t countAfter;
        };
        // The stored limit is 1 in every row, so the threshold is (count + 1) intervals. Row one:
        // interval -1, so the excess is 2147483647 + 1, held at kMax. Row two: the threshold is 4
        // * 10^9 and three intervals are 3 * 10^9, both above s. Row three: three intervals are
        // 6000000, so s warns in spite of the huge threshold. Row four: kMin - 1 is held at kMin.
        const Case cases[] = {
            // Read as -1: S beyond the 32-bit range over it, held at the top.
            { "4294967295", "0", kMax, 0, 0, { over(PARI::ZEL_STITCHES_OVER_MAINTENANCE, kMax) }, 1 },
            // Below two intervals of 10^9; three of them pass the 32-bit range.
            { "1000000000", "3", 1500000000, 0, 0, {}, 3 },
            // A count at the top stays there; its threshold passes the range.
            { "2000000", "2147483647", 6000001, 0, 0, { over(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 4000001) }, kMax },
            // Cut cycles far beyond the service figure.
            { "2000000", "0", 0, 1, kMin, { over(PARI::ZEL_STITCHES_OVER_THREAD_CUTTER_CLEANING, kMin) }, 0 },
        };
        for (const Case& c : cases) {
            // The values go in as text and through readConfiguration, so the way from the unsigned
            // stored form to the signed member is tested along with the arithmetic.
            mPersistence->stored["MAC_CMaintenanceWatchDog"]
                = std::string("<MAC_CMaintenanceWatchDog ID=\"1\" VERSION=\"0\">\r\n")
                + "  <LubricationStitchInterval>180000 </LubricationStitchInterval>\r\n"
                + "  <LubricationWarningCount>0 </LubricationWarningCount>\r\n"
                + "  <LubricationWarningLimit>3 </LubricationWarningLimit>\r\n" + "  <ServiceStitchInterval>"
                + c.interval + " </ServiceStitchInterval>\r\n" + "  <ServiceWarningCount>" + c.count
                + " </ServiceWarningCount>\r\n" + "  <ServiceWarningLimit>1 </ServiceWarningLimit>\r\n"
                + "</MAC_CMaintenanceWatchDog>\r\n";
            CMaintenanceWatchDog watchDog;
            // Stops the test here if the record is not accepted; the check would otherwise run on
            // values that are not those of the row.
            ASSERT_TRUE(watchDog.readConfiguration()) << c.interval;
            figures(c.s, 0, c.t, c.f);
            EXPECT_EQ(check(watchDog), c.published) << c.interval << " " << c.count;
            EXPECT_EQ(watchDog.mServiceWarningCount, c.countAfter) << c.interval << " " << c.count;
        }
    }

} // namespace
} // namespace MAC

namespace MAC {
namespace {

    using ControllerManager = test::CMacFixture;

    TEST_F(ControllerManager, ReadingTheConfigurationLoadsAllFourAndNeedsEachOfThem)
    {
        auto manager = std::make_unique<CMachineControllerMGR>();
        THM::registerThreadOwner(manager.get());
        // Starts as true, so the expected false can only come from doReadConfiguration.
        bool read = true;
        runOnMac([&] {
            manager->doCreateSubSystem();
            read = manager->doReadConfiguration();
        });
        // No record is stored, so the reading as a whole fails, but the lines below require that
        // all four loads were still attempted.
        EXPECT_FALSE(read);
        const auto& loads = mPersistence->loads;
        // Gives the position of the first load of that name, or loads.size() if there was none.
        auto at = [&](const char* name) { return std::find(loads.begin(), loads.end(), name) - loads.begin(); };
        EXPECT_LT(at("ModeChangeWhiteList"), at("MAC_CMachineObserver"));
        EXPECT_LT(at("MAC_CMachineObserver"), at("MAC_CMaintenanceWatchDog"));
        EXPECT_LT(at("MAC_CMaintenanceWatchDog"), at("StartupModeInvestigator"));
        // Closes the chain: the last position lies inside the list and the others come before it,
        // so none of the four is missing.
        EXPECT_LT(at("StartupModeInvestigator"), static_cast<long>(loads.size()));
        ASSERT_NE(manager->getMachineObserver(), nullptr);
        ASSERT_NE(manager->getMaintenanceWatchDog(), nullptr);
        // The manager is destroyed through runOnMac, where its subsystems were created.
        runOnMac([&] { manager.reset(); });
    }

    TEST_F(ControllerManager, ASecondOrAMissingManagerIsRefusedWithItsOwnSourceLines)
    {
        CMachineControllerMGR manager;
        THM::registerThreadOwner(&manager);
        MACI::IMachineControllerMGR::registerInstance(&manager);
        // The first registration is accepted silently. Taking the assertions here also leaves the
        // list empty for the two refused calls.
        EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
        CMachineControllerMGR second;
        THM::registerThreadOwner(&second);
        MACI::IMachineControllerMGR::registerInstance(&second);
        MACI::IMachineControllerMGR::registerInstance(nullptr);
        // Neither the second manager nor the null pointer may displace the first one.
        EXPECT_EQ(MACI::IMachineControllerMGR::getInstance(), &manager);
        // The expected texts hold line numbers of another source, so moving lines there means
        // adapting them here.
        EXPECT_EQ(
            takeAssertions(), (std::vector<std::string> { "imachinecontrollermgr:54", "imachinecontrollermgr:55" }));
    }

    TEST_F(ControllerManager, TheRotaryHookOutputFollowsItsStoredSelectionWhenTheMachineHasIt)
    {
        auto manager = std::make_unique<CMachineControllerMGR>();
        THM::registerThreadOwner(manager.get());
        runOnMac([&] { manager->doCreateSubSystem(); });
        // The result of the reading is not looked at; this test judges only what arrives at the
        // output.
        auto read = [&] { runOnMac([&] { manager->doReadConfiguration(); }); };

        IOPMgr::CIOPointMGR points;
        IOPI::IIOPointMGR::setInstance(&points);
        IOPI::test::CFakeOutput output;
        struct Case {
            const char* stored; // nullptr: none stored
            std::vector<std::int32_t> set;
        };
        const Case cases[] = {
            // None stored: the default, not selected.
            { nullptr, { 0 } },
            { "1", { 1 } },
            { "0", { 0 } },
        };
        // No output of that name yet: nothing is set.
        mPersistence->stored["MAC_RotaryHookConfiguration"] = "<MAC_RotaryHookConfiguration ID=\"1\" VERSION=\"0\">\r\n"
                                                              "  <RotaryHookSelect>1 </RotaryHookSelect>\r\n"
                                                              "</MAC_RotaryHookConfiguration>\r\n";
        read();
        EXPECT_EQ(output.values, std::vector<std::int32_t> {});
        // From here on the name can be resolved, so each further reading sets the output.
        points.registerIOPoint("doRotaryHookSelect", &output);
        for (const Case& c : cases) {
            // Old values and the old record are both removed, so that each row sees only its own
            // effect. Without the erase, the row with none stored would still read the 1 from
            // above.
            output.values.clear();
            mPersistence->stored.erase("MAC_RotaryHookConfiguration");
            if (c.stored != nullptr)
                mPersistence->stored["MAC_RotaryHookConfiguration"]
                    = std::string("<MAC_RotaryHookConfiguration ID=\"1\" VERSION=\"0\">\r\n  <RotaryHookSelect>")
                    + c.stored + " </RotaryHookSelect>\r\n</MAC_RotaryHookConfiguration>\r\n";
            read();
            // Exactly one write is expected per reading, also when nothing is stored: the default
            // 0 is set and not merely assumed.
            EXPECT_EQ(output.values, c.set) << (c.stored != nullptr ? c.stored : "none");
        }
        // points is a local, so it is withdrawn as the instance before it goes out of scope. The
        // manager is declared earlier and would outlive it, hence the explicit reset that follows.
        IOPI::IIOPointMGR::clearInstance(&points);
        runOnMac([&] { manager.reset(); });
    }

    TEST_F(ControllerManager, AStartStepKeepsTheInvestigatorWhileTheWelcomeScreenShows)
    {
        auto manager = std::make_unique<CMachineControllerMGR>();
        THM::registerThreadOwner(manager.get());
        runOnMac([&] {
            manager->doCreateSubSystem();
            manager->getInvestigator()->initialize({});
            manager->getChangeRunModeCB()->onInitializationDone();
        });
        oxf::test::settle();
        // Makes sure the welcome screen is really up; otherwise the first doStart would not test
        // the case meant here.
        ASSERT_TRUE(manager->getInvestigator()->isShowingWelcomeScreen());
        runOnMac([&] { manager->doStart(); });
        EXPECT_NE(manager->getInvestigator(), nullptr);
        // Moves time on by the welcome period, after which the investigation counts as done and
        // the next doStart lets the investigator go.
        advance(CStartupModeInvestigator::kWelcomeMs);
        ASSERT_TRUE(manager->getInvestigator()->isInvestigationDone());
        runOnMac([&] { manager->doStart(); });
        // getInvestigator returns null from now on, so it must not be dereferenced after this
        // step.
        EXPECT_EQ(manager->getInvestigator(), nullptr);
        runOnMac([&] { manager.reset(); });
    }

} // namespace
} // namespace MAC
