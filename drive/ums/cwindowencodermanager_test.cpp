/*
 * Runs the window manager against simulated position, direction and speed points and checks the
 * notices, messages, traces and armed steps that result. The fixture builds the manager on its own
 * thread from an XML record; pass then moves the simulated shaft and waits for the queued events.
 * Notices and messages go into one log, which take reads and empties, so each check sees only what
 * came since the last one. A second fixture holds back the first sync to test what happens before
 * it and when it is lost.
 */
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/cencoder2window.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cactualposition.h"
#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindow2encoder.h"
#include "drive/ums/cwindowcb.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionoffset.h"
#include "drive/umsi/cmsgumspositionresult.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/iwindowdata.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/tcsi/ctracearea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using UMS::test::fromXml;
using UMS::test::toXml;
using namespace UMS;
using Strings = std::vector<std::string>;

// A record of a 360-step encoder with a window across 0, one from 0, a
// whole revolution and a trigger.
const std::string kRecord = R"(<UMS_WindowEncoderManager ID="1 "  VERSION="0 ">
  <EncoderSize>360 </EncoderSize>
  <ReactionTimeUs>2300 </ReactionTimeUs>
  <Windows SIZE="4 ">
      <Key>"FFY_Enable"</Key>
      <Value TYPE="UMS_Window2Encoder">
        <Start>0 </Start>
        <Stop>359 </Stop>
      </Value>
      <Key>"MAC_Stitchcounter"</Key>
      <Value TYPE="UMS_Trigger2Encoder">
        <Trigger>90 </Trigger>
      </Value>
      <Key>"NPX_Enable"</Key>
      <Value TYPE="UMS_Window2Encoder">
        <Start>0 </Start>
        <Stop>5 </Stop>
      </Value>
      <Key>"USC_NeedleStopTop"</Key>
      <Value TYPE="UMS_Window2Encoder">
        <Start>350 </Start>
        <Stop>10 </Stop>
      </Value>
  </Windows>
</UMS_WindowEncoderManager>
)";

// Logs "<window> in|out <direction>" with whether it came on the manager's
// thread.
class CNotices : public CWindowCB {
public:
    CNotices(UMS::test::CLog& log, OMThread* thread)
        : mLog(log)
        , mThread(thread)
    {
    }
    void onWindow(
        const std::string& name, bool in, std::int32_t direction, std::int32_t, UMSI::CWindow2ReceiverList*) override
    {
        // A notice on the wrong thread gets an extra word, so every comparison with a plain text
        // also proves the thread.
        mLog.add(name + (in ? " in " : " out ") + std::to_string(direction)
            + (OMThread::current() == mThread ? "" : " elsewhere"));
    }

private:
    UMS::test::CLog& mLog;
    OMThread* mThread;
};

// Supplies the points that initialize looks up and keeps manager and callback for the test. The
// points are members, so they outlive the manager that holds pointers to them.
class WindowsTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addPoint("IO_MachinePosition", &mPosition);
        addPoint("diUmsAbDirection", &mDirection);
        addPoint("diSpeed2", &mSpeed);
        addPoint("diSyncBad", &mSyncBad);
        // Input at 1 and a speed other than 0 make getDirection answer +1 unless a test changes
        // them.
        mDirection.value = 1;
        mSpeed.value = 300;
    }
    void TearDown() override
    {
        // Both objects are destroyed on the thread they were made on, and before the base fixture
        // is taken down.
        onThread([this] {
            mNotices.reset();
            mManager.reset();
        });
        CDriveTest::TearDown();
    }
    void boot(const std::string& record = kRecord)
    {
        onThread([&] {
            mManager = std::make_unique<CWindowEncoderManager>(this, thread());
            ASSERT_EQ(fromXml(record, *mManager), SERI::IStreamer::eGood);
            // The token is empty, so a failed boot step is not noticed here; the test that needs
            // it builds its manager itself.
            mManager->initialize(SYMI::CConfirmationTokenPtr());
            mNotices = std::make_unique<CNotices>(mLog, thread());
            mNotices->setWindowEncoderManager(mManager.get());
        });
    }
    void watch(const char* window)
    {
        // No report is asked for, so the log holds only notices caused by later events.
        onThread([&] { mNotices->registerAtWindow(window, true, false); });
    }
    void pass(std::int32_t step, bool forward)
    {
        mPosition.pass(step, forward);
        // The interrupt only posts an event; the log is complete once the queue has run.
        oxf::test::settle();
    }

    UMS::test::CPositionPoint mPosition;
    UMS::test::CInputPoint mDirection;
    UMS::test::CInputPoint mSpeed;
    UMS::test::CInputPoint mSyncBad;
    std::unique_ptr<CWindowEncoderManager> mManager;
    std::unique_ptr<CNotices> mNotices;
};

TEST_F(WindowsTest, AWindowAcrossZeroTellsEntriesAndExitsOnTheManagersThread)
{
    boot();
    watch("USC_NeedleStopTop");
    EXPECT_TRUE(mPosition.isArmed(350));
    // The far compare sits one step behind the stop: 10 is still inside, so the exit shows at 11.
    EXPECT_TRUE(mPosition.isArmed(11));
    pass(350, true);
    pass(11, true);
    // Backwards over step 11 tests 10, over 350 tests 349.
    pass(11, false);
    pass(350, false);
    EXPECT_EQ(mLog.take(),
        (Strings { "USC_NeedleStopTop in 1", "USC_NeedleStopTop out 1", "USC_NeedleStopTop in -1",
            "USC_NeedleStopTop out -1" }));
    // With start above stop the window runs through 0: 355 and 5 lie inside, while 11 and 349 are
    // the first steps outside at either end.
    for (const auto& [step, inside] : { std::pair { 355u, true }, { 5u, true }, { 11u, false }, { 349u, false } })
        EXPECT_EQ(CManager2Encoder::contains(350, 10, step), inside) << step;
}

TEST_F(WindowsTest, TheManagerGoesWhileAStepEventIsStillQueued)
{
    boot();
    watch("USC_NeedleStopTop");
    // A pass caught as the manager is torn down in the same step: the
    // queued step event must not outlive its window.
    onThread([&] {
        // Posted straight to the step from the manager's own thread, so the event cannot run
        // before the manager is gone.
        mManager->getEncoder2Window(350)->post(true, 1);
        mNotices.reset();
        mManager.reset();
    });
    EXPECT_EQ(mManager, nullptr);
    EXPECT_TRUE(mLog.take().empty());
}

// A window registered while the shaft turns takes its state from the
// shaft's position, which may already be past an edge whose step event is
// still queued: that notice repeats the state and is no missed edge. A
// repeat after it still is.
TEST_F(WindowsTest, AnEdgePassedJustBeforeTheRegistrationIsNoRepeat)
{
    // Keeps the lines of level 2, the errors, so warnings and information do not disturb the
    // comparison.
    const auto errors = [this] {
        Strings found;
        for (const std::string& line : takeLines("UMS"))
            if (line.rfind("2 ", 0) == 0)
                found.push_back(line);
        return found;
    };
    boot();
    watch("USC_NeedleStopTop");
    pass(350, true);
    pass(11, true);
    // Unregistered so that the registration below has to find the state afresh.
    onThread([this] { mNotices->registerAtWindow("USC_NeedleStopTop", false, false); });
    mLog.take();
    onThread([this] {
        // The order makes the case: the event for 11 waits in the queue, the shaft already stands
        // at 12, and the registration reads that position as outside. The late event then says
        // outside once more.
        mManager->getEncoder2Window(11)->post(true, 1);
        mPosition.step = 12;
        mNotices->registerAtWindow("USC_NeedleStopTop", true, false);
    });
    oxf::test::settle();
    EXPECT_EQ(mLog.take(), (Strings { "USC_NeedleStopTop out 1" }));
    EXPECT_EQ(errors(), Strings {});
    // Two entries with no exit between them: the second is a real missed edge and must leave
    // exactly one error.
    pass(350, true);
    pass(350, true);
    EXPECT_EQ(errors(), (Strings { "2 zweimal Inwindow! 1 USC_NeedleStopTop 350 350 10" }));
}

TEST_F(WindowsTest, BackwardsOverZeroTestsTheLastStep)
{
    boot();
    watch("NPX_Enable");
    // Step 3 is no edge, so this only places the shaft inside and leaves no notice.
    pass(3, true);
    // Backwards over 0 the step to test is 359, not -1; it lies outside [0, 5], so the window is
    // left.
    pass(0, false);
    EXPECT_EQ(mLog.take(), (Strings { "NPX_Enable out -1" }));
    // The shaft is put back inside before the callback goes; both compares, at 0 and at 6, must be
    // off afterwards.
    mPosition.step = 3;
    onThread([this] { mNotices->registerAtWindow("NPX_Enable", false, false); });
    EXPECT_FALSE(mPosition.isArmed(0));
    EXPECT_FALSE(mPosition.isArmed(6));
}

// A window from 0 to 359 has no step outside it and so no edge to wait for. The report asked for
// at registration is its only notice.
TEST_F(WindowsTest, AWholeRevolutionArmsNothingAndIsInsideAtOnce)
{
    boot();
    onThread([this] { mNotices->registerAtWindow("FFY_Enable", true, true); });
    EXPECT_EQ(mLog.take(), (Strings { "FFY_Enable in 1" }));
    EXPECT_TRUE(mPosition.armed.empty());
}

TEST_F(WindowsTest, MinimumTimesAndSpeedsOfAWindow)
{
    boot();
    watch("USC_NeedleStopTop");
    onThread([this] {
        CManager2Encoder* window = mManager->findWindow("USC_NeedleStopTop");
        window->setMinWindowTime(500, true, false);
        // 500 asked for plus the reaction time of 2300 from the record.
        EXPECT_EQ(window->getMinWindowTime(), 2800u);
        // 21 steps of 360 in 2800 µs.
        EXPECT_EQ(window->getMaxSpeed(), static_cast<std::int32_t>(21ull * 6000000 / (360 * 2800) * 10));
        // The last argument says that the reaction time is already included, so 9 is taken as it
        // is and leaves the window without a speed limit.
        window->setMinWindowTime(9, true, true);
        EXPECT_EQ(window->getMaxSpeed(), CManager2Encoder::kNoLimit);
        // The other way round: a speed limit is turned into the time the window takes at that
        // speed, here about 11.7 ms for 21 steps at 300 rpm.
        window->setMaxSpeed(300, false);
        EXPECT_EQ(window->getMinWindowTime(), static_cast<std::uint32_t>(window->getWindowTimeAtSpeed(300)));
    });
}

TEST_F(WindowsTest, LongWindowsOfAFineEncoderNeedMoreThan32BitsOnTheWay)
{
    onThread([this] {
        CWindowEncoderManager manager(this, thread());
        const std::string record = "<UMS_WindowEncoderManager ID=\"1 \"  VERSION=\"0 \">\r\n"
                                   "<EncoderSize>1440 </EncoderSize>\r\n<Windows SIZE=\"1 \">\r\n"
                                   "<Key>\"LTO_ObservingTrigger\"</Key>\r\n<Value TYPE=\"UMS_Window2Encoder\">\r\n"
                                   "<Start>0 </Start>\r\n<Stop>999 </Stop>\r\n</Value>\r\n</Windows>\r\n"
                                   "</UMS_WindowEncoderManager>\r\n";
        ASSERT_EQ(fromXml(record, manager), SERI::IStreamer::eGood);
        CManager2Encoder* window = manager.findWindow("LTO_ObservingTrigger");
        ASSERT_NE(window, nullptr);
        // Initialised by hand, since this manager never runs initialize and needs no I/O points.
        window->initWindow(&manager, "LTO_ObservingTrigger");
        // 1000 * 6000000 is 6000000000, more than 32 bits hold. Divided by 144000 and multiplied
        // by 10 it gives 416660 µs.
        EXPECT_EQ(window->getWindowTimeAtSpeed(100), 1000 * 6000000ll / (100 * 1440) * 10);
    });
}

TEST_F(WindowsTest, AWindowMessageReachesOnlyTheReceiversOfItsWindow)
{
    // Logs each message with its window's name, so one that reached the wrong receiver would show
    // up as an extra line.
    class CReceiver : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
    public:
        explicit CReceiver(UMS::test::CLog& log)
            : mLog(log)
        {
        }
        void onMessage(const UMSI::CMsgUMSPositionWindowReached& m) override
        {
            mLog.add("message " + m.getWindowName() + (m.mInWindow ? " in " : " out ") + std::to_string(m.mDirection)
                + (m.mWindowTimeUs > 0 ? " timed" : ""));
        }

    private:
        UMS::test::CLog& mLog;
    };
    boot();
    std::unique_ptr<CReceiver> top;
    std::unique_ptr<CReceiver> enable;
    onThread([&] {
        top = std::make_unique<CReceiver>(mLog);
        enable = std::make_unique<CReceiver>(mLog);
        top->registerWindow("USC_NeedleStopTop", 0);
        enable->registerWindow("NPX_Enable", 0);
        // The time estimate needs a speed; with it the message carries a time above 0 and the log
        // says timed.
        mManager->setSpeed(300);
    });
    // Registering by message reports the current state at once; those lines are dropped before the
    // pass.
    mLog.take();
    pass(350, true);
    EXPECT_EQ(mLog.take(), (Strings { "message USC_NeedleStopTop in 1 timed" }));
    onThread([&] {
        top.reset();
        enable.reset();
    });
    // With its last receiver gone the window needs no compare at its edge any more.
    EXPECT_FALSE(mPosition.isArmed(350));
}

TEST_F(WindowsTest, AnUnknownWindowIsAnErrorAndAProgramFaultOnlyWhereTheNameIsTheComponentsOwn)
{
    boot();
    CManager2Encoder* found = nullptr;
    // The name goes through lookUpWindow, which traces it but does not assert.
    onThread([&] { found = mNotices->registerAtWindow("USC_NoSuchWindow", true, false); });
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(takeAssertions().empty());
    onThread([&] { found = mManager->findWindow("USC_NoSuchWindow"); });
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(takeAssertions(), (Strings { "cwindowencodermanager" }));
    const Strings lines = takeLines("UMS");
    // Both ways leave the same trace, so two lines stand against the single assertion above.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2 Unknown Window: USC_NoSuchWindow"), 2);
}

TEST_F(WindowsTest, AWindowOffTheEncoderFailsTheBootStepAndTheOthersStillWork)
{
    // A stored record whose window and trigger lie beyond a 360-step encoder.
    std::string record = kRecord;
    // The counts are the lengths of the replaced texts. Stop 360 is the smallest value that fails,
    // one past the last step 359.
    record.replace(record.find("<Stop>5 </Stop>"), 15, "<Stop>360 </Stop>");
    record.replace(record.find("<Trigger>90 </Trigger>"), 22, "<Trigger>400 </Trigger>");
    UMS::test::CTokenOwner owner;
    onThread([&] {
        mManager = std::make_unique<CWindowEncoderManager>(this, thread());
        ASSERT_EQ(fromXml(record, *mManager), SERI::IStreamer::eGood);
        // A real token, so that its owner sees the failure which an empty one would swallow.
        mManager->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
        mNotices = std::make_unique<CNotices>(mLog, thread());
        mNotices->setWindowEncoderManager(mManager.get());
    });
    EXPECT_TRUE(owner.failed);
    EXPECT_TRUE(takeAssertions().empty());
    // A trigger has one step for both edges, hence the pair 400, 400.
    EXPECT_THAT(takeLines("UMS"),
        ::testing::IsSupersetOf({ "2 Window MAC_Stitchcounter (400, 400) lies beyond EncoderSize 360",
            "2 Window NPX_Enable (0, 360) lies beyond EncoderSize 360" }));
    CManager2Encoder* dropped = nullptr;
    // The window was erased from the map, so its name is now unknown like any other.
    onThread([&] { dropped = mNotices->registerAtWindow("NPX_Enable", true, false); });
    EXPECT_EQ(dropped, nullptr);
    watch("USC_NeedleStopTop");
    pass(350, true);
    EXPECT_THAT(mLog.take(), ::testing::Contains("USC_NeedleStopTop in 1"));

    // Without an encoder size no window can be placed, and nothing divides by it.
    onThread([&] {
        // The first manager has to go before the next is built, as the constructor asserts on a
        // second instance.
        mNotices.reset();
        mManager.reset();
    });
    record = kRecord;
    record.replace(record.find("<EncoderSize>360 </EncoderSize>"), 31, "<EncoderSize>0 </EncoderSize>");
    UMS::test::CTokenOwner sizeless;
    onThread([&] {
        mManager = std::make_unique<CWindowEncoderManager>(this, thread());
        ASSERT_EQ(fromXml(record, *mManager), SERI::IStreamer::eGood);
        mManager->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&sizeless)));
    });
    EXPECT_TRUE(sizeless.failed);
    EXPECT_TRUE(takeAssertions().empty());
    EXPECT_THAT(takeLines("UMS"), ::testing::Contains("2 EncoderSize 0: no window can be placed"));
    // No step objects exist, so onPosition must drop this pass without touching the empty vector.
    pass(3, true);
}

// Covers both ways, standstill and the sign of the speed: 1 rpm is enough to count as turning, 0
// beats the direction input, and -600 with the input at 1 stays +1.
TEST_F(WindowsTest, TheMeasuredSpeedGivesTheDirection)
{
    boot();
    const struct {
        std::int32_t speed, forward, direction;
    } cases[] = { { 600, 1, 1 }, { 600, 0, -1 }, { 1, 1, 1 }, { 0, 1, 0 }, { -600, 1, 1 } };
    for (const auto& c : cases) {
        mSpeed.value = c.speed;
        mDirection.value = c.forward;
        // Starts at 9, a value getDirection never gives, so a call that did not happen would fail
        // the comparison.
        std::int32_t direction = 9;
        onThread([&] { direction = mManager->getDirection(); });
        EXPECT_EQ(direction, c.direction) << c.speed << " " << c.forward;
    }
}

TEST_F(WindowsTest, PositionAndGeometryForTheOtherComponents)
{
    // Set before boot so that the position is there from the start; step 90 of 360 reads as 90.0
    // degrees.
    mPosition.step = 90;
    boot();
    double angle = 0;
    ASSERT_NE(CActualPosition::getInstance(), nullptr);
    EXPECT_TRUE(CActualPosition::getInstance()->getPosition(angle));
    EXPECT_EQ(angle, 90.0);
    // Called for the geometry object it creates; boot reads the record directly and does not make
    // one. Whether a stored record was found does not matter here.
    onThread([this] { mManager->readConfiguration(); });
    EXPECT_EQ(UMSI::getWindowResolution(), 360);
    std::int16_t start = 0;
    std::int16_t stop = 0;
    EXPECT_TRUE(UMSI::getWindowData("USC_NeedleStopTop", start, stop));
    EXPECT_EQ(start, 350);
    EXPECT_EQ(stop, 10);
    // 10 steps from 350 to 359 and 11 from 0 to 10.
    EXPECT_EQ(UMSI::IWindowData::getInstance()->getWindowValue("USC_NeedleStopTop"), 21);
    EXPECT_EQ(UMSI::IWindowData::getInstance()->getWindowValue("nothing"), -1);
}

// Reads the record, writes it again and looks for fragments that prove both window classes, a
// window value and the encoder size; layout is not compared.
TEST_F(WindowsTest, TheRecordRoundTrips)
{
    std::string written;
    onThread([&] {
        CWindowEncoderManager manager(this, thread());
        ASSERT_EQ(fromXml(kRecord, manager), SERI::IStreamer::eGood);
        written = toXml(manager);
    });
    for (const char* expected :
        { "UMS_Window2Encoder", "UMS_Trigger2Encoder", "<Trigger>90 </Trigger>", "<EncoderSize>360 </EncoderSize>" })
        EXPECT_NE(written.find(expected), std::string::npos) << written;
}

// Follows three requests: one that is carried out at once, one beyond the range, and one that has
// to wait for the shaft to leave and enter again.
TEST_F(WindowsTest, AnOffsetMovesTheEdgesWithinTheirRangesAndIsAnswered)
{
    class CResults : public UMSI::CMsgUMSPositionResult::CMsgUMSPositionResultReceiver {
    public:
        explicit CResults(UMS::test::CLog& log)
            : mLog(log)
        {
        }
        void onMessage(const UMSI::CMsgUMSPositionResult& m) override
        {
            mLog.add("result " + std::to_string(m.mId) + (m.mOk ? " ok" : " not ok"));
        }

    private:
        UMS::test::CLog& mLog;
    };
    // The start may move within 90 to 110 around 100, the stop within 115 to 130 around 120. No
    // reaction time is given, so the default of 2300 holds.
    boot("<UMS_WindowEncoderManager ID=\"1 \"  VERSION=\"0 \">\r\n<EncoderSize>360 </EncoderSize>\r\n"
         "<Windows SIZE=\"1 \">\r\n<Key>\"PW_NeedleDown\"</Key>\r\n"
         "<Value TYPE=\"UMS_Window2EncoderWithOffset\">\r\n<StartDefault>100 </StartDefault>\r\n"
         "<StartMin>90 </StartMin>\r\n<StartMax>110 </StartMax>\r\n<StopDefault>120 </StopDefault>\r\n"
         "<StopMin>115 </StopMin>\r\n<StopMax>130 </StopMax>\r\n</Value>\r\n</Windows>\r\n"
         "</UMS_WindowEncoderManager>\r\n");
    std::unique_ptr<CResults> results;
    onThread([&] { results = std::make_unique<CResults>(mLog); });
    watch("PW_NeedleDown");
    EXPECT_TRUE(mPosition.isArmed(100));
    EXPECT_TRUE(mPosition.isArmed(121));
    const std::int32_t earlier = -5;
    const std::int32_t later = 5;
    std::uint32_t id = 0;
    // The shaft is outside, so both edges move within the message: 100 - 5 = 95 and 120 + 5 = 125,
    // with the far compare going from 121 to 126.
    onThread([&] { id = UMSI::CMsgUMSPositionOffset::Sender().send(std::string("PW_NeedleDown"), &earlier, &later); });
    CManager2Encoder* window = mManager->findWindow("PW_NeedleDown");
    EXPECT_EQ(window->getCurrentStart(), 95u);
    EXPECT_EQ(window->getCurrentStop(), 125u);
    // getStart keeps giving the default, which is also what the next offset is counted from.
    EXPECT_EQ(window->getStart(), 100u);
    EXPECT_TRUE(mPosition.isArmed(95));
    EXPECT_FALSE(mPosition.isArmed(100));
    EXPECT_TRUE(mPosition.isArmed(126));
    EXPECT_EQ(mLog.take(), (Strings { "result " + std::to_string(id) + " ok" }));

    // Beyond StartMax: the start stays, and the request still counts as done.
    const std::int32_t far = 50;
    onThread([&] { id = UMSI::CMsgUMSPositionOffset::Sender().send(std::string("PW_NeedleDown"), &far, nullptr); });
    EXPECT_EQ(window->getCurrentStart(), 95u);
    EXPECT_EQ(mLog.take(), (Strings { "result " + std::to_string(id) + " ok" }));

    // Asked while the shaft is inside [95, 125]: each edge moves at the next
    // notice that leaves the shaft on the same side of the new window.
    pass(95, true);
    onThread([&] { UMSI::CMsgUMSPositionSetMinWindowTime::Sender().send(std::string("PW_NeedleDown"), 500u, true); });
    EXPECT_EQ(window->getMinWindowTime(), 2800u);
    const std::int32_t back = 0;
    const std::int32_t shorter = -2;
    // Asks for 100 and 118, both counted from the defaults and not from the present 95 and 125.
    onThread([&] { id = UMSI::CMsgUMSPositionOffset::Sender().send(std::string("PW_NeedleDown"), &back, &shorter); });
    EXPECT_EQ(window->getCurrentStart(), 95u);
    EXPECT_EQ(window->getCurrentStop(), 125u);
    // The exit lets the start move, as 126 is outside [100, 125] too. The stop is still pending,
    // so no result is sent yet.
    pass(126, true);
    EXPECT_EQ(window->getCurrentStart(), 100u);
    EXPECT_EQ(window->getCurrentStop(), 125u) << "the exit edge moves only while the shaft is inside";
    // The entry at 100 lets the stop move, as 100 lies in [100, 118]. Now both are done and the
    // result follows the notice in the log.
    pass(100, true);
    EXPECT_EQ(window->getCurrentStop(), 118u);
    EXPECT_TRUE(mPosition.isArmed(119));
    EXPECT_FALSE(mPosition.isArmed(126));
    EXPECT_EQ(mLog.take(),
        (Strings { "PW_NeedleDown in 1", "PW_NeedleDown out 1", "PW_NeedleDown in 1",
            "result " + std::to_string(id) + " ok" }));
    // The request's time again, its reaction time counted once, for the
    // new length of 19 steps.
    EXPECT_EQ(window->getMinWindowTime(), 2800u);
    // 19 * 6000000 / 1008000 is 113 in whole numbers, times 10 gives 1130 rpm.
    EXPECT_EQ(window->getMaxSpeed(), static_cast<std::int32_t>(19ull * 6000000 / (360 * 2800) * 10));
    onThread([&] { results.reset(); });
}

class SyncTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        // Holds back the sync that the simulated point otherwise reports during boot; a test gives
        // it by hand or through an input.
        mPosition.syncAtOnce = false;
    }
};

TEST_F(SyncTest, NoWindowIsToldBeforeTheFirstSyncAndASecondOneIsAWarning)
{
    boot();
    watch("USC_NeedleStopTop");
    pass(350, true);
    // The pass moved the shaft to 350, but before the sync no window may be told.
    EXPECT_TRUE(mLog.take().empty());
    mPosition.sync();
    oxf::test::settle();
    // The sync makes the window find its state from the shaft's position, so the entry is told
    // late but not lost.
    EXPECT_EQ(mLog.take(), (Strings { "USC_NeedleStopTop in 1" }));
    // Emptied so that the warning found below can only come from the second sync.
    clearLines();
    mPosition.sync();
    oxf::test::settle();
    const Strings lines = takeLines("UMS");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3 Second Sync Event!"), lines.end());
}

TEST_F(SyncTest, TheSyncInputIsPolledUntilTheFirstSync)
{
    UMS::test::CInputPoint syncState;
    // Added before boot, so the point is there when the manager sets up its observers.
    addPoint("diSyncState", &syncState);
    boot();
    watch("USC_NeedleStopTop");
    pass(350, true);
    // While the input stays 0, polling for 100 ms must not count as a sync.
    oxf::test::advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(mLog.take().empty());
    syncState.value = 1;
    oxf::test::advance(std::chrono::milliseconds(20));
    EXPECT_EQ(mLog.take(), (Strings { "USC_NeedleStopTop in 1" }));
    clearLines();
    // The sync found by polling came first; the one from the position point after it must not be
    // taken for a second one.
    mPosition.sync();
    oxf::test::settle();
    const Strings lines = takeLines("UMS");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "3 Second Sync Event!"), lines.end());
    // syncState is a local that the manager's side may still point to, so both objects go before
    // it does, not in TearDown.
    onThread([this] {
        mNotices.reset();
        mManager.reset();
    });
}

// Logs condition items as number and state, which shows the item that onSyncLost sends.
class CItems : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
public:
    explicit CItems(UMS::test::CLog& log)
        : mLog(log)
    {
    }
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& m) override
    {
        mLog.add("item " + std::to_string(m.mItemId) + (m.mFulFilled ? " 1" : " 0"));
    }

private:
    UMS::test::CLog& mLog;
};

TEST_F(SyncTest, ALostSyncBlocksTheDrive)
{
    boot();
    std::unique_ptr<CItems> items;
    onThread([&] { items = std::make_unique<CItems>(mLog); });
    // A pulse of 20 ms is enough for the input to be seen; it is taken back before the results are
    // checked.
    mSyncBad.value = 1;
    oxf::test::advance(std::chrono::milliseconds(20));
    mSyncBad.value = 0;
    EXPECT_EQ(mExceptions.take().front(), "28 Sync Error");
    const Strings log = mLog.take();
    // State 0 means not fulfilled: the shaft position no longer counts as synchronised. Other
    // lines may stand in the log, so it is only searched.
    EXPECT_NE(std::find(log.begin(), log.end(), "item 51 0"), log.end());
    onThread([&] { items.reset(); });
}

// Without "diSyncBad" the position point itself reports the loss, once the
// shaft was synchronised.
TEST_F(SyncTest, ALostSyncAtThePositionPointBlocksTheDriveAfterTheFirstSync)
{
    // Removed before boot, so the loss can only come from the position point.
    mPoints->unregisterIOPoint("diSyncBad");
    boot();
    // loseSync answers whether anyone was watching; the observer is handed to the point only in
    // onSync.
    EXPECT_FALSE(mPosition.loseSync()) << "not watched before the first sync";
    // Gives the loss a known place: the trace below has to name step 7.
    mPosition.step = 7;
    mPosition.sync();
    oxf::test::settle();
    clearLines();
    ASSERT_TRUE(mPosition.loseSync());
    oxf::test::settle();
    EXPECT_EQ(mExceptions.take(), (Strings { "28 Sync Error" }));
    const Strings lines = takeLines("UMS");
    for (const char* line : { "1 Sync Lost on Edge 7 Direction 1", "2 Main Motor Blocked: Sync Error" })
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// Logs the published angle in whole degrees. Other parameters are passed over, so they cannot
// disturb the comparison.
class CPositions : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    explicit CPositions(UMS::test::CLog& log)
        : mLog(log)
    {
        listenToParameter(PARI::SRC_PPRINT_POSITION, true);
    }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override
    {
        if (message.getParameter() && message.getParameter()->getId() == PARI::SRC_PPRINT_POSITION)
            mLog.add("angle " + std::to_string(static_cast<int>(message.getParameter()->getValue(2)->getFloat())));
    }

private:
    UMS::test::CLog& mLog;
};

TEST_F(WindowsTest, TheAngleIsPublishedWhileTheMotorStandsAndOnlyWhenItChanges)
{
    std::unique_ptr<CPositions> positions;
    // Listening starts before boot, because the first angle is published while the manager is
    // being built.
    onThread([&] { positions = std::make_unique<CPositions>(mLog); });
    mPosition.step = 180;
    boot();
    oxf::test::settle();
    EXPECT_EQ(mLog.take(), (Strings { "angle 180" })) << "published as it is built";
    const TCSI::CTraceArea* area = TCSI::findTraceArea("Position (deg)");
    ASSERT_NE(area, nullptr) << "the angle has its own area";
    EXPECT_EQ(area->getDefaultLevel(), TCSI::eTraceWarning);
    // With drive state 1 the shaft moves to 90, and even 300 ms later nothing may be published.
    onThread([] { UMSI::CMsgUMSDriveState::Sender().send(1); });
    mPosition.step = 90;
    oxf::test::advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(mLog.take().empty());
    // Back in state 0 the new angle has to come within 100 ms.
    onThread([] { UMSI::CMsgUMSDriveState::Sender().send(0); });
    oxf::test::advance(std::chrono::milliseconds(100));
    EXPECT_EQ(mLog.take(), (Strings { "angle 90" }));
    // The angle is still 90, so another 300 ms must bring no repeat.
    oxf::test::advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(mLog.take().empty());
    onThread([&] { positions.reset(); });
}

} // namespace
