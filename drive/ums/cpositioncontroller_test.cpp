/*
 * Runs a real CPositionController, with a real drive, window manager and minimum time manager,
 * against a simulated shaft and checks what it asks and answers. Requests go in as messages
 * through move(). CHelpers stands in for the start gates and CAnswers receives what is sent out;
 * both write to one log, so a test checks order as well as content. Taking the log empties it, so
 * an expectation covers just what happened since the last take. A start waits at the handshake
 * until confirm() is called, because the fake gate gives no answer of its own.
 */
#include "drive/ums/cpositioncontroller.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cdrive.h"
#include "drive/ums/cexceptionconsumer.h"
#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cmintimemanager.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/umstrace.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "frame/exmi/exceptions.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvlimit.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctracearea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace UMS;
using Strings = std::vector<std::string>;

// Positions in the tests follow from these windows on a turn of 360 steps: 100 lies outside all
// three, 200 and 350 are entries when running forward, and 211 and 11 lie just past the ends.
// USC_NeedleStopTop runs across zero, so its start is greater than its stop.
const std::string kRecord = "<UMS_WindowEncoderManager ID=\"1 \"  VERSION=\"0 \">\r\n"
                            "<EncoderSize>360 </EncoderSize>\r\n<Windows SIZE=\"3 \">\r\n"
                            "<Key>\"UMS_ExceptionStop\"</Key>\r\n<Value TYPE=\"UMS_Window2Encoder\">\r\n"
                            "<Start>200 </Start>\r\n<Stop>210 </Stop>\r\n</Value>\r\n"
                            "<Key>\"USC_NeedleStopBottom\"</Key>\r\n<Value TYPE=\"UMS_Window2Encoder\">\r\n"
                            "<Start>170 </Start>\r\n<Stop>190 </Stop>\r\n</Value>\r\n"
                            "<Key>\"USC_NeedleStopTop\"</Key>\r\n<Value TYPE=\"UMS_Window2Encoder\">\r\n"
                            "<Start>350 </Start>\r\n<Stop>10 </Stop>\r\n</Value>\r\n"
                            "</Windows>\r\n</UMS_WindowEncoderManager>\r\n";

// The parts the controller asks, each logging what it is asked.
class CHelpers : public IDisableStartManager,
                 public IImmediatelyBeforeStartControl,
                 public ISpeedDistanceManager,
                 public IUssControl {
public:
    explicit CHelpers(UMS::test::CLog& log)
        : mLog(log)
    {
    }
    bool checkStart() override
    {
        mLog.add("disabled?");
        return disabled;
    }
    void clearStartUnderWay() override {}
    // Only logs. The controller stays in its wait until a test calls confirmStart() through
    // confirm().
    void requestStart() override { mLog.add("handshake"); }
    std::int32_t getAllowedSpeed(CManager2Encoder&) override { return 0x7FFFFFFF; }
    // The distance is ignored: a test decides whether a window entry counts as too fast by setting
    // allowed against mSpeed.
    std::uint32_t getAllowedSpeedForDistance(std::uint32_t) override { return allowed; }
    bool request(bool hold) override
    {
        // The hold flag is part of the entry, so a test can tell a soft stop from a plain request.
        // Returning true lets the start go on.
        mLog.add(std::string("safety ") + (hold ? "1" : "0"));
        return true;
    }
    void withdrawUnlessHeld() override {}
    void withdraw() override {}

    bool disabled = false;
    std::uint32_t allowed = 0x7FFFFFF;

private:
    UMS::test::CLog& mLog;
};

class CAnswers : public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                 public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    explicit CAnswers(UMS::test::CLog& log)
        : mLog(log)
    {
        listenToParameter(PARI::ZEL_REFERENCE_SPEED, true);
    }
    void onMessage(const UMSI::CMsgUMSResult& m) override
    {
        // The numbers are the request's id, the state, the turns left and the reason. answer()
        // builds the same text, so the two must change together.
        mLog.add("result " + std::to_string(m.mId) + " " + std::to_string(m.mState) + " " + std::to_string(m.mLeft)
            + " " + std::to_string(m.mReason));
    }
    void onMessage(const UMSI::CMsgUMSDriveState& m) override { mLog.add("drive " + std::to_string(m.mState)); }
    void onMessage(const PARI::CMsgPARParameterChanged& m) override
    {
        if (m.getParameter() && m.getParameter()->getId() == PARI::ZEL_REFERENCE_SPEED)
            mLog.add("speed " + std::to_string(m.getParameter()->getValue(2)->getInt()));
    }

private:
    UMS::test::CLog& mLog;
};

class PositionTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addPoint("IO_MachinePosition", &mPosition);
        addPoint("diUmsAbDirection", &mDirection);
        addPoint("diSpeed2", &mSpeed);
        addOutput("aoMainMotor", 1200);
        mDirection.value = 1;
        // Outside every window, so a move to a window has some way to go unless the test sets
        // another position.
        mPosition.step = 100;
        onThread([this] {
            mAnswers = std::make_unique<CAnswers>(mLog);
            mMinTime = std::make_unique<CMinTimeManager>(thread());
            mMinTime->startBehavior();
            mWindows = std::make_unique<CWindowEncoderManager>(this, thread());
            mWindows->setMinTimeCB(mMinTime.get());
            UMS::test::fromXml(kRecord, *mWindows);
            mWindows->initialize(SYMI::CConfirmationTokenPtr());
            mDrive = std::make_unique<CDrive>(thread());
            UMS::test::useRpmCalibration(*mDrive);
            mDrive->createObservers();
            mDrive->initialize(SYMI::CConfirmationTokenPtr());
            mController = std::make_unique<CPositionController>(thread());
            mController->setWindowEncoderManager(mWindows.get());
            mController->setDrive(mDrive.get());
            mController->setMinTimeManager(mMinTime.get());
            // The link runs both ways: the controller holds the manager, and the manager reports
            // back through onStartAccepted() or onStartRefused().
            mMinTime->setStartGateCB(mController.get());
            CPositionHelpers helpers;
            // One object plays all four parts, so their questions land in the log in the order the
            // controller asks them.
            helpers.disableStart = &mHelpers;
            helpers.beforeStart = &mHelpers;
            helpers.speedDistance = &mHelpers;
            helpers.uss = &mHelpers;
            mController->setHelpers(helpers);
            mController->initialize(SYMI::CConfirmationTokenPtr());
        });
        mLog.take();
    }
    void TearDown() override
    {
        onThread([this] {
            // The controller goes first because it keeps plain pointers to the drive and the
            // minimum time manager.
            mController.reset();
            mDrive.reset();
            mMinTime.reset();
            mWindows.reset();
            mAnswers.reset();
        });
        CDriveTest::TearDown();
    }
    // Sends the request; answers its sequence number.
    std::uint32_t move(const std::string& window, std::int32_t direction, std::uint32_t rotations, std::uint32_t speed,
        bool softStop = false)
    {
        std::uint32_t id = 0;
        // The id is written inside the lambda and returned after it, so this relies on onThread()
        // coming back only when the lambda has run.
        onThread([&] { id = UMSI::CMsgUMSMoveToWindow::Sender().send(window, softStop, direction, rotations, speed); });
        return id;
    }
    void confirm()
    {
        onThread([this] { mController->confirmStart(); });
        // Test time moves on so that the steps between the handshake and the move can run. Most
        // tests expect the shaft to be under way when this returns.
        oxf::test::advance(std::chrono::milliseconds(20));
    }
    // The log without the reference speeds of the drive's own boot.
    Strings take()
    {
        Strings out;
        // Drops an entry that starts with "0 " or contains " aoMainMotor" or " do". New text
        // logged by CHelpers or CAnswers must avoid these patterns, or it disappears from the
        // expectations built on take().
        for (const std::string& entry : mLog.take())
            if (entry.rfind("0 ", 0) != 0 && entry.find(" aoMainMotor") == std::string::npos
                && entry.find(" do") == std::string::npos)
                out.push_back(entry);
        return out;
    }
    // left is turned into an unsigned number, as it appears in the log: answer(7, 0, -1, 0) gives
    // "result 7 0 4294967295 0". Tests can therefore write -1 for it.
    static std::string answer(std::uint32_t id, std::int32_t state, std::int64_t left, std::int32_t reason)
    {
        return "result " + std::to_string(id) + " " + std::to_string(state) + " "
            + std::to_string(static_cast<std::uint32_t>(left)) + " " + std::to_string(reason);
    }

    // Members are destroyed in reverse order, so the points and mHelpers outlive the objects built
    // on them.
    UMS::test::CPositionPoint mPosition;
    UMS::test::CInputPoint mDirection;
    UMS::test::CInputPoint mSpeed;
    CHelpers mHelpers { mLog };
    std::unique_ptr<CAnswers> mAnswers;
    std::unique_ptr<CMinTimeManager> mMinTime;
    std::unique_ptr<CWindowEncoderManager> mWindows;
    std::unique_ptr<CDrive> mDrive;
    std::unique_ptr<CPositionController> mController;
};

// The whole log is compared, so the missing handshake, speed and drive entries are what show that
// nothing was started. softStop arrives at the safety as its hold flag and turns the reason of the
// answer from 0 into 5.
TEST_F(PositionTest, AStopWhileIdleIsAnsweredAtOnceAndTheMotorStaysStill)
{
    for (const bool softStop : { false, true }) {
        const std::uint32_t id = move("STOP", 1, 0, 300, softStop);
        EXPECT_EQ(take(),
            (Strings {
                "disabled?", "safety " + std::string(softStop ? "1" : "0"), answer(id, 0, 0, softStop ? 5 : 0) }));
        EXPECT_STREQ(mController->getStateName(), "waitForCommand");
    }
}

// The first log ends at the handshake: no speed is given before the confirmation. The stop sent
// during the move goes through the safety again but not through the disable-start question.
TEST_F(PositionTest, TheStartRunsItsGatesInOrderAndGivesTheDriveTheSignedSpeed)
{
    const std::uint32_t id = move("", -1, 20, 300);
    EXPECT_EQ(take(), (Strings { "disabled?", "safety 0", "handshake" }));
    confirm();
    // Direction -1 and speed 300 give -300. Without a window name the answer carries 0x7FFFFFFF as
    // turns left, although 20 were requested.
    EXPECT_EQ(take(), (Strings { "speed -300", answer(id, 1, 0x7FFFFFFF, 0), "drive 1" }));
    EXPECT_STREQ(mController->getStateName(), "waitForWindowReached");
    // A new request ends it: the old one is answered as replaced.
    const std::uint32_t stop = move("STOP", 1, 0, 0);
    // The safety is asked at once; the answers come in the order sent.
    EXPECT_EQ(
        take(), (Strings { "safety 0", answer(id, -1, 0x7FFFFFFF, 3), "drive 0", "speed 0", answer(stop, 0, 0, 0) }));
}

TEST_F(PositionTest, RequestsThatArriveTogetherAreEachTakenInTheirOrder)
{
    const std::uint32_t id = move("", 1, 0, 300);
    confirm();
    take();
    // Both arrive before the first is handled: the first replaces the
    // running move and is itself replaced by the second, which runs.
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    // Both sends sit in one call on the controller's thread, so it cannot handle the first before
    // the second is queued.
    onThread([&] {
        first = UMSI::CMsgUMSMoveToWindow::Sender().send("", false, 1, 0, 60);
        second = UMSI::CMsgUMSMoveToWindow::Sender().send("", false, 1, 0, 50);
    });
    Strings answers;
    for (const std::string& entry : take())
        if (entry.rfind("result ", 0) == 0)
            answers.push_back(entry);
    // A request that starts and is then replaced gets two answers: state 1 at its start and state
    // -1 with reason 3 at its end. The start answer of the running move was removed by the take()
    // above, so only its end shows here.
    EXPECT_EQ(answers,
        (Strings { answer(id, -1, 0x7FFFFFFF, 3), answer(first, 1, 0x7FFFFFFF, 0), answer(first, -1, 0x7FFFFFFF, 3),
            answer(second, 1, 0x7FFFFFFF, 0) }));
    EXPECT_EQ(mController->getRequest().id, static_cast<std::int32_t>(second));
}

TEST_F(PositionTest, SpeedLimitsSlowTheMoveAndWithdrawingThemLiftsTheirHold)
{
    move("", 1, 20, 1000);
    confirm();
    take();
    CCVI::CMsgCCVLimit::CMsgCCVLimitSender first;
    CCVI::CMsgCCVLimit::CMsgCCVLimitSender second;
    // Each sender stands for one limit of its own. Only the last log entry is returned, and an
    // empty log gives an empty string, so a limit without effect fails the comparison instead of
    // calling back() on nothing.
    const auto limit = [&](CCVI::CMsgCCVLimit::CMsgCCVLimitSender& sender, double value, bool set) {
        onThread([&] { sender.send("Speed", value, set, true); });
        const Strings log = take();
        return log.empty() ? std::string() : log.back();
    };
    // The lowest limit still set wins: 1000 falls to 800, then to 600; without the second limit it
    // is 800 again, without the first 1000. The 0 sent with a withdrawal is not taken as a speed.
    EXPECT_EQ(limit(first, 800, true), "speed 800");
    EXPECT_EQ(limit(second, 600, true), "speed 600");
    EXPECT_EQ(limit(second, 0, false), "speed 800");
    EXPECT_EQ(limit(first, 0, false), "speed 1000");
}

TEST_F(PositionTest, ADisabledStartIsRefused)
{
    mHelpers.disabled = true;
    const std::uint32_t id = move("USC_NeedleStopTop", 1, 2, 300);
    // The refusal comes before the safety is asked. The turns left are the 2 requested, and the
    // reason is 4.
    EXPECT_EQ(take(), (Strings { "disabled?", answer(id, -1, 2, 4) }));
}

TEST_F(PositionTest, NoTurnsInsideTheTargetWindowEndAtOnce)
{
    // Step 0 lies inside USC_NeedleStopTop, which runs from 350 to 10. The position is
    // synchronised and settled before the request, so that the shaft already counts as inside when
    // it arrives.
    mPosition.step = 0;
    mPosition.sync();
    oxf::test::settle();
    const std::uint32_t id = move("USC_NeedleStopTop", 1, 0, 300);
    EXPECT_EQ(take(), (Strings { "disabled?", "safety 0", answer(id, 0, -1, 0) }));
}

TEST_F(PositionTest, WithoutADirectionTheShorterWayIsTaken)
{
    // The window runs from 170 to 190. From 100 it is 70 steps forward to its start but 270 back
    // to its end, so the direction is 1. From 300 it is 110 steps back but 230 forward, so it is
    // -1.
    const std::pair<std::int32_t, std::int32_t> cases[] = { { 100, 1 }, { 300, -1 } };
    for (const auto& [position, direction] : cases) {
        mPosition.step = position;
        move("USC_NeedleStopBottom", 0, 0, 300);
        // The direction is settled before the handshake, so no confirm() is needed to read it.
        EXPECT_EQ(mController->getRequest().direction, direction) << position;
        // Ends the waiting request, so that the next case begins from idle.
        move("STOP", 1, 0, 0);
        mLog.take();
    }
}

TEST_F(PositionTest, TooFastAtTheEntryRunsOnAndStopsAtTheNextEntry)
{
    // A speed that cannot be read counts as too fast.
    for (const bool readable : { true, false }) {
        SCOPED_TRACE(readable);
        mPosition.step = 100;
        const std::uint32_t id = move("USC_NeedleStopTop", 1, 1, 300);
        confirm();
        take();
        mHelpers.allowed = 100;
        // The unreadable case holds 0, which would pass as slow if it were used. Running on can
        // then only come from the failed read.
        mSpeed.value = readable ? 300 : 0;
        mSpeed.readable = readable;
        mPosition.pass(350, true);
        oxf::test::settle();
        EXPECT_STREQ(mController->getStateName(), "waitForWindowReached");
        // The 1 turn requested has become -1 after the entry that was too fast. The next entry
        // stops although speed and allowed are unchanged.
        EXPECT_EQ(mController->getRequest().rotations, -1);
        // The shaft has to leave the window first, or reaching 350 again would be no new entry.
        mPosition.pass(11, true);
        mPosition.pass(350, true);
        oxf::test::settle();
        const Strings log = take();
        EXPECT_NE(std::find(log.begin(), log.end(), answer(id, 0, -1, 0)), log.end());
        EXPECT_STREQ(mController->getStateName(), "waitForCommand");
    }
}

// "USC_NeedleStopTop" runs from 350 across zero to 10: a shaft at 5 is 5
// steps before the window's end, not 365.
TEST_F(PositionTest, TheStopCheckInAWindowsPartAfterZeroCountsFromTheWindowsStart)
{
    mPosition.step = 5;
    mPosition.sync();
    oxf::test::settle();
    // Brings the controller into the wait for a window, so that the next request replaces a
    // running move instead of passing the start gates.
    move("USC_NeedleStopBottom", 1, 2, 300);
    confirm();
    ASSERT_STREQ(mController->getStateName(), "waitForWindowReached");
    mSpeed.value = 300;
    mHelpers.allowed = 1000;
    // The checked line is traced at info level. The lines taken next are thrown away, so that only
    // those of the second request are searched, and the level is reset afterwards because the area
    // is shared with other tests.
    getPositionControlArea().setLevel(TCSI::eTraceInfo);
    takeLines("UMS_CPositionControl");
    const std::uint32_t id = move("USC_NeedleStopTop", 1, 0, 300);
    oxf::test::settle();
    const Strings lines = takeLines("UMS_CPositionControl");
    getPositionControlArea().resetLevel();
    // The distance is 10 - 5 = 5, and ret is 1 because 300 is below the allowed 1000. With no
    // turns requested, this ends the move at once.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "4 testPositionSpeed: distance=5 Speed=300 ret=1"), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("distance calculation wrong") != std::string::npos; }),
        0);
    const Strings log = take();
    EXPECT_NE(std::find(log.begin(), log.end(), answer(id, 0, -1, 0)), log.end());
    EXPECT_STREQ(mController->getStateName(), "waitForCommand");
}

TEST_F(PositionTest, TheTurnsCountDownAtEachExitBeforeTheEntryThatStops)
{
    // The speed is never slow enough: a tested entry runs on.
    mHelpers.allowed = 0;
    mSpeed.value = 300;
    // With 0 turns the first entry stops even though no speed is allowed. With 2 turns the first
    // two entries run on and the third stops.
    const struct {
        std::uint32_t rotations;
        int entriesUntilStop;
    } cases[] = { { 0, 1 }, { 1, 2 }, { 2, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotations);
        mPosition.step = 100;
        const std::uint32_t id = move("USC_NeedleStopTop", 1, c.rotations, 300);
        confirm();
        take();
        int entries = 0;
        // The bound of 4 is one more than the largest expected count, so a move that does not stop
        // fails the comparison instead of looping without end.
        while (entries < 4 && std::string(mController->getStateName()) != "waitForCommand") {
            mPosition.pass(350, true);
            oxf::test::settle();
            ++entries;
            // The state is read again after the entry: the shaft leaves the window only while the
            // move is still running.
            if (std::string(mController->getStateName()) != "waitForCommand")
                mPosition.pass(11, true);
            oxf::test::settle();
        }
        EXPECT_EQ(entries, c.entriesUntilStop);
        const Strings log = take();
        EXPECT_NE(std::find(log.begin(), log.end(), answer(id, 0, -1, 0)), log.end());
    }
}

TEST_F(PositionTest, AnExceptionSlowsTheMoveAndItsStopAbortsIt)
{
    const std::uint32_t id = move("USC_NeedleStopTop", 1, 3, 600);
    confirm();
    take();
    // The move drops from 600 to the controller's mExceptionSpeed, which is 100 by default.
    onThread([this] { mController->exceptionStart(); });
    EXPECT_STREQ(mController->getStateName(), "exception");
    // Leaving the wait for the window tells that the drive stands.
    EXPECT_EQ(take(), (Strings { "drive 0", "speed 100" }));
    onThread([this] { mController->exceptionStop(); });
    const Strings log = take();
    // Reason 6 sets an end by exception apart from a replacement, which has 3. Other entries may
    // surround the answer, so it is searched for.
    EXPECT_NE(std::find(log.begin(), log.end(), answer(id, -1, 2, 6)), log.end());
    EXPECT_STREQ(mController->getStateName(), "waitForCommand");
}

TEST_F(PositionTest, ARefusalOfTheMinimumTimeManagerIsAnswered)
{
    // Step 180 lies inside USC_NeedleStopBottom, whose minimum time is set below to 6000000 us.
    mPosition.step = 180;
    mPosition.sync();
    oxf::test::settle();
    // The shaft sits in a window that wants 6 s.
    onThread([this] {
        mWindows->findWindow("USC_NeedleStopBottom")->addWindowCB(mController.get(), false);
        mWindows->findWindow("USC_NeedleStopBottom")->setMinWindowTime(6000000, true, true);
    });
    const std::uint32_t id = move("", 1, 0, 300);
    confirm();
    // Less than the 6 s pass in all, so the window's time cannot have run out when the answer is
    // checked.
    oxf::test::advance(std::chrono::milliseconds(5000));
    const Strings log = take();
    EXPECT_NE(std::find(log.begin(), log.end(), answer(id, -1, 0x7FFFFFFF, 4)), log.end());
    // mWindows outlives the controller in TearDown(), so the window must not keep the callback.
    onThread([this] { mWindows->findWindow("USC_NeedleStopBottom")->removeWindowCB(mController.get()); });
}

TEST_F(PositionTest, AnUnknownWindowFromOutsideIsRefusedWithoutAFault)
{
    const std::uint32_t id = move("USC_NoSuchWindow", 1, 0, 300);
    // The window is looked up after the disable-start question and before the safety, which is why
    // no safety entry follows.
    EXPECT_EQ(take(), (Strings { "disabled?", answer(id, -1, 0, 4) }));
    EXPECT_TRUE(takeAssertions().empty());
    const Strings lines = takeLines("UMS");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2 Unknown Window: USC_NoSuchWindow"), lines.end());
    EXPECT_STREQ(mController->getStateName(), "waitForCommand");
}

} // namespace

namespace {

// Hands exceptions straight to the controller's consumer, without throwing them. The local
// reference holds the new object while handle() runs.
class ExceptionRunTest : public PositionTest {
protected:
    void raise(EXMI::IException* exception)
    {
        EXMI::CExceptionRef hold(exception);
        mController->getExceptionConsumer()->handle(exception);
        oxf::test::settle();
    }
};

TEST_F(ExceptionRunTest, AnExceptionRunsOnSlowlyAndStopsInTheStopWindow)
{
    const std::uint32_t id = move("", 1, 0, 300);
    confirm();
    take();
    EXPECT_STREQ(mController->getExceptionConsumer()->getStateName(), "init");
    const TCSI::CTraceArea* area = TCSI::findTraceArea("UMS_CExceptionConsumer");
    ASSERT_NE(area, nullptr) << "the consumer has its own area";
    EXPECT_EQ(area->getDefaultLevel(), TCSI::eTraceWarning);
    raise(new EXMI::CZEL_HwError("motor too hot", 1));
    EXPECT_STREQ(mController->getStateName(), "exception");
    EXPECT_STREQ(mController->getExceptionConsumer()->getStateName(), "waitPosition");
    EXPECT_EQ(take(), (Strings { "drive 0", "speed 100" }));
    // Too fast at the window: it runs on; slow enough: it stops there.
    mSpeed.value = 300;
    // allowed keeps its large default here, so it is not what makes 300 too fast for the exception
    // stop.
    mPosition.pass(200, true);
    oxf::test::settle();
    EXPECT_STREQ(mController->getStateName(), "exception");
    // Past the end at 210, so that the second pass of 200 is a new entry, this time at 150.
    mPosition.pass(211, true);
    mSpeed.value = 150;
    mPosition.pass(200, true);
    oxf::test::settle();
    EXPECT_STREQ(mController->getStateName(), "waitForCommand");
    const Strings log = take();
    EXPECT_NE(std::find(log.begin(), log.end(), answer(id, -1, 0x7FFFFFFF, 6)), log.end());
    EXPECT_STREQ(mController->getExceptionConsumer()->getStateName(), "inActive");
}

// Unlike the hardware error above, this exception ends the move without waiting for a window.
TEST_F(ExceptionRunTest, ABlockedDriveStopsAtOnceAndALaterStartWaitsForTheConditions)
{
    const std::uint32_t id = move("", 1, 0, 300);
    confirm();
    take();
    raise(new EXMI::CZEL_MainDriveBlocked("No Position Change"));
    EXPECT_STREQ(mController->getStateName(), "waitForCommand");
    const Strings log = take();
    EXPECT_NE(std::find(log.begin(), log.end(), answer(id, -1, 0x7FFFFFFF, 6)), log.end());

    // The condition set "UMS" still fails: the start is refused.
    CCVI::CMsgCCVConditionSetResult::Sender results;
    results.send(std::string("UMS"), false);
    // The failed condition result must be handled before the next request is sent.
    oxf::test::settle();
    const std::uint32_t again = move("", 1, 0, 300);
    // The start passes the disable-start question and the safety, then ends with reason 6 before
    // the handshake.
    EXPECT_EQ(take(), (Strings { "disabled?", "safety 0", answer(again, -1, 0x7FFFFFFF, 6) }));
}

} // namespace
