/*
 * Sends the window, start and move messages and compares the log lines their receivers leave. In
 * the fixture tests the work is done in steps by onThread; messages sent inside a step are
 * received after it, so the log is taken between steps, and each take also empties it for the next
 * comparison. Receivers are made and destroyed in such steps too. The last two tests do without
 * the thread: they make messages by name or directly and pass them through XML.
 */
#include "drive/testing/umsitestsupport.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumshammerforbid.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsmovetowindowfast.h"
#include "drive/umsi/cmsgumspositionoffset.h"
#include "drive/umsi/cmsgumspositionregisterwindow.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/umsi/cwindow2receiverlist.h"
#include "drive/umsi/umsiregistration.h"
#include "drive/umsi/umsitrace.h"
#include "messaging/msgi/imsgfactory.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/tcsi/ctracearea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <memory>
#include <string>
#include <vector>

namespace {

using UMS::test::fromXml;
using UMS::test::toXml;
using namespace UMSI;
using UMS::test::CLog;
using UMS::test::CReceiverLog;
using Strings = std::vector<std::string>;

using CWindowReceiver = CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver;

// "<name>: <window> in|out <direction>".
class CWindowLog : public CReceiverLog<CWindowReceiver, CMsgUMSPositionWindowReached> {
public:
    // The name is copied into the lambda, because the caller's string may be gone when a message
    // arrives. For window W, in and direction -1, receiver A logs "A: W in -1".
    CWindowLog(CLog& log, const std::string& name)
        : CReceiverLog(log, [name](const CMsgUMSPositionWindowReached& m) {
            return name + ": " + m.getWindowName() + (m.mInWindow ? " in " : " out ") + std::to_string(m.mDirection);
        })
    {
    }
};

// Plays the window side: logs each registration change and keeps the list handle that came with an
// add, which reach sends back with its messages.
class CWindowSide : public CReceiverLog<CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver,
                        CMsgUMSPositionRegisterWindow> {
public:
    explicit CWindowSide(CLog& log)
        : CReceiverLog(log, [this](const CMsgUMSPositionRegisterWindow& m) {
            // A remove leaves the handle in the map, so a test can still send to a window that has
            // lost its receivers.
            if (m.mAdd)
                lists[m.mWindowName] = m.mList;
            return "register " + m.mWindowName + (m.mAdd ? " add" : " remove");
        })
    {
    }
    std::map<std::string, CWindow2ReceiverList*> lists;
};

class WindowListTest : public UMS::test::CUmsTest {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        onThread([this] {
            mSide = std::make_unique<CWindowSide>(mLog);
            mA = std::make_unique<CWindowLog>(mLog, "A");
            mB = std::make_unique<CWindowLog>(mLog, "B");
            mSender = std::make_unique<CMsgUMSPositionWindowReached::Sender>();
        });
    }
    void TearDown() override
    {
        // The receivers leave before the window side does, and all go on the thread that made
        // them.
        onThread([this] {
            mA.reset();
            mB.reset();
            mSide.reset();
            mSender.reset();
        });
        getTraceArea().resetLevel();
        CUmsTest::TearDown();
    }

    // As the window side sends: the name of the window's list and its handle.
    bool reach(const std::string& window, bool in, std::int32_t direction = 1)
    {
        // Set by sendMessage through the pointer, so the answer is known when the step ends,
        // without looking at the log.
        bool delivered = false;
        onThread([&] {
            // Indexing gives null for a window never added; the message then goes out by name and
            // the manager looks the list up itself.
            CWindow2ReceiverList* list = mSide->lists[window];
            auto* message = list != nullptr
                ? CMsgUMSPositionWindowReached::create(true, list->getWindowName(), in, direction, 100, list)
                : CMsgUMSPositionWindowReached::create(true, window, in, direction, 100);
            mSender->sendMessage(message, nullptr, &delivered);
        });
        return delivered;
    }

    std::unique_ptr<CWindowSide> mSide;
    std::unique_ptr<CWindowLog> mA;
    std::unique_ptr<CWindowLog> mB;
    std::unique_ptr<CMsgUMSPositionWindowReached::Sender> mSender;
};

// Follows one window through the receiver counts 0, 1, 2, 1, 0 and 1; only the steps from 0 to 1
// and from 1 to 0 are told to the window side.
TEST_F(WindowListTest, TheFirstAndTheLastReceiverRegisterTheWindowAndANewcomerGetsTheLastState)
{
    onThread([this] { mA->registerWindow("TTA_DynamicCalculation", 0); });
    EXPECT_EQ(mLog.take(), (Strings { "register TTA_DynamicCalculation add" }));
    ASSERT_NE(mSide->lists["TTA_DynamicCalculation"], nullptr);

    // Direction -1 differs from reach's default of 1 and from the list's initial 0, so the state B
    // gets below can only be the stored one.
    EXPECT_TRUE(reach("TTA_DynamicCalculation", true, -1));
    EXPECT_EQ(mLog.take(), (Strings { "A: TTA_DynamicCalculation in -1" }));

    onThread([this] { mB->registerWindow("TTA_DynamicCalculation", 0); });
    EXPECT_EQ(mLog.take(), (Strings { "B: TTA_DynamicCalculation in -1" }));

    onThread([this] {
        mA->unregisterWindow("TTA_DynamicCalculation");
        mB->unregisterWindow("TTA_DynamicCalculation");
    });
    // A's leaving takes the count from 2 to 1 and is not reported; B's takes it to 0.
    EXPECT_EQ(mLog.take(), (Strings { "register TTA_DynamicCalculation remove" }));
    EXPECT_FALSE(reach("TTA_DynamicCalculation", false));

    // A first receiver again: registered anew, and no stale state.
    onThread([this] { mB->registerWindow("TTA_DynamicCalculation", 0); });
    // No line for B: the count went from 0 to 1, which registers the window and skips the repeat,
    // although a state had been stored.
    EXPECT_EQ(mLog.take(), (Strings { "register TTA_DynamicCalculation add" }));
}

TEST_F(WindowListTest, ADestroyedReceiverUnregistersEveryWindowLeftEmpty)
{
    // A is alone in the first window, shares the second with B and has never been in the third,
    // which B has already left.
    onThread([this] {
        mA->registerWindow("LMS_ReadPosition", 0);
        mA->registerWindow("PW_NeedleDown", 0);
        mB->registerWindow("PW_NeedleDown", 0);
        mB->registerWindow("NPX_Calibration", 0);
        mB->unregisterWindow("NPX_Calibration");
    });
    mLog.take();
    onThread([this] { mA.reset(); });
    // The lines are searched for one by one, so the order in which the windows are reported is not
    // fixed here.
    const Strings log = mLog.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "register LMS_ReadPosition remove"), log.end());
    // B is still in this list: its count went from 2 to 1.
    EXPECT_EQ(std::find(log.begin(), log.end(), "register PW_NeedleDown remove"), log.end());
    // A list that was empty already is reported again, though A never used it.
    EXPECT_NE(std::find(log.begin(), log.end(), "register NPX_Calibration remove"), log.end());
    // A window nobody ever registered still has no list: nobody gets it.
    EXPECT_FALSE(reach("UMS_NoSuchWindow", true));
}

TEST_F(WindowListTest, ADeliveryLaterThanTenMillisecondsIsTraced)
{
    getTraceArea().setLevel(TCSI::eTraceInfo);
    onThread([this] { mA->registerWindow("MAC_Stitchcounter", 0); });
    // The limit itself is not late: 10000 us leaves no line, 10001 us leaves one, which shows
    // whole milliseconds and so reads 10 ms.
    for (const std::int64_t delayUs : { 10000, 10001 }) {
        // Sent and delayed within one step of the thread: the receiver takes
        // it after the step.
        onThread([&] {
            mSender->send(std::string("MAC_Stitchcounter"), true, 1, 0);
            passUs(delayUs);
        });
    }
    Strings delays;
    for (const std::string& line : takeLines("UMSI"))
        if (line.find("delayed") != std::string::npos)
            delays.push_back(line);
    EXPECT_EQ(delays, (Strings { "4 CMsgUMSPositionWindowReached: MAC_Stitchcounter delayed: 10 ms" }));
}

TEST_F(WindowListTest, MoreMessagesPendingThanReceiversAreRefusedWithAnErrorTraceAndTheMachineGoesOn)
{
    // Only A registers for the window; B exists and so counts among the attached receivers, but
    // gets none of the messages.
    onThread([this] { mA->registerWindow("EMC_NeedleStopTop", 0); });
    mLog.take();
    // A burst, as a PC publishes them on port 6: four messages by name in
    // one step, before the receiving thread takes any. Two receivers (A, B)
    // are attached, so the third and fourth find more blocks out than that.
    std::vector<bool> delivered(4);
    std::vector<std::uint32_t> sequence;
    onThread([&] {
        for (std::size_t i = 0; i < delivered.size(); ++i) {
            bool reached = false;
            auto* message = CMsgUMSPositionWindowReached::create(
                true, std::string("EMC_NeedleStopTop"), i % 2 == 0, 1, static_cast<std::int32_t>(i));
            // Read before the send, since the message is no longer the test's own once sent.
            sequence.push_back(message->getSequenceNumber());
            mSender->sendMessage(message, nullptr, &reached);
            delivered[i] = reached;
        }
    });
    // With 2 receivers attached, the first two messages bring the blocks out to 1 and 2 and pass;
    // the third makes 3 and is refused and given back, so the fourth also makes 3.
    EXPECT_EQ(delivered, (std::vector<bool> { true, true, false, false }));
    EXPECT_EQ(mLog.take(), (Strings { "A: EMC_NeedleStopTop in 1", "A: EMC_NeedleStopTop out 1" }));
    EXPECT_TRUE(takeAssertions().empty());
    // Each refusal lists the messages that hold blocks, oldest first: the
    // second lists the fourth, not the third, which went back already.
    const auto pending = [&](std::size_t i) {
        return "2  - Msg " + std::to_string(sequence[i])
            + " WindowName: EMC_NeedleStopTop Dir: 1 In: " + (i % 2 == 0 ? "1" : "0");
    };
    const std::string refused = "2 There are more Messages Pending than Receivers registered on EMC_NeedleStopTop";
    // Two refusals give two groups: the third message is listed as index 2 and the fourth as index
    // 3, each after the two messages still waiting.
    EXPECT_EQ(takeLines("UMSI"),
        (Strings { refused, "2 Pending Messages: ", pending(0), pending(1), pending(2), refused,
            "2 Pending Messages: ", pending(0), pending(1), pending(3) }));
    EXPECT_EQ(getTraceArea().getLevel(), TCSI::eTraceError);

    // Once the burst is taken, messages reach their receivers again.
    EXPECT_TRUE(reach("EMC_NeedleStopTop", true));
    EXPECT_EQ(mLog.take(), (Strings { "A: EMC_NeedleStopTop in 1" }));
}

// Logs what the disable-start and before-start receivers get.
class CStartLog : public CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                  public CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                  public CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver {
public:
    explicit CStartLog(CLog& log)
        : mLog(log)
    {
    }
    void onMessage(const CMsgUMSDisableStart& m) override { mLog.add(m.mSet ? "disable" : "enable"); }
    void onMessage(const CMsgUMSImmediatelyBeforeStartOk&) override { mLog.add("ok"); }
    void onMessage(const CMsgUMSImmediatelyBeforeStartFailed&) override { mLog.add("failed"); }

private:
    CLog& mLog;
};

// Only logs that it was asked. The answer is given by the test in a later step, which lets it hold
// the start open.
class CParty : public CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver {
public:
    CParty(CLog& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void onMessage(const CMsgUMSImmediatelyBeforeStart&) override { mLog.add(mName + " asked"); }

private:
    CLog& mLog;
    std::string mName;
};

class StartTest : public UMS::test::CUmsTest {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        onThread([this] { mStart = std::make_unique<CStartLog>(mLog); });
    }
    void TearDown() override
    {
        onThread([this] {
            mParties.clear();
            mStart.reset();
        });
        CUmsTest::TearDown();
    }
    void handshake()
    {
        // A temporary sender is enough here, as the outcome goes to the receivers in mStart and
        // not to the sender.
        onThread([] { CMsgUMSImmediatelyBeforeStart::Sender().send(); });
    }
    std::unique_ptr<CStartLog> mStart;
    std::vector<std::unique_ptr<CParty>> mParties;
};

TEST_F(StartTest, TheStartStaysForbiddenUntilTheLastRequesterWithdraws)
{
    // Held by pointer, because a requester is known by its sender and both must outlive the step
    // they are made in.
    CMsgUMSDisableStart::Sender* first = nullptr;
    CMsgUMSDisableStart::Sender* second = nullptr;
    onThread([&] {
        first = new CMsgUMSDisableStart::Sender();
        second = new CMsgUMSDisableStart::Sender();
        // This requester asks twice and later withdraws once: requesters are counted, not
        // requests.
        first->send(true);
        first->send(true);
        second->send(true);
    });
    // Every prohibition is passed on, even a repeated one; a release only when nobody forbids any
    // more.
    EXPECT_EQ(mLog.take(), (Strings { "disable", "disable", "disable" }));
    EXPECT_TRUE(CMsgUMSDisableStart::isStartDisabled());
    onThread([&] {
        // The second withdrawal by the same requester changes nothing, and the first requester
        // still forbids, so no enable is sent.
        second->send(false);
        second->send(false);
    });
    EXPECT_TRUE(mLog.take().empty());
    EXPECT_TRUE(CMsgUMSDisableStart::isStartDisabled());
    onThread([&] { first->send(false); });
    EXPECT_EQ(mLog.take(), (Strings { "enable" }));
    EXPECT_FALSE(CMsgUMSDisableStart::isStartDisabled());
    EXPECT_EQ(CMsgUMSDisableStart::getDisableStartReceiverCount(), 1u);
    onThread([&] {
        delete first;
        delete second;
    });
}

TEST_F(StartTest, TheForbidAndAllowOfACombinationLoadStayAboveThePoolsLowMark)
{
    // A combination load forbids and allows the start three times within a
    // few milliseconds; on a busy machine all six wait for the drive thread.
    std::int32_t freeWhileWaiting = 0;
    // Nothing is received before the step ends, so all 3 x 2 = 6 messages hold their blocks
    // together.
    onThread([&] {
        CMsgUMSDisableStart::Sender sender;
        for (int cycle = 0; cycle < 3; ++cycle) {
            sender.send(true);
            sender.send(false);
        }
        // Read inside the step; after it the messages would have been taken and their blocks
        // returned.
        freeWhileWaiting = CMsgUMSDisableStart::getPool()->getFreeCount();
    });
    EXPECT_EQ(mLog.take(), (Strings { "disable", "enable", "disable", "enable", "disable", "enable" }));
    EXPECT_GT(freeWhileWaiting, CMsgUMSDisableStart::getPool()->getLowMark());
}

TEST_F(StartTest, WithoutPartiesTheStartIsConfirmedAtOnce)
{
    handshake();
    EXPECT_EQ(mLog.take(), (Strings { "ok" }));
}

TEST_F(StartTest, EveryPartyConfirmsAndOneDenialFailsTheStart)
{
    onThread([this] {
        for (const char* name : { "tension", "length", "foot" }) {
            mParties.push_back(std::make_unique<CParty>(mLog, name));
            mParties.back()->registerImmediatelyBeforeStart();
        }
        // This party is made but not registered; it must be missing from the asked lines and must
        // not hold up the ok.
        mParties.push_back(std::make_unique<CParty>(mLog, "unregistered"));
    });
    handshake();
    EXPECT_EQ(mLog.take(), (Strings { "tension asked", "length asked", "foot asked" }));
    onThread([this] {
        mParties[0]->confirmReadyForStart();
        mParties[1]->confirmReadyForStart();
    });
    // The silent third party holds the start.
    EXPECT_TRUE(mLog.take().empty());
    onThread([this] { mParties[2]->confirmReadyForStart(); });
    EXPECT_EQ(mLog.take(), (Strings { "ok" }));

    handshake();
    mLog.take();
    // One denial ends the round at once, with the other two parties still to answer.
    onThread([this] { mParties[1]->denyReadyForStart(); });
    EXPECT_EQ(mLog.take(), (Strings { "failed" }));
    // The denial cleared every pending flag: one confirmation is enough.
    onThread([this] { mParties[0]->confirmReadyForStart(); });
    // No new handshake was sent: with no flag pending, a single confirmation finds nobody left to
    // wait for.
    EXPECT_EQ(mLog.take(), (Strings { "ok" }));
}

TEST_F(StartTest, AnAnswerIsTracedWithTheClassOfTheParty)
{
    // This message class has its own trace area. The fixture's teardown does not reset it, so the
    // test does so at its end.
    CMsgUMSImmediatelyBeforeStart::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
    onThread([this] {
        mParties.push_back(std::make_unique<CParty>(mLog, "p"));
        mParties[0]->registerImmediatelyBeforeStart();
        mParties[0]->confirmReadyForStart();
    });
    bool traced = false;
    for (const std::string& line : takeLines(CMsgUMSImmediatelyBeforeStart::kClassName))
        traced
            = traced || (line.find("Confirmed by ") != std::string::npos && line.find("CParty") != std::string::npos);
    EXPECT_TRUE(traced);
    CMsgUMSImmediatelyBeforeStart::channel().getTraceArea().resetLevel();
}

// Logs the sequence number first, so that a line can be matched with the value its send returned.
class CMoveLog : public CReceiverLog<CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver, CMsgUMSMoveToWindow> {
public:
    explicit CMoveLog(CLog& log)
        : CReceiverLog(log, [](const CMsgUMSMoveToWindow& m) {
            return std::to_string(m.getSequenceNumber()) + " " + m.mWindowName + " " + std::to_string(m.mSpeed);
        })
    {
    }
};

TEST_F(StartTest, AMoveRequestIsKnownByTheSequenceNumberItsSendReturns)
{
    std::unique_ptr<CMoveLog> moves;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    onThread([&] {
        moves = std::make_unique<CMoveLog>(mLog);
        CMsgUMSMoveToWindow::Sender sender;
        first = sender.send(std::string("USC_NeedleStopTop"), true, 1, 0u, 100u);
        second = sender.send(std::string("USC_NeedleStopBottom"), false, -1, 2u, 300u);
    });
    EXPECT_NE(first, second);
    EXPECT_EQ(mLog.take(),
        (Strings {
            std::to_string(first) + " USC_NeedleStopTop 100", std::to_string(second) + " USC_NeedleStopBottom 300" }));
    onThread([&] { moves.reset(); });
}

TEST(UmsiMessages, EveryClassIsMadeByNameWithItsPoolAndStartsAtZero)
{
    // No fixture here, so the test sets the service manager up itself, unless one is already there
    // in this process.
    if (!OSSI::hasInstance())
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
    TCSI::CTestTraceController trace;
    registerMessages();
    // The pools' sizes are checked against the system's table when the
    // static registration is built.
    for (const char* name : { "CMsgUMSDisableStart", "CMsgUMSDisableStartResult", "CMsgUMSDriveState", "CMsgUMSResult",
             "CMsgUMSImmediatelyBeforeStartFailed", "CMsgUMSImmediatelyBeforeStartOk", "CMsgUMSImmediatelyBeforeStart",
             "CMsgUMSMoveToWindow", "CMsgUMSPositionSetMaxSpeed", "CMsgUMSPositionSetMinWindowTime",
             "CMsgUMSPositionRegisterWindow", "CMsgUMSPositionWindowReached", "CMsgUMSHammerForbid",
             "CMsgUMSMoveToWindowFast", "CMsgUMSOverCurrentControl", "CMsgUMSPositionAdjustWindowSize",
             "CMsgUMSPositionResult" }) {
        SCOPED_TRACE(name);
        const MSGI::TMsgCreator creator = MSGI::IMsgFactory::getInstance().findCreator(name);
        ASSERT_NE(creator, nullptr);
        MSGI::IMessage* message = creator(true);
        EXPECT_STREQ(message->getClassName(), name);
        // An element without attributes reads as zeros and false.
        const std::string empty = "<" + std::string(name) + " ID=\"1\"></" + name + ">\r\n";
        EXPECT_EQ(fromXml(empty, *message), SERI::IStreamer::eGood);
        const std::string xml = toXml(*message);
        // No element may have the text 1. The ID of the input cannot match, as it stands in
        // quotes.
        EXPECT_EQ(xml.find(">1 <"), std::string::npos) << xml;
        message->destroy();
    }
    EXPECT_TRUE(trace.takeAssertions().empty());
}

TEST(UmsiMessages, AttributesRoundTripInTheirOrder)
{
    if (!OSSI::hasInstance())
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
    TCSI::CTestTraceController trace;
    // The values differ from the zeros of a new message, so that a field lost on the way through
    // XML shows up below.
    auto* fast = CMsgUMSMoveToWindowFast::create(
        false, std::string("USC_NeedleStopTop"), true, -1, 3u, 600u, std::string("USC_Kickback"), 120u);
    const std::string xml = toXml(*fast);
    const char* order[] = { "WindowName", "SoftStop", "Direction", "Rotations", "Speed", "DecelerationWindowName",
        "DecelerationSpeed" };
    // Names are compared by first occurrence. WindowName is also part of DecelerationWindowName,
    // and Speed of DecelerationSpeed, but the short names come first, so each search hits its own
    // element.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(xml.find(order[i - 1]), xml.find(order[i])) << xml;
    auto* read = CMsgUMSMoveToWindowFast::create(false);
    EXPECT_EQ(fromXml(xml, *read), SERI::IStreamer::eGood);
    EXPECT_EQ(read->mDecelerationWindowName, "USC_Kickback");
    EXPECT_EQ(read->mDirection, -1);
    EXPECT_EQ(read->mDecelerationSpeed, 120u);

    // A window message sent with the list's name writes that name.
    const std::string kept = "FFX_WorkMotion";
    // A null list is given, so the name in the XML comes from the string passed in.
    auto* reached = CMsgUMSPositionWindowReached::create(false, kept, true, 1, 2500, nullptr);
    EXPECT_NE(toXml(*reached).find("FFX_WorkMotion"), std::string::npos);

    // Offsets: absent is written as a null one and stays null, given is kept.
    const std::int32_t end = -4;
    // Offsets are given by pointer: null means absent, the address of end means -4.
    auto* offset = CMsgUMSPositionOffset::create(false, std::string("NPX_Calibration"), nullptr, &end);
    auto* offsetRead = CMsgUMSPositionOffset::create(false);
    const std::string offsetXml = toXml(*offset);
    EXPECT_NE(offsetXml.find("<StartOffset TYPE=\"NullableValue\">"), std::string::npos) << offsetXml;
    EXPECT_EQ(fromXml(offsetXml, *offsetRead), SERI::IStreamer::eGood) << offsetXml;
    // Checked as no value, not as 0, since an offset of 0 is something else than none.
    EXPECT_EQ(CNullableLong::valueOf(offsetRead->mStartOffset), std::nullopt);
    EXPECT_EQ(CNullableLong::valueOf(offsetRead->mEndOffset), -4);

    // None of the five was sent, so the test gives each back; the assertions are taken only
    // afterwards, to cover that too.
    for (MSGI::IMessage* m : std::initializer_list<MSGI::IMessage*> { fast, read, reached, offset, offsetRead })
        m->destroy();
    EXPECT_TRUE(trace.takeAssertions().empty());
}

} // namespace
