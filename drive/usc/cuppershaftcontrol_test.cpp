/*
 * Drives the upper-shaft controls with speed-sensor requests, condition results, motion results
 * and published parameters, and checks the messages, states and traces that come back. A test
 * usually lets the manager make a sewing control, performs one step and compares the drained log,
 * so the order of the messages counts as well as their content. Taking a log empties it, which is
 * why entries from the set-up are often dropped just before the step under test. Controls are
 * built, called and released on the control's own thread through onThread and call. A request sent
 * with mss yields the id that the control's later answers carry, and lastMoveId gives the number a
 * motion result must name to count for the current move.
 */
#include "drive/testing/uscitestsupport.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/usc/cuppershaftcontrolemc.h"
#include "drive/usc/cuppershaftcontrolmgr.h"
#include "drive/usc/cuppershaftcontrolswc.h"
#include "drive/usc/cuppershaftcontrolvsr.h"
#include "drive/usc/cuppershaftcontrolzudavarev.h"
#include "drive/usc/cuppershaftoverlockfrontcovermanager.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxmlenv2objstreamer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace USC;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using UMS::test::CLog;
using namespace USC::test;
using UpperShaftControlTest = CUpperShaftControlTest;

// The thread is the key: a second create for it yields null, and asking with another thread
// neither finds nor releases the control that exists.
TEST_F(UpperShaftControlTest, TheManagerKeepsOneControlPerContext)
{
    ASSERT_NE(create(), nullptr);
    EXPECT_EQ(create(), nullptr);
    // Filled on the control's thread and compared only with null afterwards, because the control
    // it pointed to has been released by then.
    USCI::IUpperShaftControl* found = nullptr;
    OMThread other("other", 0, OXF::defaultStackSize, 100, true);
    onThread([&] {
        EXPECT_EQ(mManager.getControl(&other), nullptr);
        EXPECT_FALSE(mManager.releaseControl(&other));
        found = mManager.getControl(thread());
        EXPECT_TRUE(mManager.releaseControl(thread()));
        // Without a control the release clears the context and answers false.
        EXPECT_FALSE(mManager.releaseControl(thread()));
    });
    EXPECT_NE(found, nullptr);
    onThread([&] {
        // Types the manager does not know give null. They are tried after the release, so the null
        // cannot come from a control still occupying the thread.
        for (const std::int32_t type : { 4, 6, -1 })
            EXPECT_EQ(mManager.createControl(type, thread()), nullptr) << type;
    });
    // Covers everything above: the duplicate create, the releases that found nothing and the
    // unknown types are all refused without a trace line.
    EXPECT_THAT(takeLines("USC"), IsEmpty());
    // Only the number 18 selects the overlock front cover; a model published
    // as a text counts as none.
    for (PARI::CVariant* model : { new PARI::CVariant(std::int32_t { 17 }), new PARI::CVariant("18") }) {
        // The model has to be published before create, since it decides which class the manager
        // builds for sewing.
        publish(PARI::ZEL_MODEL, model);
        CUpperShaftControlSWC* control = create();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dynamic_cast<CUpperShaftOverlockFrontCoverManager*>(control), nullptr);
        EXPECT_THAT(takeAssertions(), IsEmpty());
        // Frees the thread's single place; otherwise the create of the second pass would return
        // null.
        onThread([this] { mManager.releaseControl(thread()); });
    }
}

// A finished chart class can enter its first state from its own constructor, while the sewing
// chart, which has a derived class, stays silent until the manager starts it. The log shows the
// difference: "answer 0 7" appears at once or not at all.
TEST_F(UpperShaftControlTest, TheChartsWithoutRefinementsStartThemselvesAndTheManagerStartsTheSewingOnes)
{
    // Built outside the manager: each answers ActivateUB on its own.
    const std::function<std::unique_ptr<CUpperShaftControl>()> makers[] = {
        [this] { return std::make_unique<CUpperShaftControlVSR>(thread()); },
        [this] { return std::make_unique<CUpperShaftControlEMC>(thread()); },
        [this] { return std::make_unique<CUpperShaftControlZudavArev>(thread()); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<CUpperShaftControl> control;
        onThread([&] { control = make(); });
        // The id is 0 because no request has arrived yet, and mRequestId starts at 0.
        EXPECT_THAT(mLog.take(), ElementsAre("answer 0 7"));
        // Destroyed on the thread it was built on. What the teardown logs is thrown away next, so
        // that the following maker begins with an empty log.
        onThread([&] { control.reset(); });
        mLog.take();
    }
    // The sewing chart waits for the manager, and is started once.
    std::unique_ptr<CUpperShaftControlSWC> sewing;
    onThread([&] { sewing = std::make_unique<CUpperShaftControlSWC>(thread()); });
    EXPECT_THAT(mLog.take(), IsEmpty());
    onThread([&] { sewing.reset(); });
    mLog.take();
    for (const std::int32_t type : { USCI::eControlStitchRegulator, USCI::eControlEmbroidery, USCI::eControlPaintWork,
             USCI::eControlSewing, USCI::eControlFreeHandStitchRegulator }) {
        ASSERT_NE(createAs<CUpperShaftControl>(type), nullptr) << type;
        // Exactly one answer per type: a chart that starts itself must not be started a second
        // time by the manager.
        EXPECT_THAT(mLog.take(), ElementsAre("answer 0 7")) << type;
        onThread([this] { mManager.releaseControl(thread()); });
        mLog.take();
    }
}

// Follows one control from creation to release. While it exists its condition item is unfulfilled;
// at the end it takes back what it had asked of others.
TEST_F(UpperShaftControlTest, ConstructionAnnouncesTheControlAndTheReleaseWithdrawsIt)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kUpperShaftConditionItem));
    // The base's start LEDs, then the sewing chart's answer and LEDs in Init.
    EXPECT_THAT(mLog.take(), ElementsAre("answer 0 7"));
    // The same three entries come twice, once from the base and once from the sewing chart on
    // entering Init, so a chart that skipped its own LED update would show up here.
    EXPECT_THAT(mLedLog.take(), ElementsAre("31", "40", "50", "31", "40", "50"));

    // Receivers belong to a thread the thread manager knows.
    std::unique_ptr<CRecorder<UMSI::CMsgUMSDisableStart>> disable;
    onThread([&] {
        disable = std::make_unique<CRecorder<UMSI::CMsgUMSDisableStart>>(
            mLog, [](const UMSI::CMsgUMSDisableStart& m) { return "disable " + b(m.mSet); });
    });
    call([control] { control->disableStart(); });
    EXPECT_THAT(mLog.take(), ElementsAre("disable 1"));
    onThread([this] { EXPECT_TRUE(mManager.releaseControl(thread())); });
    // The test never enables the start again, so "disable 0" comes from the teardown. Without it
    // the start gate would stay shut after its owner had gone. The default condition set is
    // ignored for the same reason.
    EXPECT_THAT(mLog.take(), ElementsAre("disable 0", "answer 0 5", "ignore USC_Default"));
}

// Checks how the system mode message is turned into the two sub-mode operations, using a derived
// control that records the calls instead of handing them to the chart.
TEST_F(UpperShaftControlTest, ASubModeIsEnteredAndLeftWithTheSystemMode)
{
    // The sewing chart with the two sub-mode operations logged.
    struct CControl : CUpperShaftControlSWC {
        CControl(OMThread* context, CLog& log)
            : CUpperShaftControlSWC(context)
            , mLog(log)
        {
        }
        void toEnterSubmode() override { mLog.add("enter"); }
        void toLeaveSubmode() override { mLog.add("leave"); }
        // Refers to the test's local log, which is declared before the control and therefore
        // outlives it.
        CLog& mLog;
    };
    CLog log;
    std::unique_ptr<CControl> control;
    onThread([&] { control = std::make_unique<CControl>(thread(), log); });
    MACI::CMsgMACSystemModeChanged::Sender modes;
    // There is no edge detection: going from sub mode 5 to 6 enters again without leaving, and a
    // repeated 0 leaves again. A chart that overrides these operations has to tolerate the
    // repeats.
    for (std::int32_t subMode : { 5, 6, 0, 0 })
        modes.send(6, subMode);
    // The messages are handled on the control's thread, so the log may be read only after that
    // thread has worked them off.
    oxf::test::settle();
    EXPECT_THAT(log.take(), ElementsAre("enter", "enter", "leave", "leave"));
    onThread([&] { control.reset(); });
    // The last system mode is kept statically and would otherwise carry over into later tests of
    // the same process.
    MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
}

TEST_F(UpperShaftControlTest, TheSpeedFollowsTheFootControlWithoutOverflow)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    struct Case {
        std::int32_t limit;
        std::uint32_t value;
        std::uint32_t speed;
    };
    // The expected speed is 5 + value * (limit - 5) / 100 in integers: for 1000 and 50 that is 5 +
    // 49750 / 100 = 502. In the last row the product 100 * 2147483642 does not fit into 32 bits,
    // so the calculation must be wider to arrive at 0x7FFFFFFF.
    for (const Case c : std::initializer_list<Case> {
             { 1000, 0, 5 }, { 1000, 100, 1000 }, { 1000, 50, 502 }, { 0x7FFFFFFF, 100, 0x7FFFFFFF } }) {
        publishInt(PARI::SEW_SPEED_LIMIT, c.limit);
        // Change is only stored in Init.
        mss(MSSI::eMSSChange, c.value);
        std::uint32_t speed = 0;
        call([&] { speed = control->getSpeed(); });
        EXPECT_EQ(speed, c.speed) << c.limit << " " << c.value;
    }
    // A limit above the maximum is clipped to it.
    publishInt(PARI::SEW_SPEED_LIMIT, 1000);
    // The qualified name bypasses virtual dispatch, so the base's own clipping is tested whatever
    // the sewing chart overrides.
    call([control] { control->CUpperShaftControl::setSpeedLimit(5000); });
    EXPECT_EQ(control->getEffectiveSpeedLimit(), 1000u);
    // A lower limit bounds the moves, not the foot control's speed.
    mss(MSSI::eMSSChange, 100);
    std::uint32_t speed = 0;
    call([&] {
        control->CUpperShaftControl::setSpeedLimit(300);
        speed = control->getSpeed();
    });
    EXPECT_EQ(control->getEffectiveSpeedLimit(), 300u);
    // Still 1000 with an effective limit of 300: getSpeed leaves that limit out, and it is applied
    // when a move is sent.
    EXPECT_EQ(speed, 1000u);
}

TEST_F(UpperShaftControlTest, TheDataFolderHoldsTheConfiguration)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    // The file name is the class name followed by the object id, which is 1 by default.
    std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/USC_UpperShaftControl1.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string record = text.str();
    // The two wrapper lines are cut out so that only the object's own record is streamed. If a tag
    // is missing, find returns npos and erase throws, so an absent or differently laid out file
    // fails the test here.
    for (const char* tag : { "<root>\n", "</root>\n" })
        record.erase(record.find(tag), std::string(tag).size());
    // The constructor already sets 25 and true. Both are overwritten first, so the values checked
    // below can only have come from the file.
    control->mPosSpeed = 0;
    control->mStopImmediateAtConditionFailed = false;
    call([&] { EXPECT_EQ(UMS::test::fromXml(record, *control), SERI::IStreamer::eGood); });
    EXPECT_EQ(control->mPosSpeed, 25u);
    EXPECT_EQ(control->mFadingSpeed, 60u);
    EXPECT_TRUE(control->mStopImmediateAtConditionFailed);
}

// Checks the shipped defaults against a table. A changed data file needs its row here changed as
// well.
TEST_F(UpperShaftControlTest, TheDataFolderHoldsTheSpeedLimitsAndStopPositions)
{
    struct Case {
        const char* file;
        const char* set;
        PARI::PARAM_ID id;
        std::int32_t value;
    };
    for (Case c : { Case { "USC1.xml", "USC", PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, 1 },
             Case { "USC1.xml", "USC", PARI::VSR_FREEHAND_NEEDLE_STOP_POSITION_IS_UP, 0 },
             Case { "USC1.xml", "USC", PARI::SEW_SPEED_LIMIT, 1200 },
             Case { "USC1.xml", "USC", PARI::EBY_SPEED_LIMIT, 800 },
             Case { "UMS1.xml", "UMS", PARI::ZEL_SPEED_LIMIT, 1200 } }) {
        SCOPED_TRACE(c.id);
        std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + c.file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string record = text.str();
        // In the form the data files are imported in.
        SERI::CStringBufferReader reader(record.c_str(), static_cast<std::int32_t>(record.size()));
        SERI::CXMLENV2ObjStreamer streamer(&reader);
        PARI::CParamSetPacker set(c.set);
        streamer.streamObject(set);
        // Asserted before the lookup, because a set that was read only in part could lack the
        // parameter for the wrong reason.
        ASSERT_EQ(streamer.getState(), SERI::IStreamer::eGood);
        const PARI::CParameterPtr parameter = set.getParameter(c.id);
        ASSERT_FALSE(parameter.isNull());
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_DEFAULT);
        ASSERT_NE(value, nullptr);
        // Bool parameters are mapped to 1 or 0 so that one integer column serves both kinds: a
        // stop position of true matches 1, a speed limit matches its number.
        EXPECT_EQ(value->getType() == PARI::BOOL ? (value->getBool() ? 1 : 0) : value->getInt(), c.value);
    }
}

// The control owns SEW_MIN_SPEED: a change request goes into mMinMSSSpeed and is then announced as
// a parameter change, which is how others learn of it.
TEST_F(UpperShaftControlTest, TheMinimumSpeedIsOwnedAndAnnounced)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    using CChanged
        = CRecorder<PARI::CMsgPARParameterChanged, PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver>;
    std::unique_ptr<CChanged> changed;
    onThread([&] {
        changed = std::make_unique<CChanged>(mLog, [](const PARI::CMsgPARParameterChanged& m) {
            PARI::CParameterPtr p = m.getParameter();
            // The announced number is read from the temporary layer, so an announcement that
            // filled another layer would not satisfy this recorder.
            return "changed " + std::to_string(p->getId()) + " "
                + std::to_string(p->getValue(PARI::LAYER_TEMP)->getInt());
        });
        changed->listenToParameter(PARI::SEW_MIN_SPEED, true);
    });
    mLog.take();
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender request;
    request.sendInt(PARI::SEW_MIN_SPEED, 12);
    oxf::test::settle();
    EXPECT_EQ(control->mMinMSSSpeed, 12u);
    EXPECT_THAT(mLog.take(), ElementsAre("changed 770 12"));
    // A request that holds no number (from a PC on port 6) changes nothing.
    request.send(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MIN_SPEED, new PARI::CVariant("slow"))));
    oxf::test::settle();
    // The refused request leaves the earlier 12 in place and is not announced. It ends in a trace
    // line and not in an assertion, since the sender can be outside the program.
    EXPECT_EQ(control->mMinMSSSpeed, 12u);
    EXPECT_THAT(mLog.take(), IsEmpty());
    EXPECT_THAT(takeAssertions(), IsEmpty());
    EXPECT_THAT(takeLines("USC"), ::testing::Contains("2 SEW_MIN_SPEED: the change request holds no number"));
}

// A missing limit must not stop a running machine. The value published as a text replaces the
// usable limit in mid-run, and the run goes on with kNoSpeedLimit as its maximum.
TEST_F(UpperShaftControlTest, WithoutAnySpeedLimitARunGoesOnUnlimitedAndAnErrorIsTraced)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    startRunning(control);
    mLog.take();
    takeLines("USC");
    // A limit published as a text (from a PC on port 6) counts as none; the
    // running chart re-sends its move for the change.
    publish(PARI::SEW_SPEED_LIMIT, new PARI::CVariant("fast"));
    EXPECT_THAT(takeAssertions(), IsEmpty());
    EXPECT_THAT(takeLines("USC"),
        ::testing::Contains(
            "2 CUpperShaftControlSWC::getMaxSpeed()  none of SEW_SPEED_LIMIT, ZEL_SPEED_LIMIT has a value"));
    // The foot control is at 50 %, so the usual formula applies with kNoSpeedLimit in place of the
    // limit. The ull keeps the product from wrapping in 32 bits.
    EXPECT_THAT(
        mLog.take(), ElementsAre("move '' 0 1 0 " + std::to_string(5 + 50ull * (USCI::kNoSpeedLimit - 5) / 100)));
    // SEW_SPEED_LIMIT still holds the text, so 800 is the only usable limit: 5 + 50 * 795 / 100 =
    // 402 in integers. The running chart picks it up without a new start.
    publishInt(PARI::ZEL_SPEED_LIMIT, 800);
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 0 402"));
    EXPECT_STREQ(control->getActiveState(), "speed");
}

// Walks through a complete run: Init, start, running, release, positioning, stopped. The other
// tests look at departures from this sequence.
TEST_F(UpperShaftControlTest, TheFirstStopLeavesInitAndAStartRunsAfterTheConditions)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    CCallbackLog callbacks(mLog);
    call([&] {
        control->setStartedCB(&callbacks);
        control->setStoppedCB(&callbacks);
    });
    useConditionSet(control, "SWC_SewingMode");
    mLog.take();
    // A start in Init is swallowed: the state stays, and the log taken after the Stop holds no
    // answer to it. The foot control must have been seen released before a start counts.
    mss(MSSI::eMSSStartFC, 50);
    EXPECT_STREQ(control->getActiveState(), "Init");
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    EXPECT_THAT(mLog.take(), ElementsAre("answer " + std::to_string(stop) + " 0"));

    // The start is acknowledged before its conditions are known. The move follows only after the
    // check has succeeded and the set has been asserted, so the shaft does not turn on unchecked
    // conditions.
    const std::uint32_t start = mss(MSSI::eMSSStartSU, 50);
    EXPECT_THAT(mLog.take(),
        ElementsAre("answer " + std::to_string(start) + " 1", "ignore SWC_SewingMode", "check SWC_SewingMode"));
    condition("SWC_SewingMode", true);
    EXPECT_THAT(mLog.take(), ElementsAre("assert SWC_SewingMode", "move '' 0 1 1 502"));
    EXPECT_STREQ(control->getActiveState(), "speed");

    // The second identical result must not report the start again; onStarted and the state message
    // appear once.
    result(lastMoveId(), 1);
    result(lastMoveId(), 1);
    EXPECT_THAT(mLog.take(), ElementsAre("onStarted", "state 1 0"));

    // Changed while running: the stop window is read when the positioning begins, so the release
    // already goes to the bottom.
    publishBool(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, false);
    const std::uint32_t release = mss(MSSI::eMSSStop);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopBottom' 0 1 1 25"));
    EXPECT_STREQ(control->getActiveState(), "posMSS");
    result(lastMoveId(), 0);
    // The conditions are ignored only once the shaft has stopped, and the answer names the
    // release's id, not that of the start.
    EXPECT_THAT(mLog.take(),
        ElementsAre("ignore SWC_SewingMode", "answer " + std::to_string(release) + " 8", "onStopped 0", "state 0 0"));
    EXPECT_STREQ(control->getActiveState(), "stopNoZero");
}

// The start's id is answered twice, first with 1 for the acknowledgement and then with 0 when the
// condition fails. The condition set is ignored before the check and again after the failure, so
// nothing stays requested.
TEST_F(UpperShaftControlTest, AFailedStartConditionStopsWithoutAMove)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    const std::uint32_t stop = mss(MSSI::eMSSStop);
    const std::uint32_t start = mss(MSSI::eMSSStartFC, 50);
    condition("USC_Default", false);
    EXPECT_THAT(mLog.take(),
        ElementsAre("answer 0 7", "answer " + std::to_string(stop) + " 0", "answer " + std::to_string(start) + " 1",
            "ignore USC_Default", "check USC_Default", "ignore USC_Default", "answer " + std::to_string(start) + " 0"));
    EXPECT_STREQ(control->getActiveState(), "stopZero");
}

TEST_F(UpperShaftControlTest, AbortInInitFailsTheSpeedSensor)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    // Drops the lines traced during creation, as the check below demands exactly one.
    takeLines("USC");
    mss(MSSI::eMSSAbort);
    EXPECT_STREQ(control->getActiveState(), "MSSFailed");
    EXPECT_THAT(takeLines("USC"), ElementsAre("3 could not start MSS"));
}

// A failing run condition overrides a positioning already under way: the needle goes to the big
// window, the chart waits 500 ms there and then moves it up.
TEST_F(UpperShaftControlTest, AFailedRunConditionWaitsHalfASecondBeforeTheNeedleGoesUp)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    startRunning(control);
    publishBool(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, true);
    mLog.take();
    call([control] { control->stopAtStopPosition(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 1 25"));
    condition("SWC_SewingMode", false);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USCT_BigWindow' 0 0 0 25"));
    // A repeated failure while the big-window move is on its way must not send that move a second
    // time.
    condition("SWC_SewingMode", false);
    EXPECT_THAT(mLog.take(), IsEmpty());
    result(lastMoveId(), 0, 5);
    EXPECT_STREQ(control->getActiveState(), "waitCond");
    // 499 ms and one more millisecond enclose the limit, so a shorter or a longer wait would both
    // be noticed.
    oxf::test::advance(std::chrono::milliseconds(499));
    EXPECT_THAT(mLog.take(), IsEmpty());
    oxf::test::advance(std::chrono::milliseconds(1));
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 0 0 55"));
    result(lastMoveId(), 0);
    EXPECT_STREQ(control->getActiveState(), "stopZero");
}

// The kickback first waits in waitPos to learn where the needle is. Inside the window it moves
// without checking or asserting a set; the hold time, not the stop result, then ends it.
TEST_F(UpperShaftControlTest, AKickbackWithTheNeedleInsideAsksForNoCondition)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mLog.take();
    const std::uint32_t kickback = mss(MSSI::eMSSKickback, 1);
    EXPECT_STREQ(control->getActiveState(), "waitPos");
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    windows.send(std::string(kKickbackWindow), true, 1, 0);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 0 25"));
    EXPECT_STREQ(control->getActiveState(), "waitEnd");
    // Still held: the stop result does not end the kickback.
    result(lastMoveId(), 0);
    EXPECT_STREQ(control->getActiveState(), "waitEnd");
    oxf::test::advance(std::chrono::milliseconds(499));
    EXPECT_STREQ(control->getActiveState(), "waitEnd");
    oxf::test::advance(std::chrono::milliseconds(1));
    EXPECT_STREQ(control->getActiveState(), "stopZero");
    const std::string answer = "answer " + std::to_string(kickback) + " 0";
    // State reports are filtered out because only the answers matter here. Both of them carry the
    // kickback's id.
    EXPECT_THAT(without(mLog.take(), "state"), ElementsAre("ignore USC_Kickback", answer, answer));
}

TEST_F(UpperShaftControlTest, AKickbackWithTheNeedleOutsideChecksAndAssertsItsConditions)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mLog.take();
    // Started by a call and not by the foot control, so there is no request to acknowledge and the
    // log begins with the check.
    call([control] { control->startKickback(); });
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    windows.send(std::string(kKickbackWindow), false, 1, 0);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("check USC_Kickback"));
    condition("USC_Kickback", true);
    EXPECT_THAT(mLog.take(), ElementsAre("assert USC_Kickback", "move 'USC_NeedleStopBottom' 0 1 0 25"));
}

// The failure withdraws the condition set before the needle is moved, and the Stop answer follows
// without waiting for a motion result.
TEST_F(UpperShaftControlTest, AFailedKickbackConditionTakesTheNeedleToTheBigWindowAndStops)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    mss(MSSI::eMSSStop);
    mLog.take();
    const std::uint32_t kickback = mss(MSSI::eMSSKickback, 1);
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    windows.send(std::string(kKickbackWindow), false, 1, 0);
    oxf::test::settle();
    condition("USC_Kickback", false);
    EXPECT_THAT(mLog.take(),
        ElementsAre("check USC_Kickback", "ignore USC_Kickback", "move 'USCT_BigWindow' 0 0 0 25",
            "answer " + std::to_string(kickback) + " 0"));
    EXPECT_STREQ(control->getActiveState(), "stopZero");
}

TEST_F(UpperShaftControlTest, TheFootControlPressedAgainWhilePositioningRunsOnAtItsSpeed)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    startRunning(control);
    publishBool(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, true);
    mss(MSSI::eMSSStop);
    EXPECT_STREQ(control->getActiveState(), "posMSS");
    mLog.take();
    // Saved now because the next move changes what lastMoveId returns.
    const std::int32_t positioning = lastMoveId();
    mss(MSSI::eMSSChange, 100);
    // 100 % under a limit of 1000 gives 5 + 995 = 1000. The new move replaces the positioning
    // without a stop in between.
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 1 1000"));
    EXPECT_STREQ(control->getActiveState(), "speed");
    // The replaced positioning's end stops nothing; let go again, the needle
    // positions once more and the stop answers the second release.
    result(positioning, 0);
    EXPECT_STREQ(control->getActiveState(), "speed");
    const std::uint32_t release = mss(MSSI::eMSSStop);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 0 1 1 25"));
    EXPECT_STREQ(control->getActiveState(), "posMSS");
    result(lastMoveId(), 0);
    EXPECT_THAT(mLog.take(), ::testing::Contains("answer " + std::to_string(release) + " 8"));
    EXPECT_STREQ(control->getActiveState(), "stopNoZero");
}

TEST_F(UpperShaftControlTest, FadingFromStopStartsLikeAStartWithoutAnAnswer)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    useConditionSet(control, "SWC_SewingMode");
    mss(MSSI::eMSSStop);
    // The foot control's last request: 100 %.
    mss(MSSI::eMSSChange, 100);
    mLog.take();
    // The speed sensor has asked for nothing, so no answer is expected, yet the conditions are
    // checked as for a normal start. The move runs at the fading speed of 60 although the foot
    // control stands at 100 %.
    call([control] { control->startFading(); });
    condition("SWC_SewingMode", true);
    EXPECT_THAT(mLog.take(),
        ElementsAre("ignore SWC_SewingMode", "check SWC_SewingMode", "assert SWC_SewingMode", "move '' 0 1 1 60"));
    EXPECT_STREQ(control->getActiveState(), "speed");
}

// Fading puts its own limit in front of the requested maximum without overwriting it, so
// cancelling can return to whatever maximum is valid by then.
TEST_F(UpperShaftControlTest, FadingLimitsTheRunningMachineAndCancelRestoresTheLimit)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    startRunning(control);
    mLog.take();
    call([control] { control->applyFadingSpeed(); });
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 0 60"));
    call([control] { control->cancelFading(); });
    EXPECT_EQ(control->getEffectiveSpeedLimit(), USCI::kNoSpeedLimit);
    // With the fading limit gone, the foot control's 50 % count again: 5 + 50 * 995 / 100 = 502.
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 0 502"));
    // A maximum given while fading only counts once the fading is cancelled.
    call([control] {
        control->applyFadingSpeed();
        control->setMaxSpeed(300);
    });
    // setMaxSpeed does send the move again, but 60 remains the smaller limit, hence two equal
    // entries.
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 0 60", "move '' 0 1 0 60"));
    call([control] { control->cancelFading(); });
    // The stored maximum of 300 now applies, being lower than the 502 of the foot control.
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 0 1 0 300"));
}

TEST_F(UpperShaftControlTest, TheSpeedTakesTheSmallerLimitAndThePublishedCaps)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    using Value = std::optional<std::int32_t>;
    struct Case {
        // An empty value means that the parameter is not published, which differs from publishing
        // 0.
        Value sewLimit, machineLimit, sewMax, footMax;
        // The two can differ: SEW_MAX_SPEED and ZEL_PRESSER_FOOT_SPEED_MAX cap getSpeed but not
        // getMaxSpeed. Limits of 1000 and 1200 with a cap of 600 give 1000 and 600.
        std::uint32_t maxSpeed, fullSpeed;
    };
    const Case cases[] = {
        { 1000, {}, {}, {}, 1000, 1000 },
        { 1000, 800, {}, {}, 800, 800 },
        { {}, 700, {}, {}, 700, 700 },
        { 1000, 1200, 600, {}, 1000, 600 },
        { 1000, {}, 600, 400, 1000, 400 },
        { 1000, {}, 600, 900, 1000, 600 },
        { -5, {}, {}, {}, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<Value> { c.sewLimit, c.machineLimit, c.sewMax, c.footMax }));
        // Published values persist, so without the reset a cap from one row would also lower the
        // speeds of the next.
        PARI::resetLatestValues();
        const std::pair<PARI::PARAM_ID, Value> published[]
            = { { PARI::SEW_SPEED_LIMIT, c.sewLimit }, { PARI::ZEL_SPEED_LIMIT, c.machineLimit },
                  { PARI::SEW_MAX_SPEED, c.sewMax }, { PARI::ZEL_PRESSER_FOOT_SPEED_MAX, c.footMax } };
        for (const auto& [id, v] : published)
            if (v)
                publishInt(id, *v);
        // The foot control fully pressed (only stored in Init).
        mss(MSSI::eMSSChange, 100);
        std::uint32_t maxSpeed = 0;
        std::uint32_t speed = 0;
        call([&] {
            maxSpeed = control->getMaxSpeed();
            speed = control->getSpeed();
        });
        // The row with -5 expects 0: a negative limit must not turn into a huge unsigned speed.
        EXPECT_EQ(maxSpeed, c.maxSpeed);
        EXPECT_EQ(speed, c.fullSpeed);
    }
    EXPECT_THAT(takeAssertions(), IsEmpty());
}

// The control does not change the position itself; it sends a request for the opposite of the
// published value.
TEST_F(UpperShaftControlTest, TheStopPositionKeyAsksForTheOtherPosition)
{
    ASSERT_NE(create(), nullptr);
    using CChanges
        = CRecorder<PARI::CMsgPARChangeParameter, PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver>;
    std::unique_ptr<CChanges> changes;
    onThread([&] {
        changes = std::make_unique<CChanges>(mLog, [](const PARI::CMsgPARChangeParameter& m) {
            PARI::CParameterPtr p = m.getParameter();
            return "change " + std::to_string(p->getId()) + " " + b(p->getValue(PARI::LAYER_DEFAULT)->getBool());
        });
        changes->listenToParameter(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, true);
    });
    MSSI::CMsgMSSToggleStopPosition::Sender toggle;
    const std::string id = std::to_string(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
    // Unpublished reads as down.
    for (const std::optional<bool> up :
        { std::optional<bool> { true }, std::optional<bool> { false }, std::optional<bool> {} }) {
        // Needed for the last pass, where nothing may be left from the earlier ones. An
        // unpublished position then leads to a request for up.
        PARI::resetLatestValues();
        if (up)
            publishBool(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, *up);
        mLog.take();
        toggle.send();
        oxf::test::settle();
        EXPECT_THAT(mLog.take(), ElementsAre("change " + id + " " + b(!up.value_or(false))));
    }
    // The recorder is a receiver registered on this thread, so it is taken down there too.
    onThread([&] { changes.reset(); });
}

TEST_F(UpperShaftControlTest, EveryOtherWayOutOfARunEndsInStop)
{
    CUpperShaftControlSWC* control = create();
    ASSERT_NE(control, nullptr);
    struct Case {
        const char* name;
        std::function<void()> leave;
        // The state expected after leaving the run and before the event that finally stops it.
        const char* between;
    };
    // Without the immediate stop a failed run condition while positioning
    // stops at once; a lost drive waits for the other sender's move to end.
    const Case cases[] = {
        { "posMSS", [this] { mss(MSSI::eMSSStop); }, "posMSS" },
        { "posSWC", [this, control] { call([control] { control->stopNeedleUp(false); }); }, "posSWC" },
        { "lost", [this] { result(lastMoveId(), -1, 3); }, "controlLost" },
    };
    // The passes share one control: the first starts from Init, the later ones from the stopZero
    // reached before, so this also shows that a new run is possible after each ending.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        call([control] { control->mStopImmediateAtConditionFailed = false; });
        startRunning(control);
        c.leave();
        EXPECT_STREQ(control->getActiveState(), c.between);
        mLog.take();
        if (std::string(c.name) == "lost") {
            // An older result ends nothing; the newer one's end does.
            result(lastMoveId() - 1, 0);
            EXPECT_STREQ(control->getActiveState(), "controlLost");
            // A higher sequence number stands for the move of whoever took over the drive; its end
            // shows that the shaft is at rest again.
            result(lastMoveId() + 1, 0);
        } else {
            condition("SWC_SewingMode", false);
        }
        EXPECT_STREQ(control->getActiveState(), "stopZero");
        // Each way answers Stop to the speed sensor.
        EXPECT_THAT(mLog.take(), ::testing::Contains(::testing::MatchesRegex("answer [0-9]+ 0")));
    }
}

} // namespace
