/*
 * Runs the handler on the fixture's thread and checks the moves it sends, logged as window name,
 * speed and soft flag. The helpers play the other parties by message: the requester, the
 * deceleration window and the position controller's answers. Each one sends and then settles, so
 * the log is read after the handler has had its turn.
 */
#include "drive/ums/cmovetowindowfasthandler.h"

#include "drive/testing/umsitestsupport.h"
#include "drive/umsi/cwindowmanager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using namespace UMS;
using namespace UMSI;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CMoves : public CMsgUMSMoveToWindow::Receiver {
public:
    explicit CMoves(UMS::test::CLog& log)
        : mLog(log)
    {
        setDirectCall(true);
    }
    void onMessage(const CMsgUMSMoveToWindow& m) override
    {
        // The number identifies a move in its answers, so a test can pass it to result() to answer
        // a move the handler really sent.
        last = static_cast<std::int32_t>(m.getSequenceNumber());
        mLog.add("move '" + m.mWindowName + "' " + std::to_string(m.mSpeed) + (m.mSoftStop ? " soft" : ""));
    }
    std::atomic<std::int32_t> last { 0 };

private:
    UMS::test::CLog& mLog;
};

class FastMoveTest : public UMS::test::CUmsTest {
protected:
    void SetUp() override
    {
        CUmsTest::SetUp();
        onThread([this] {
            mMoves = std::make_unique<CMoves>(mLog);
            mHandler = std::make_unique<CMoveToWindowFastHandler>();
        });
    }
    void TearDown() override
    {
        // Handler and receiver go on the thread that created them, before the base fixture is torn
        // down.
        onThread([this] {
            mHandler.reset();
            mMoves.reset();
        });
        CUmsTest::TearDown();
    }
    void fast(std::uint32_t rotations)
    {
        CMsgUMSMoveToWindowFast::Sender sender;
        sender.send(std::string("USC_NeedleStopTop"), false, 1, rotations, 800u, std::string("USC_Decelerate"), 200u);
        oxf::test::settle();
    }
    void reach(bool in)
    {
        CMsgUMSPositionWindowReached::Sender sender;
        sender.sendMessage(CMsgUMSPositionWindowReached::create(true, std::string("USC_Decelerate"), in, 1, 5000));
        oxf::test::settle();
    }
    void result(std::int32_t id, std::int32_t state)
    {
        CMsgUMSResult::Sender sender;
        sender.send(id, state, 0u, 0);
        oxf::test::settle();
    }
    static std::size_t registered() { return CWindowManager::getInstance().getReceiverCount("USC_Decelerate"); }

    std::unique_ptr<CMoves> mMoves;
    std::unique_ptr<CMoveToWindowFastHandler> mHandler;
};

TEST_F(FastMoveTest, WithoutPassesTheFirstEntryAfterTheStartMovesToTheTarget)
{
    fast(0);
    EXPECT_EQ(registered(), 1u);
    // The first notice starts the endless run, whether entry or exit.
    reach(false);
    EXPECT_THAT(mLog.take(), ElementsAre("move '' 800 soft"));
    reach(true);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 200"));
    result(mMoves->last, 0);
    EXPECT_FALSE(mHandler->isRunning());
    EXPECT_EQ(registered(), 0u);
}

// With 3 rotations the first notice just starts the run. Entries one and two after it send
// nothing, the exit between them does not count, and entry three sends the target move.
TEST_F(FastMoveTest, ThePassesAreCountedAtTheEntries)
{
    fast(3);
    reach(true);
    mLog.take();
    reach(true);
    reach(false);
    reach(true);
    EXPECT_THAT(mLog.take(), IsEmpty());
    reach(true);
    EXPECT_THAT(mLog.take(), ElementsAre("move 'USC_NeedleStopTop' 200"));
}

TEST_F(FastMoveTest, ASecondRequestDropsTheFirstAndAnotherMoveEndsIt)
{
    fast(0);
    reach(true);
    const std::int32_t endless = mMoves->last;
    fast(2);
    EXPECT_FALSE(mHandler->isStarted());
    EXPECT_EQ(registered(), 1u);
    reach(true);
    // The answer to the replaced endless run is no end.
    result(endless, -1);
    EXPECT_TRUE(mHandler->isRunning());
    // This id belongs to neither run, so it stands for another component's move, and its state 1
    // ends the fast move.
    result(endless + 1000, 1);
    EXPECT_FALSE(mHandler->isRunning());
    EXPECT_EQ(registered(), 0u);
}

} // namespace
