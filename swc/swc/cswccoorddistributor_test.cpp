/*
 * Runs the distributor on a worker thread between a scripted processor, which supplies commands,
 * and a recording controller, and checks the messages that reach the axes. Receivers set up by the
 * fixture turn those messages into lines of text; sent() waits for delivery, returns the lines and
 * empties the log, so tests call it first to drop earlier traffic. Commands placed in usp.next are
 * consumed by the relative beat, and the absolute beat that follows sends their feeds. Parameter
 * values, kept device messages and the static axis switches outlive a test, so the fixture resets
 * most of them around each one.
 */
#include "swc/swc/cswccoorddistributor.h"

#include "axes/ffxi/cmsgffxsetworkfeedmm.h"
#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"
#include "axes/ffyi/cmsgffysetworkfeedmm.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/nbci/cmsgnbcsetneedlebarclutch.h"
#include "axes/nbci/cmsgnbcskipstitch.h"
#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
#include "axes/ufyi/cmsgufysetworkfeedmm.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswcttshifters.h"
#include "swc/swc/swcevents.h"
#include "swc/testing/crecordingsewingcontroller.h"
#include "swc/testing/cscriptedprocessor.h"
#include "swc/testing/cswcmodechangertest.h"
#include "trace/testing/seritestsupport.h"
#include "usp/usp/cuspduallayeredcommand.h"
#include "swc/testing/cdevicelog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace SWC;
using RcCommand = USPI::RcUspDualLayeredCommandPtr;

RcCommand command(std::int32_t type, double x, double ffy = 1.0, double ffx = 0.0)
{
    return USP::CUspDualLayeredCommand::create(type, x, 0.0, ffy, ffx, 0.0, false);
}

using test::CDeviceLog;
using test::CLogged;
using test::mm;

// The change requests of the parameters it listens to.
class CChangeRequests : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    explicit CChangeRequests(CDeviceLog& log)
        : mLog(log)
    {
    }
    void onMessage(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        // Logs the Temp layer, which is where the requested value is looked for, as id and value
        // with two decimals.
        mLog.add("change " + std::to_string(p->getId()) + " " + mm(p->getValue(PARI::LAYER_TEMP)->getDouble()));
    }

private:
    CDeviceLog& mLog;
};

// Has no state publishers for the feed and needle devices; tests that need those use the derived
// fixture. Distributors come from make() and are used through on(), because they belong to the
// worker's thread.
class SwcCoordDistributor : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        // The switch is static, so a test that ended in silent mode would otherwise leave the axes
        // off for the next one.
        CSwcLogicalAxis::setMovesEnabled(true);
        // The helper keeps a plain pointer to a fixture member, so TearDown has to set it back to
        // null before the fixture goes away.
        CSWCHelper::setProcessor(&usp);
        controller.processor = &usp;
        controller.configuration = &configuration;
        runOn(worker, [this] {
            // Receivers of different types share one list as shared_ptr<void>; each pointer still
            // destroys its object through the type it was made with.
            auto add = [this](auto receiver) { mReceivers.push_back(receiver); };
            add(std::make_shared<CLogged<NPXI::CMsgNPXMoveToPositionMm>>(
                log, [](const NPXI::CMsgNPXMoveToPositionMm& m) {
                    // The line reads target, behaviour, last and next position, as in "NPX 1.50 0
                    // 0.00 2.00".
                    return "NPX " + mm(m.mMm) + " " + std::to_string(m.mBehavior) + " " + mm(*m.getLastMm()) + " "
                        + mm(*m.getNextMm());
                }));
            add(std::make_shared<CLogged<NBCI::CMsgNBCSkipStitch>>(log, [](const NBCI::CMsgNBCSkipStitch& m) {
                // Two digits, actual then next, so "NBC skip 01" means that only the next stitch
                // is to be skipped.
                return std::string("NBC skip ") + (m.mActual ? "1" : "0") + (m.mNext ? "1" : "0");
            }));
            add(std::make_shared<CLogged<NBCI::CMsgNBCSetNeedleBarClutch>>(log,
                [](const NBCI::CMsgNBCSetNeedleBarClutch& m) { return "NBC clutch " + std::to_string(m.mCommand); }));
            add(std::make_shared<CLogged<FFXI::CMsgFFXSetWorkFeedMm>>(
                log, [](const FFXI::CMsgFFXSetWorkFeedMm& m) { return "FFX " + mm(m.mFeedMm); }));
            add(std::make_shared<CLogged<FFYI::CMsgFFYSetWorkFeedMm>>(
                log, [](const FFYI::CMsgFFYSetWorkFeedMm& m) { return "FFY " + mm(m.mFeedMm); }));
            add(std::make_shared<CLogged<UFYI::CMsgUFYSetWorkFeedMm>>(
                log, [](const UFYI::CMsgUFYSetWorkFeedMm& m) { return "UFY " + mm(m.mFeedMm); }));
            // Just two parameters are listened to, so change requests for others never appear in
            // the log and cannot disturb a comparison.
            auto requests = std::make_shared<CChangeRequests>(log);
            requests->listenToParameter(PARI::ZEL_THREAD_TENSION, true);
            requests->listenToParameter(PARI::ZEL_TIE_UP_STITCHES, true);
            add(requests);
        });
    }
    void TearDown() override
    {
        runOn(worker, [this] {
            // Distributors go first and on their own thread, while the processor, controller and
            // axes they point to still exist.
            distributors.clear();
            mReceivers.clear();
            usp.next.clear();
            usp.updatedOld.reset();
            usp.updatedNew.reset();
        });
        usp.mControlLinks.clear();
        // A kept message outlives its sender and would make the device look present in the next
        // test.
        FFXI::CMsgFFXWorkFeedStateChanged::channel().clearKeptMessage();
        FFYI::CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        NPXI::CMsgNPXStateChanged::channel().clearKeptMessage();
        // Published parameters persist as well; a needle-bar range left behind would limit
        // positions in tests that expect none.
        PARI::resetLatestValues();
        CSWCHelper::setProcessor(nullptr);
        WorkerFixture::TearDown();
    }

    // A distributor on the worker, started, over the axes (null: none); it
    // takes a zero stitch as its first command.
    CSwcCoordDistributor& make(CSwcAxisServer* server)
    {
        runOn(worker, [this, server] {
            // Put at the front so that start-up takes this zero stitch and not a command that is
            // already queued. The stitch-in-stitch test creates its second distributor with four
            // commands still waiting.
            usp.next.push_front(command(10, 0.0, 0.0));
            distributors.push_back(std::make_unique<CSwcCoordDistributor>(&controller, worker.thread.get(), server));
            distributors.back()->startBehavior();
        });
        // Drops what start-up asked of the processor, so tests can compare the whole request list
        // with their own calls.
        usp.requests.clear();
        return *distributors.back();
    }
    // Returns after the work has run; tests rely on this when they read locals that the lambda
    // wrote by reference.
    void on(std::function<void()> work) { runOn(worker, std::move(work)); }
    // Sets what the processor answers when asked for the parameter and sends no message. Values
    // that have to arrive as a change go through publish().
    void link(PARI::PARAM_ID id, PARI::CVariant* value) { usp.mControlLinks[id] = PARI::makeParameter(id, value); }
    void publish(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::makeParameter(id, value));
        // Waits for delivery, so the new value is in force when publish() returns.
        oxf::test::settle();
    }
    std::vector<std::string> sent()
    {
        // Messages are delivered asynchronously; taking the log without this wait could miss the
        // last lines.
        oxf::test::settle();
        return log.take();
    }
    bool traced(const std::string& text) const { return SERI::test::traced(*traces, text); }

    test::CScriptedProcessor usp;
    test::CRecordingSewingController controller;
    CSwcConfiguration configuration;
    CSwcAxisServer axes;
    CDeviceLog log;
    std::vector<std::shared_ptr<void>> mReceivers;
    // Declared after everything the distributors point to, so member destruction would remove them
    // first even if TearDown had not.
    std::vector<std::unique_ptr<CSwcCoordDistributor>> distributors;
};

// The devices are there while their state publishers are.
class SwcCoordDistributorWithDevices : public SwcCoordDistributor {
protected:
    FFXI::CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender feedX;
    FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender feedY;
    NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender needle;
};

TEST_F(SwcCoordDistributorWithDevices, TheRelativeBeatSendsTheAbsoluteLayerAndTheAbsoluteBeatTheRelative)
{
    CSwcCoordDistributor& distributor = make(&axes);
    // Discards the traffic of the start-up stitch so that the lines below belong to this test's
    // beats.
    sent();
    on([&] {
        RcCommand first = command(10, 1.5, 2.0, 0.5);
        first->setPositionY(0.5);
        // Assignment replaces the queue, so nothing left from earlier can come before these two
        // commands.
        usp.next = { first, command(11, -2.0, 1.0, 0.0) };
    });

    on([&] { distributor.toNotifyEnterRelativeCoordsWindow(); });
    std::vector<std::string> absolute = sent();
    // Protects the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(absolute.size(), 2U);
    EXPECT_EQ(absolute[absolute.size() - 2], "NPX 1.50 0 0.00 2.00") << "last and next around it";
    EXPECT_EQ(absolute.back(), "NBC skip 00");

    on([&] { distributor.toNotifyEnterAbsoluteCoordsWindow(); });
    // The whole list is compared, so the order counts too: feed X, feed Y, then the upper feed,
    // which repeats the Y feed when no balance is set.
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFX 0.50", "FFY 2.00", "UFY 2.00" }));

    on([&] { distributor.toNotifyEnterRelativeCoordsWindow(); });
    absolute = sent();
    // The move fetched by this beat appears in the second digit, while the first stays 0.
    EXPECT_EQ(absolute.back(), "NBC skip 01") << "the next stitch is a move";
    on([&] { distributor.toNotifyEnterAbsoluteCoordsWindow(); });
    EXPECT_EQ(sent().back(), "UFY 1.00");
    EXPECT_NE(
        std::find(controller.calls.begin(), controller.calls.end(), "notifyElementPointer 1"), controller.calls.end());
}

// The last feed Y is what the feed axis moved, so a lowered feed dog leaves
// it at 0 for the length measurement's segment-change test.
TEST_F(SwcCoordDistributorWithDevices, ALoweredFeedDogLeavesTheLastFeedYAtZero)
{
    CSwcCoordDistributor& distributor = make(&axes);
    sent();
    // Published before the beats, since the feed dog's state decides what the feed beat does with
    // the 2.5 mm.
    publish(PARI::ZEL_FEED_DOG_IS_UP, new PARI::CVariant(false));
    on([&] { usp.next = { command(10, 1.0, 2.5, 0.5) }; });
    on([&] { distributor.toNotifyEnterRelativeCoordsWindow(); });
    sent();
    on([&] { distributor.toNotifyEnterAbsoluteCoordsWindow(); });
    // The upper feed still receives the command's 2.5 mm; only the remembered fabric feed stays at
    // zero.
    EXPECT_EQ(sent().back(), "UFY 2.50");
    EXPECT_EQ(CSWCHelper::getLastFabricFeedY(), 0.0);
}

TEST_F(SwcCoordDistributorWithDevices, TheActiveShifterFollowsTheNeedleAndTheThreadConsumption)
{
    // Set before make(), because the default shifter is chosen while the distributor is created
    // and started. The inner quotes belong to the value, as the key holds a string.
    test::setConfigurationKey(
        configuration, "DefaultThreadTensionShifter", "\"TTSOrvanStrategyNeedleStrokeControlled\"");
    CSwcCoordDistributor& distributor = make(&axes);
    on([&] {
        usp.next = { command(10, 3.0, 4.0, 0.0), command(10, 3.5, 1.0, 0.0) };
        distributor.toNotifyEnterRelativeCoordsWindow();
    });
    EXPECT_FLOAT_EQ(axes.getAxisThreadTension()->getOffset(), 0.075F) << "a stroke of 3 mm from 0";
    on([&] {
        distributor.toNotifyEnterAbsoluteCoordsWindow();
        // The feed beat has to run in between: it completes the first stitch before the next
        // relative beat takes the second. The needle then travels from 3.0 to 3.5, a stroke of 0.5
        // mm that needs no offset.
        distributor.toNotifyEnterRelativeCoordsWindow();
    });
    EXPECT_FLOAT_EQ(axes.getAxisThreadTension()->getOffset(), 0.0F) << "half a millimetre";

    // The thread consumption: the feeds of held command C, which the mixed
    // getter makes the command itself.
    test::setConfigurationKey(
        configuration, "DefaultThreadTensionShifter", "\"TTShifterEmpiricalStrategyThreadConsumptionControlled\"");
    // Gives the offset for 4 mm, the length fed in the last step; the 1 mm stitch before it stays
    // without an offset.
    test::setConfigurationKey(configuration, "EmpTTShifterOffsetFNBStrokeMm4", "0.4");
    on([&] {
        // An empty parameter makes the distributor choose again from the configuration, which puts
        // the newly set default in use without a new distributor.
        distributor.selectStitchTypeShifter({});
        usp.next = { command(10, 0.0, 1.0, 0.0) };
        distributor.toNotifyEnterAbsoluteCoordsWindow();
        distributor.toNotifyEnterRelativeCoordsWindow();
    });
    EXPECT_FLOAT_EQ(axes.getAxisThreadTension()->getOffset(), 0.0F) << "1 mm of thread";
    on([&] {
        usp.next = { command(10, 0.0, 4.0, 0.0) };
        distributor.toNotifyEnterAbsoluteCoordsWindow();
        distributor.toNotifyEnterRelativeCoordsWindow();
    });
    EXPECT_FLOAT_EQ(axes.getAxisThreadTension()->getOffset(), 0.4F) << "4 mm of thread";
}

TEST_F(SwcCoordDistributorWithDevices, BeatsInSilentModeDoNothing)
{
    CSwcCoordDistributor& distributor = make(&axes);
    on([&] {
        // Two commands wait in the queue, so finding both there afterwards proves that the beats
        // fetched nothing.
        usp.next = { command(10, 1.0), command(10, 2.0) };
        distributor.toEnterSilentMode();
    });
    EXPECT_TRUE(distributor.isSilent());
    EXPECT_FALSE(CSwcLogicalAxis::areMovesEnabled());
    sent();
    on([&] {
        distributor.toNotifyEnterRelativeCoordsWindow();
        // Both beats run, since each has its own output that silent mode must hold back.
        distributor.toNotifyEnterAbsoluteCoordsWindow();
    });
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(usp.next.size(), 2U) << "no command was taken";
    on([&] { distributor.toExitSilentMode(); });
    EXPECT_FALSE(distributor.isSilent());
    EXPECT_TRUE(CSwcLogicalAxis::areMovesEnabled());

    // Starting the combination leaves silent mode as well.
    on([&] {
        // Enters silent mode again first, because the exit above has already ended it and the
        // start would have nothing to undo.
        distributor.toEnterSilentMode();
        distributor.toSWCStartCurrentCombination();
    });
    EXPECT_FALSE(distributor.isSilent());
    EXPECT_TRUE(CSwcLogicalAxis::areMovesEnabled());
}

TEST_F(SwcCoordDistributor, StitchInStitchSkipsOrMovesTinyStitches)
{
    // Monitor value 5 makes the distributor skip tiny stitches; the value 3 used further down
    // makes it move them sideways.
    link(PARI::SEW_STITCH_IN_STITCH_MONITOR, new PARI::CVariant(std::int32_t { 5 }));
    link(PARI::SEW_STITCH_IN_STITCH_RADIUS, new PARI::CVariant(1.0F));
    CSwcCoordDistributor& distributor = make(&axes);
    double feed = 0.0;
    on([&] {
        // Five feeds of 0.1 mm add up to 0.5 mm, inside the radius of 1 mm, so a single beat
        // passes over them all and adds the sum to the next stitch: 0.5 + 2.0 = 2.5 mm.
        for (int i = 0; i < 5; ++i)
            usp.next.push_back(command(10, 0.0, 0.1));
        usp.next.push_back(command(10, 0.0, 2.0));
        distributor.toNotifyEnterRelativeCoordsWindow();
        feed = distributor.getCurrentCommand()->getFabricFeedY();
    });
    EXPECT_NEAR(feed, 2.5, 1e-9) << "five skipped carried along";
    EXPECT_TRUE(usp.next.empty());

    on([&] {
        // Twelve stitches of 0.01 mm never add up to the radius, so the fetch limit ends the beat:
        // 12 - 8 leaves four in the queue, and 8 times 0.01 gives a feed of 0.08 mm.
        for (int i = 0; i < 12; ++i)
            usp.next.push_back(command(10, 0.0, 0.01));
        distributor.toNotifyEnterRelativeCoordsWindow();
        feed = distributor.getCurrentCommand()->getFabricFeedY();
    });
    EXPECT_EQ(usp.next.size(), 4U) << "at most eight fetched in one beat";
    EXPECT_NEAR(feed, 0.08, 1e-9);

    // A second distributor starts from nothing: the sums are its own. Without
    // axes no needle range limits the positions first.
    CSwcCoordDistributor& other = make(nullptr);
    EXPECT_EQ(other.getAccumulatedY(), 0.0);
    // The first distributor still holds its sum from the beat above, so the zero of the second is
    // not just the result of a common reset.
    EXPECT_GT(distributor.getAccumulatedY(), 0.0);

    link(PARI::SEW_STITCH_IN_STITCH_MONITOR, new PARI::CVariant(std::int32_t { 3 }));
    // Each tiny stitch is displaced by 0.5 mm in x: 2.0 and -4.0 go down to 1.5 and -4.5, while
    // -5.0 goes up to -4.5.
    struct {
        double x, moved;
    } const cases[] = { { -5.0, -4.5 }, { 2.0, 1.5 }, { -4.0, -4.5 } };
    for (const auto& c : cases) {
        double x = 0.0;
        on([&] {
            // Replaces the queue, which also discards the four commands left from the first
            // distributor.
            usp.next = { command(10, c.x, 0.01) };
            other.toNotifyEnterRelativeCoordsWindow();
            x = other.getCurrentCommand()->getPositionX();
        });
        EXPECT_DOUBLE_EQ(x, c.moved) << c.x;
    }
}

TEST_F(SwcCoordDistributor, BalanceMovesTheFeedsWithinTheirLimits)
{
    test::setConfigurationKey(configuration, "BalanceXResolution", "0.01");
    test::setConfigurationKey(configuration, "BalanceYResolution", "0.01");
    CSwcCoordDistributor& noAxes = make(nullptr);
    // A balance of 0.5 turns 0.25 into 0.75. The same balance would turn 0.9 into 1.4, so the
    // limit of 1.08 applies, and the negative case mirrors it.
    struct {
        float balance;
        double feed, balanced;
    } const xCases[] = { { 0.5F, 0.25, 0.75 }, { 0.5F, 0.9, 1.08 }, { -0.5F, -0.9, -1.08 } };
    for (const auto& c : xCases) {
        link(PARI::SEW_BALANCE_X, new PARI::CVariant(c.balance));
        double feed = 0.0;
        on([&] {
            RcCommand balanced = command(10, 0.0, 0.0, c.feed);
            // Called directly on a command of the test's own, so neither a beat nor an axis is
            // involved and the changed feed can be read back.
            noAxes.fitBalanceAndReleaseClutch(balanced);
            feed = balanced->getFabricFeedX();
        });
        EXPECT_NEAR(feed, c.balanced, 1e-6) << c.feed;
    }

    // For this pattern type the feeds stay as they are, although a Y balance of 1.0 is set and the
    // X balance of -0.5 is still linked from the last case.
    link(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::int32_t { 44 }));
    link(PARI::SEW_BALANCE_Y, new PARI::CVariant(1.0F));
    double feedX = 0.0;
    double feedY = 0.0;
    on([&] {
        RcCommand unbalanced = command(10, 0.0, 1.0, 0.25);
        noAxes.fitBalanceAndEngageClutch(unbalanced);
        feedX = unbalanced->getFabricFeedX();
        feedY = unbalanced->getFabricFeedY();
    });
    EXPECT_DOUBLE_EQ(feedX, 0.25);
    EXPECT_DOUBLE_EQ(feedY, 1.0);
    // The state is remembered even though this distributor has no clutch axis to send it to.
    EXPECT_TRUE(noAxes.getNeedleBarClutchState());
    // Takes the exempt pattern type away again before the upper-feed cases, which expect their
    // balance to count.
    usp.mControlLinks.erase(PARI::SEW_PATTERN_TYPE);

    // The upper feed: a negative feed further down, a positive one up.
    link(PARI::SEW_BALANCE_UPPER_Y, new PARI::CVariant(0.5F));
    CSwcCoordDistributor& distributor = make(&axes);
    for (const double feed : { -1.0, 1.0 }) {
        on([&] {
            RcCommand relative = command(10, 0.0, feed);
            distributor.handleRelativeCoords(relative);
        });
        const std::vector<std::string> moves = sent();
        // Stops the test here if nothing was sent, since back() on an empty vector is undefined.
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back(), feed < 0 ? "UFY -1.50" : "UFY 1.50");
    }

    // Written into the map directly because link() uses one id for both key and parameter, and
    // this case needs them to differ.
    usp.mControlLinks[PARI::SEW_BALANCE_X] = PARI::makeParameter(PARI::SEW_BALANCE_Y, new PARI::CVariant(0.5F));
    on([&] {
        RcCommand wrong = command(10, 0.0, 0.0, 0.25);
        noAxes.fitBalanceAndReleaseClutch(wrong);
    });
    // Exactly one assertion is expected; taking it also keeps it from being left over after the
    // test.
    EXPECT_EQ(takeAssertions().size(), 1U) << "a balance of another id";
}

TEST_F(SwcCoordDistributor, PositionsAreKeptInTheAllowedNeedleBarRangesAndBeforeABarrier)
{
    CSwcCoordDistributor& distributor = make(&axes);
    // value is a copy that the distributor may change, and the pair returns the verdict together
    // with the value after the call.
    auto check = [&](double value, bool adjust, bool& changed) {
        bool allowed = false;
        on([&] { allowed = distributor.checkAllowedNeedleBarRange(value, adjust, changed); });
        return std::make_pair(allowed, value);
    };
    // Starts as true, so finding false afterwards proves that the call wrote it.
    bool changed = true;
    EXPECT_EQ(check(7.0, true, changed), std::make_pair(true, 7.0)) << "no ranges: everything allowed";
    EXPECT_FALSE(changed);

    // The list holds pairs of lower and upper bounds: -4 to -1 and 1 to 4, with a gap around zero.
    // Within the gap the nearer edge wins: 0.5 is 0.5 mm from 1.0 but 1.5 mm from -1.0.
    publish(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double> { -4.0, -1.0, 1.0, 4.0 }));
    struct {
        double value;
        bool adjust;
        bool allowed;
        double result;
    } const cases[] = {
        { 2.0, true, true, 2.0 },
        { 0.5, true, true, 1.0 },
        { -0.5, true, true, -1.0 },
        { 6.0, true, true, 4.0 },
        { 0.5, false, false, 0.5 },
        { 1.05, false, true, 1.05 },
    };
    for (const auto& c : cases) {
        const auto [allowed, result] = check(c.value, c.adjust, changed);
        EXPECT_EQ(allowed, c.allowed) << c.value;
        EXPECT_DOUBLE_EQ(result, c.result) << c.value;
        EXPECT_EQ(changed, result != c.value) << c.value;
    }

    // With the mark set a move from the last position (0) stops 0.1 mm
    // before the barrier it would cross.
    PARI::resetLatestValues();
    // From 0 towards 3.0 the needle would cross the barrier's near edge at 1.0, so it stops at 1.0
    // - 0.1 = 0.9. The allowed ranges were reset just before, so the barrier alone decides.
    publish(PARI::ZEL_NEEDLE_BAR_BARRIER, new PARI::CVariant(std::vector<double> { 1.0, 2.0 }));
    controller.answers["isDistributorMarkSet"] = true;
    // The pair compares doubles exactly, which holds because 1.0 - 0.1 gives the same double as
    // 0.9.
    EXPECT_EQ(check(3.0, true, changed), std::make_pair(true, 0.9));
    EXPECT_TRUE(changed);
    EXPECT_EQ(check(0.5, true, changed), std::make_pair(true, 0.5)) << "short of the barrier";
}

TEST_F(SwcCoordDistributor, UpdateEventsArePooledSingleAndGuarded)
{
    CSwcCoordDistributor& distributor = make(&axes);
    usp.mProcessed = true;
    controller.answers["isInSewingMode"] = true;
    usp.mPattern = 0;
    auto heldX = [&] {
        double x = 0.0;
        // Held command C is where an update leaves the new stitch, so its position tells which
        // update went through.
        on([&] { x = distributor.getHeldCommandC()->getPositionX(); });
        return x;
    };
    on([&] {
        usp.updatedOld = command(10, 1.0);
        usp.updatedNew = command(10, 2.0);
        distributor.updateCurrentStitch(PARI::SEW_SCALE_X);
        distributor.updateCurrentStitch(PARI::SEW_SCALE_X);
        // Counted inside the same piece of work as the two calls: the worker is busy with it and
        // cannot handle the event before the count is read.
        EXPECT_EQ(evSwcUpdateCurrentStitch::getWaitingCount(), 1U);
        EXPECT_EQ(evSwcUpdateCurrentStitch::kPoolSize, 8U);
        distributor.releaseDedicatedTieUpStitches(3);
        distributor.releaseDedicatedTieUpStitches(3);
        EXPECT_EQ(evSwcReleaseDedicatedTieUpStitches::getWaitingCount(), 1U);
    });
    EXPECT_DOUBLE_EQ(heldX(), 2.0) << "one update ran";
    // Two release calls lead to one request, as the second found the first still waiting.
    EXPECT_EQ(usp.requests, std::vector<std::string> { "startTieUpStitches 3 command" });

    controller.answers["isMainDriveRunning"] = true;
    on([&] {
        usp.updatedNew = command(10, 3.0);
        // The processor now offers 3.0, so a held position still at 2.0 shows that this update was
        // dropped.
        distributor.updateCurrentStitch(-1);
    });
    EXPECT_DOUBLE_EQ(heldX(), 2.0) << "dropped while running";
    on([&] { distributor.updateCurrentStitchImmediately(-1); });
    EXPECT_DOUBLE_EQ(heldX(), 3.0);
}

TEST_F(SwcCoordDistributorWithDevices, TieUpSecuringAndTheClutchGoThroughTheProcessor)
{
    CSwcCoordDistributor& distributor = make(&axes);
    usp.mClutchCommand = true;
    on([&] {
        // The move has to come first: fetching it engages the clutch, and the feed beat after it
        // sends the message and clears the remembered state.
        usp.next = { command(11, 0.0), command(10, 0.0) };
        distributor.toNotifyEnterRelativeCoordsWindow();
    });
    EXPECT_TRUE(distributor.getNeedleBarClutchState()) << "type 11 engages";
    sent();
    on([&] { distributor.toNotifyEnterAbsoluteCoordsWindow(); });
    const std::vector<std::string> engaged = sent();
    // Searched for and not compared as a list, because the same beat may log feeds as well.
    EXPECT_NE(std::find(engaged.begin(), engaged.end(), "NBC clutch 1"), engaged.end());
    EXPECT_FALSE(distributor.getNeedleBarClutchState());

    on([&] {
        distributor.insertTieUpCommand();
        distributor.insertSecuringStitches(0, {},
            PARI::makeParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, new PARI::CVariant(std::int32_t { 1 })), 0);
    });
    EXPECT_EQ(usp.requests,
        (std::vector<std::string> { "activateTieUpStitches command", "onParameterChanged 578 commands" }));

    // The published count of 2 is the number of stitches that requestTieUp then asks the processor
    // for.
    publish(PARI::ZEL_TIE_UP_STITCHES, new PARI::CVariant(std::int32_t { 2 }));
    on([&] { distributor.requestTieUp(); });
    EXPECT_TRUE(distributor.isTieUpRequested());
    EXPECT_EQ(usp.requests.back(), "startTieUpStitches 2 command");
    on([&] { distributor.doFinishTieUp(); });
    EXPECT_FALSE(distributor.isTieUpRequested());
    // Finishing does three things: it clears the request, tells the getter to skip its
    // notification and asks for the published count to go back to 0.
    EXPECT_TRUE(distributor.getCommandGetter().isSkipNotification());
    const std::vector<std::string> finished = sent();
    EXPECT_NE(std::find(finished.begin(), finished.end(), "change 394 0.00"), finished.end());
}

TEST_F(SwcCoordDistributorWithDevices, TheSupplyIsAskedAndMarkedThroughTheProcessor)
{
    CSwcCoordDistributor& distributor = make(&axes);
    // The clutch engaged by the move keeps the needle position for the next
    // beat.
    usp.mClutchCommand = true;
    // Three beats are needed: the move is fetched, its feed beat sends the engaged clutch, and the
    // next fetch makes 2.0 the current position while the needle's 1.2344 is kept.
    on([&] {
        usp.next = { command(11, 1.2344), command(10, 2.0) };
        distributor.toNotifyEnterRelativeCoordsWindow();
        distributor.toNotifyEnterAbsoluteCoordsWindow();
        distributor.toNotifyEnterRelativeCoordsWindow();
    });
    usp.mSupplierKind = 2;
    EXPECT_EQ(distributor.queryCommandSupplier(), 2);
    // Knowing the supplier is not enough; the update is prepared once a sewing position is
    // selected.
    EXPECT_FALSE(distributor.prepareCurrentStitchUpdate());
    usp.mSewingPositionSelected = true;
    EXPECT_TRUE(distributor.prepareCurrentStitchUpdate());

    on([&] {
        distributor.setCommandSupplierFlag(1);
        distributor.doForcedFeedStep(false);
        distributor.insertSecuringStitchAtNeedle(7);
        distributor.setCombinationMode(true);
    });
    // The 1 comes from the direct call, and the two zeros were added by the calls after it.
    EXPECT_EQ(usp.mCommandSupplierFlags, (std::vector<std::int32_t> { 1, 0, 0 }));
    // Both pointers are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(usp.mAtNeedle && usp.mAtNeedleCurrent);
    EXPECT_NEAR(usp.mAtNeedle->getPositionX(), 1.234, 1e-9) << "the kept needle position, to 0.001";
    EXPECT_DOUBLE_EQ(usp.mAtNeedleCurrent->getPositionX(), 2.0) << "the current command beside it";
    EXPECT_TRUE(CSwcLogicalAxis::isCombinationMode());
    // Switched off again because this mode is static and SetUp resets only the move switch.
    on([&] { distributor.setCombinationMode(false); });
    EXPECT_FALSE(CSwcLogicalAxis::isCombinationMode());
}

TEST_F(SwcCoordDistributor, ARestartOfTheSupplyHandsOnThePositionAndTheBackSteppingHistorySize)
{
    CSwcCoordDistributor& distributor = make(&axes);
    // Set after the distributor has started, so the size must be read at the restart itself.
    test::setConfigurationKey(configuration, "BackSteppingHistorySize", "35");
    controller.answers["getMyRestartAtCurrentPosition"] = false;
    on([&] { distributor.restartSegment(2); });
    // From here the controller reports a restart at the current position, which turns the flag
    // handed on with the position from true to false.
    controller.answers["getMyRestartAtCurrentPosition"] = true;
    controller.configuration = nullptr;
    // A marker value: if it is still -1 after the restart, no history size was handed on.
    usp.mRestartOption = -1;
    on([&] { distributor.restartSegment(-1); });
    // A restart at the current position keeps the pattern's start; without
    // a configuration the history keeps its size.
    EXPECT_EQ(usp.mCommandPositions, (std::vector<std::pair<std::int32_t, bool>> { { 2, true }, { -1, false } }));
    EXPECT_EQ(usp.mRestartOption, -1);
    controller.configuration = &configuration;
    // The controller still answers that the restart is at the current position, so the size of 35
    // is passed on in that case too.
    on([&] { distributor.restartSegment(0); });
    EXPECT_EQ(usp.mRestartOption, 35);
}

// The thread-tension handlers, with the tension device there.
class SwcThreadTensionHandlers : public SwcCoordDistributor {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since publish() needs the worker and the cleared state it
        // sets up.
        SwcCoordDistributor::SetUp();
        publish(PARI::ZEL_THREAD_TENSION, new PARI::CVariant(0.5F));
        link(PARI::SEW_THREAD_TENSION, new PARI::CVariant(0.4F));
        // Pattern tension 0.4 against backup 0.3 keeps the two sources apart: the offset of -0.1
        // can only result from using the backup.
        link(PARI::SEW_THREAD_TENSION_BACKUP, new PARI::CVariant(0.3F));
    }
    CSwcAxisThreadTension& tension() { return *axes.getAxisThreadTension(); }
    std::vector<std::string> tensionRequests()
    {
        std::vector<std::string> out;
        // rfind with position 0 tests for the prefix alone. The call empties the whole log, so
        // lines that do not match are lost to later checks.
        for (const std::string& entry : sent())
            if (entry.rfind("change 300 ", 0) == 0)
                out.push_back(entry);
        return out;
    }
};

TEST_F(SwcThreadTensionHandlers, NothingIsAppliedUntilTheStrategyDisplayIsPublished)
{
    // A name that matches no shifter leaves none active, which is not an error.
    test::setConfigurationKey(configuration, "DefaultThreadTensionShifter", "\"TTSNoSuchShifter\"");
    CSwcCoordDistributor& distributor = make(&axes);
    EXPECT_EQ(distributor.getActiveShifter(), nullptr);
    bool applied = true;
    on([&] { applied = distributor.applyThreadTensionStrategies({}); });
    EXPECT_FALSE(applied);
    EXPECT_TRUE(tensionRequests().empty());

    // False counts as published too: it selects the hidden handler, while the missing value before
    // it blocked the strategies altogether.
    publish(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(false));
    on([&] { applied = distributor.applyThreadTensionStrategies({}); });
    EXPECT_TRUE(applied);
    EXPECT_FALSE(distributor.isTransparentHandler());
    // Without a shifter the backup 0.3 is the tension: offset -0.1.
    EXPECT_FLOAT_EQ(tension().getOffset(), -0.1F);
    EXPECT_FLOAT_EQ(tension().getEmphasis(), 1.0F);
}

TEST_F(SwcThreadTensionHandlers, TheTransparentHandlerPublishesTheTensionInSteps)
{
    CSwcCoordDistributor& distributor = make(&axes);
    publish(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(true));
    // Chosen between two steps: 0.305 / 0.012 is about 25.4, and 25 steps of 0.012 make the
    // expected 0.300.
    link(PARI::SEW_THREAD_TENSION_BACKUP, new PARI::CVariant(0.305F));
    sent();
    // Start-up and the publish above may already have reached the processor, and the exact
    // comparison below must see one application only.
    usp.mCalls.clear();
    usp.mValues.clear();
    on([&] { distributor.applyThreadTensionStrategies({}); });
    EXPECT_TRUE(distributor.isTransparentHandler());
    EXPECT_EQ(usp.mCalls, (std::vector<std::string> { "value 14 layer 0", "value 14 layer 2" }))
        << "Default, and Temp while the user set none";
    ASSERT_EQ(usp.mValues.size(), 2U);
    EXPECT_NEAR(usp.mValues[0]->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 0.300, 1e-6) << "25 steps of 0.012";
    EXPECT_EQ(tensionRequests().size(), 1U);

    // A move of the tension by less than 0.01 sends no request.
    link(PARI::SEW_THREAD_TENSION_BACKUP, new PARI::CVariant(0.31F));
    on([&] { distributor.applyThreadTensionStrategies({}); });
    EXPECT_TRUE(tensionRequests().empty());
    link(PARI::SEW_THREAD_TENSION_BACKUP, new PARI::CVariant(0.35F));
    on([&] { distributor.applyThreadTensionStrategies({}); });
    // From 0.31 to 0.35 is well over 0.01, so a request goes out again.
    EXPECT_EQ(tensionRequests().size(), 1U);
}

TEST_F(SwcThreadTensionHandlers, StitchTypesChooseTheirShifterWhenEnabled)
{
    test::setConfigurationKey(
        configuration, "DefaultThreadTensionShifter", "\"TTSOrvanStrategyNeedleStrokeControlled\"");
    // Makes sure the quoted key was read as intended, since a wrong name would also change which
    // shifter starts.
    ASSERT_EQ(configuration.MyDefaultThreadTensionShifter(), "TTSOrvanStrategyNeedleStrokeControlled");
    CSwcCoordDistributor& distributor = make(&axes);
    ISwcThreadTensionShifter* orvan = distributor.getActiveShifter();
    ASSERT_NE(dynamic_cast<CSwcTTSOrvanStrategyNeedleStrokeControlled*>(orvan), nullptr);
    auto type
        = [](std::int32_t value) { return PARI::makeParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(value)); };
    on([&] { distributor.selectStitchTypeShifter(type(2)); });
    EXPECT_EQ(distributor.getActiveShifter(), orvan) << "practical shifter not enabled";
    // Takes effect on the running distributor, so the key is looked up at each selection and not
    // just at start-up.
    test::setConfigurationKey(configuration, "PracticalStitchTTShifterIsEnabled", "1");
    on([&] { distributor.selectStitchTypeShifter(type(2)); });
    EXPECT_NE(
        dynamic_cast<CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern*>(distributor.getActiveShifter()), nullptr);
    // This type has no shifter of its own and does not fall back to the default: the active one
    // becomes null.
    on([&] { distributor.selectStitchTypeShifter(type(9)); });
    EXPECT_EQ(distributor.getActiveShifter(), nullptr);

    // A stitch-pattern strategy that cannot compute stops both handler steps.
    publish(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(false));
    publish(PARI::SEW_TT_STRATEGY_DEPENDING_ON_DIRECTIONAL_SEWING_IS_ACTIV, new PARI::CVariant(true));
    bool selected = false;
    on([&] {
        selected = distributor.selectStitchPatternShifter(
            PARI::makeParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(std::int32_t { 4 })));
    });
    EXPECT_TRUE(selected);
    // A recognisable offset: if it is still 0.25 afterwards, the failed strategy kept the handler
    // from touching the axis.
    tension().setOffset(0.25F);
    bool applied = true;
    on([&] { applied = distributor.applyThreadTensionStrategies({}); });
    EXPECT_FALSE(applied) << "no direction table";
    EXPECT_FLOAT_EQ(tension().getOffset(), 0.25F);
}

} // namespace
