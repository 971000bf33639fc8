/*
 * Runs the pointing message from its sender to a logging receiver on a worker thread and checks
 * what arrives. The last position, the pointer state and the message pool are static and outlive a
 * test, so the fixture resets the state before and after, and a test that holds pool blocks must
 * give them back. Sending from the worker itself keeps the receiver from taking anything until the
 * sends are over, which makes merging and pool use repeatable. The last tests drive the same path
 * through XML forms and the script click command.
 */
#include "machine/pdci/ccmdpdcclick.h"
#include "frame/mmu/cuntypedmempool.h"
#include "machine/pdci/cmsgpdccalibrationdone.h"
#include "machine/pdci/cmsgpdccalibrationresult.h"
#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "machine/pdci/cmsgpdcsetcalibrationpoint.h"
#include "machine/pdci/pdciregistration.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "messaging/testing/msbitestsupport.h"
#include "messaging/testing/msgformtestsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using PDCI::CMsgPDCPointingStateChanged;

// "<action> (x, y) d(dx, dy)" for each message taken.
class CPointingLog : public CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
public:
    // Called on the worker while the test reads from its own thread, hence the lock. Text and
    // button go in under one lock, so entry n of both lists belongs to the same message.
    void onMessage(const CMsgPDCPointingStateChanged& m) override
    {
        std::lock_guard lock(mMutex);
        mTaken.push_back(std::to_string(m.mAction) + " (" + std::to_string(m.mPositionX) + ", "
            + std::to_string(m.mPositionY) + ") d(" + std::to_string(m.mDeltaX) + ", " + std::to_string(m.mDeltaY)
            + ")");
        mButtons.push_back(m.mButton);
    }
    // Returns a copy, so the caller can compare it without holding the lock.
    std::vector<std::string> taken()
    {
        std::lock_guard lock(mMutex);
        return mTaken;
    }
    std::vector<std::int32_t> buttons()
    {
        std::lock_guard lock(mMutex);
        return mButtons;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mTaken;
    std::vector<std::int32_t> mButtons;
};

// Owns a receiver that lives on the worker thread; a test sends to it and then reads its log.
class PdciPointingTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // Movement is counted from the last position, so one left behind by another test would
        // change the first delta.
        CMsgPDCPointingStateChanged::resetLastState();
        // Made on the worker so that messages are taken there, on the thread that sendWhileBusy
        // keeps occupied.
        runOn(worker, [this] { log = std::make_unique<CPointingLog>(); });
    }
    void TearDown() override
    {
        // The receiver goes on the thread it was made on, while the worker can still run the step.
        runOn(worker, [this] { log.reset(); });
        CMsgPDCPointingStateChanged::resetLastState();
        WorkerFixture::TearDown();
    }
    // Sent from the receiver's own thread: it takes them only afterwards,
    // as a receiver that lags behind.
    void sendWhileBusy(std::function<void(CMsgPDCPointingStateChanged::Sender&)> sends)
    {
        // Captures by reference, which relies on runOn returning only after the step has run.
        runOn(worker, [&] {
            CMsgPDCPointingStateChanged::Sender sender;
            sends(sender);
        });
    }

    std::unique_ptr<CPointingLog> log;
};

// A merged move keeps the newest position and the sum of the movements: from (0, 0) the x deltas
// 10, 2 and 8 add up to 20, the y deltas 10, 5 and 5 likewise.
TEST_F(PdciPointingTest, MovesToALaggingReceiverMergeIntoOne)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        s.send(2, 1, 10, 10);
        s.send(2, 1, 12, 15);
        s.send(2, 1, 20, 20);
    });
    EXPECT_EQ(log->taken(), (std::vector<std::string> { "2 (20, 20) d(20, 20)" }));

    // Taken: the next move is delivered on its own.
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) { s.send(2, 1, 25, 18); });
    // Counted from (20, 20), where the merged move ended: 25 - 20 = 5 and 18 - 20 = -2.
    EXPECT_EQ(log->taken().back(), "2 (25, 18) d(5, -2)");
    EXPECT_EQ(CMsgPDCPointingStateChanged::getLastX(), 25);
    EXPECT_EQ(CMsgPDCPointingStateChanged::getLastY(), 18);
}

// Five sends arrive as four messages. Only the neighbouring moves to (6, 7) and (8, 9) merge, with
// d(1, 2) + d(2, 2) = d(3, 4); the move before the press stays separate, so the press keeps its
// place in the order.
TEST_F(PdciPointingTest, PressesAndReleasesNeverMergeAndCarryTheirMovement)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        s.send(2, 1, 1, 1);
        s.send(1, 1, 5, 5);
        s.send(2, 1, 6, 7);
        s.send(2, 1, 8, 9);
        // The pointer state follows the sends, not the receiver, which has taken nothing yet; the
        // moves after the press leave it down.
        EXPECT_TRUE(CMsgPDCPointingStateChanged::isPointerDown());
        s.send(0, 1, 8, 9);
    });
    EXPECT_EQ(log->taken(),
        (std::vector<std::string> { "2 (1, 1) d(1, 1)", "1 (5, 5) d(4, 4)", "2 (8, 9) d(3, 4)", "0 (8, 9) d(0, 0)" }));
    EXPECT_FALSE(CMsgPDCPointingStateChanged::isPointerDown());
}

// The difference is taken modulo 2^32: x goes from 2147483647 to -2147483648, which is -4294967295
// and wraps to 1; y goes the other way and wraps to -1.
TEST_F(PdciPointingTest, PositionsFarApartWrapTheirMovement)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        s.send(1, 1, 2147483647, -2147483647 - 1);
        s.send(0, 1, -2147483647 - 1, 2147483647);
    });
    EXPECT_EQ(log->taken().back(), "0 (-2147483648, 2147483647) d(1, -1)");
}

TEST_F(PdciPointingTest, AnEmptyPoolDropsTheSend)
{
    sendWhileBusy([](CMsgPDCPointingStateChanged::Sender& s) {
        // The action alternates between 0 and 1, release and press, so nothing can merge and each
        // message needs a block of its own.
        for (int i = 0; i < 12; ++i)
            s.send(i % 2, 1, i, i);
    });
    EXPECT_EQ(log->taken().size(), 8U) << "the ninth and later find no free block";
    EXPECT_EQ(CMsgPDCPointingStateChanged::getPool()->getFreeCount(), 9U);
    // Running out of blocks is an accepted outcome for a sender: the send is lost without an
    // assertion.
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(PdciPointingTest, FormsNameTheAttributesInOrderWithoutTheMovement)
{
    PDCI::registerMessages();
    // The factory knows the class by name only after registerMessages, and hands it out as a base
    // pointer.
    auto* message = static_cast<CMsgPDCPointingStateChanged*>(
        MSGI::IMsgFactory::getInstance().createMessage("CMsgPDCPointingStateChanged"));
    ASSERT_NE(message, nullptr);
    message->mAction = 1;
    message->mButton = 1;
    // Set to a value that would be noticed in the text, to show that the movement is not an
    // attribute.
    message->mDeltaX = 99;
    message->mPositionX = 100;
    message->mPositionY = 50;
    const std::string xml = MSGITest::xmlOf(*message);
    // Skips the opening tag up to its first '>', so that only the attributes and the closing tag
    // are compared.
    EXPECT_EQ(xml.substr(xml.find('>') + 1),
        "\r\n  <Action>1 </Action>\r\n  <Button>1 </Button>\r\n  <PositionX>100 </PositionX>\r\n  <PositionY>50 "
        "</PositionY>\r\n</CMsgPDCPointingStateChanged>\r\n")
        << "in order, without the movement";

    CMsgPDCPointingStateChanged read;
    MSGITest::readXml(xml, read);
    EXPECT_EQ(read.mPositionX, 100);
    EXPECT_EQ(read.mPositionY, 50);
    // A message from the factory is given back with destroy, not delete; the one read into is a
    // plain local.
    message->destroy();

    MSGITest::expectMadeByName<CMsgPDCPointingStateChanged>();
    MSGITest::expectMadeByName<PDCI::CMsgPDCCalibrationDone>();
    MSGITest::expectMadeByName<PDCI::CMsgPDCCalibrationResult>();
    MSGITest::expectMadeByName<PDCI::CMsgPDCSetCalibrationPoint>();
    PDCI::CMsgPDCCalibrationResult result;
    const std::string resultXml = MSGITest::xmlOf(result);
    EXPECT_LT(resultXml.find("<MsgId>"), resultXml.find("<Result>")) << resultXml;
    PDCI::CMsgPDCSetCalibrationPoint point;
    const std::string pointXml = MSGITest::xmlOf(point);
    EXPECT_LT(pointXml.find("<PositionX>"), pointXml.find("<PositionY>")) << pointXml;
}

// Each click must give a press and a release at the same position, so the release carries no
// movement.
TEST_F(PdciPointingTest, AClickFromAScriptPressesAndReleasesAtItsPosition)
{
    CMDI::registerCommands();
    CMDI::registerScriptCommands();
    PDCI::registerCommands();
    CMDITest::CScriptSessions sessions("CSI");
    struct CCase {
        const char* name;
        std::string body;
        std::vector<std::string> taken;
        std::int32_t button;
    };
    using CMDITest::CScriptText;
    // The order of the cases matters, because each press moves from where the case before ended:
    // (100, 50) to (1, 7) gives d(-99, -43), then (1, 7) to (1, 1) gives d(0, -6). An attribute
    // left out counts as 1.
    const CCase cases[] = {
        { "all given",
            CScriptText::value("Button", "2") + CScriptText::value("PositionX", "100")
                + CScriptText::value("PositionY", "50"),
            { "1 (100, 50) d(100, 50)", "0 (100, 50) d(0, 0)" }, 2 },
        { "no PositionX", CScriptText::value("Button", "3") + CScriptText::value("PositionY", "7"),
            { "1 (1, 7) d(-99, -43)", "0 (1, 7) d(0, 0)" }, 3 },
        { "nothing given", "", { "1 (1, 1) d(0, -6)", "0 (1, 1) d(0, 0)" }, 1 },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over all cases, so only the entries added by this one are compared.
        const std::size_t before = log->taken().size();
        CMDITest::CScriptRun& run
            = sessions.start(CScriptText::script({ CScriptText::element("CCmdPDCClick", c.body) }));
        oxf::test::settle();
        EXPECT_EQ(run.result(), "successful");
        const std::vector<std::string> taken = log->taken();
        EXPECT_EQ(std::vector<std::string>(taken.begin() + static_cast<std::ptrdiff_t>(before), taken.end()), c.taken);
        // The last entry is the release, so this shows that it names the same button as the press.
        EXPECT_EQ(log->buttons().back(), c.button);
    }
    EXPECT_FALSE(CMsgPDCPointingStateChanged::isPointerDown());
}

// A click needs two blocks, for its press and its release, and must send both or neither. The test
// first frees the pool in time, then lets the wait run out.
TEST_F(PdciPointingTest, ClicksWaitForRoomInThePoolAndFailWhenItDoesNotCome)
{
    CMDI::registerCommands();
    CMDI::registerScriptCommands();
    PDCI::registerCommands();
    CMDITest::CScriptSessions sessions("CSI");
    using CMDITest::CScriptText;
    const std::string click = CScriptText::element("CCmdPDCClick", CScriptText::value("PositionX", "5"));
    // Messages a lagging screen still holds: a click would bring the pool to
    // its low mark.
    MMU::CUntypedMemPool& pool = *CMsgPDCPointingStateChanged::getPool();
    std::vector<CMsgPDCPointingStateChanged*> held;
    while (pool.getFreeCount() > pool.getLowMark() + 2)
        held.push_back(CMsgPDCPointingStateChanged::create(true, 2, 1, 0, 0));
    // Also empties the list, so that it can be filled again below and no message is destroyed
    // twice.
    const auto release = [&held] {
        for (CMsgPDCPointingStateChanged* message : held)
            message->destroy();
        held.clear();
    };

    CMDITest::CScriptRun& waiting = sessions.start(CScriptText::script({ click, click }));
    oxf::test::settle();
    // An empty result means that the script has not ended: the first click is still waiting.
    EXPECT_EQ(waiting.result(), "") << "no room for a press and its release";
    EXPECT_TRUE(log->taken().empty());
    release();
    // One retry interval is enough for the waiting click to look at the pool again.
    oxf::test::advance(std::chrono::milliseconds(PDCI::CCmdPDCClick::kRetryMs));
    oxf::test::settle();
    EXPECT_EQ(waiting.result(), "successful");
    EXPECT_EQ(log->taken().size(), 4u) << "both clicks whole";

    while (pool.getFreeCount() > pool.getLowMark() + 2)
        held.push_back(CMsgPDCPointingStateChanged::create(true, 2, 1, 0, 0));
    CMDITest::CScriptRun& refused = sessions.start(CScriptText::script({ click }));
    oxf::test::settle();
    // Goes one retry interval past the longest wait, so that the click has run out of time when
    // the result is read.
    oxf::test::advance(std::chrono::milliseconds(PDCI::CCmdPDCClick::kRoomWaitMs + PDCI::CCmdPDCClick::kRetryMs));
    oxf::test::settle();
    EXPECT_EQ(refused.result(), "failed");
    EXPECT_EQ(log->taken().size(), 4u) << "nothing half sent";
    // The pool is shared with other tests, so the held blocks go back before this one ends.
    release();
}

} // namespace
