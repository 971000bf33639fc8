/*
 * Runs the hoop and design commands as one-command scripts while the test plays the module: it
 * sends hoop statuses, moves the clock forward and reads the script's result. An empty result
 * means the command is still waiting. MovingStatus 1 stands for finished and 2 for refused, though
 * not every command treats 2 as a failure. Tests that need a module hoop install mHoop themselves;
 * without it they check what a command does when no hoop is there.
 */
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebymovehooptoposition.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/testing/cmessagelog.h"
#include "messaging/testing/ccmdscripttest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace EBYI;

// A hoop of fixed answers: each position query its own numbers.
class CFixedHoop : public IEbyHoop {
public:
    void clearHoopStatus() override
    {
        // Type 0 is no hoop and MovingStatus 1 is finished; the clearing test finds this message
        // as the last status.
        CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
        sender.send(std::uint16_t { 0 }, 1, 0, 0);
    }
    std::int32_t getPositionX() override { return 41; }
    std::int32_t getPositionY() override { return 42; }
    std::int32_t getBobbinChangePositionX() override { return 11; }
    std::int32_t getBobbinChangePositionY() override { return 12; }
    std::uint16_t getHoopType() override { return 21; }
    bool isPointInHoop(std::uint16_t, std::int32_t, std::int32_t) override { return false; }
    bool isPointInCurrentHoop(std::int32_t, std::int32_t) override { return false; }
    bool isPointInCurrentHoopOfSet(std::int32_t, std::int32_t) override { return false; }
    std::int32_t getHoopCentreX() override { return 21; }
    std::int32_t getHoopCentreY() override { return 22; }
    std::int32_t getStartPointX() override { return 31; }
    std::int32_t getStartPointY() override { return 32; }
    std::int32_t getHoopHeight() override { return 0; }
    // Lets a test switch between a known and an unknown hoop without replacing the instance.
    bool isHoopKnown() override { return known; }
    std::int32_t getHoopWidth() override { return 0; }
    std::uint16_t getMegaHoopPart(std::int32_t, std::int32_t) override { return 0; }
    // Shares the numbers of the centre, so CmdId 0 and 2 both expect 21 and 22 in the position
    // table.
    std::int32_t getDefaultPositionX() override { return 21; }
    std::int32_t getDefaultPositionY() override { return 22; }
    std::int32_t getMegaHoopOffset(std::uint16_t, std::uint16_t) override { return 0; }
    void sendHoopStatus(std::int32_t) override {}
    void onModuleHoopCode(std::int32_t) override {}
    void setPositionX(std::int32_t) override {}
    void setPositionY(std::int32_t) override {}

    bool known = true;
};

// "x,y" of each move.
class CMoves : public EmbroideryTest::CMessageLog<CMsgEBYMoveHoopToPosition> {
public:
    CMoves()
        : CMessageLog([](const CMsgEBYMoveHoopToPosition& m) {
            return std::to_string(m.getPositionX()) + "," + std::to_string(m.getPositionY());
        })
    {
    }
};

class EmbroideryCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        registerMessages();
        registerCommands();
        // Relative moves and CmdId 0 read the last status, so each test starts without one.
        CMsgEBYHoopStatus::resetLast();
    }
    void TearDown() override
    {
        // Withdraws the hoop before the fixture that owns it is destroyed.
        IEbyHoop::clearInstance(&mHoop);
        CMsgEBYHoopStatus::resetLast();
        CCmdScriptTest::TearDown();
    }
    // Sends a status of hoop type 21 and waits until waiting commands have handled it.
    static void status(std::int32_t moving, std::int32_t x = 0, std::int32_t y = 0)
    {
        CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
        sender.send(std::uint16_t { 21 }, moving, x, y);
        oxf::test::settle();
    }
    // Settles after the start, so a waiting command is already listening when the test sends its
    // status.
    CMDITest::CScriptRun& run(const std::string& command)
    {
        CMDITest::CScriptRun& started = start(script({ command }));
        oxf::test::settle();
        return started;
    }
    // The position attributes name the session variables to fill, here x and y, not coordinates.
    std::string position(std::int32_t cmdId)
    {
        return element("CCmdEBYGetHoopPosition",
            value("CmdId", std::to_string(cmdId)) + text("PositionX", "x") + text("PositionY", "y"));
    }

    CFixedHoop mHoop;
};

TEST_F(EmbroideryCommandTest, HoopDetectionTakesOnlyAFinishedStatusWithinItsTime)
{
    // Sent before the command starts. The command listens only from its execution on, so this
    // status must not end it.
    status(1);
    CMDITest::CScriptRun& detected = run(element("CCmdEBYDetectHoop"));
    EXPECT_EQ(detected.result(), "") << "a status from before does not count";
    status(1);
    EXPECT_EQ(detected.result(), "successful");
    CMDITest::CScriptRun& refused = run(element("CCmdEBYDetectHoop"));
    status(2);
    EXPECT_EQ(refused.result(), "failed");
    CMDITest::CScriptRun& late = run(element("CCmdEBYDetectHoop"));
    // The limit is 2500 ms: at 2499 the command still waits, and one more millisecond fails it.
    advance(2499);
    oxf::test::settle();
    EXPECT_EQ(late.result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(late.result(), "failed");
    status(1);
    EXPECT_EQ(late.result(), "failed") << "a later status is ignored";
}

TEST_F(EmbroideryCommandTest, CalibrationWaitsTenSeconds)
{
    CMDITest::CScriptRun& calibration = run(element("CCmdEBYCalibrateModule"));
    // Same boundary with 10000 ms: still waiting at 9999, failed one millisecond later.
    advance(9999);
    oxf::test::settle();
    EXPECT_EQ(calibration.result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(calibration.result(), "failed");
}

TEST_F(EmbroideryCommandTest, ARelativeMoveStartsAtTheLastStatusAndTakesAnyAnswer)
{
    std::unique_ptr<CMoves> moves;
    // The receiver is created, and at the end destroyed, on the messaging thread.
    onThread([&moves] { moves = std::make_unique<CMoves>(); });
    const std::string relative
        = element("CCmdEBYMoveModuleRelative", value("OffsetX", "100") + value("OffsetY", "-50"));
    // Without a last status there is no position to add the offset to, so the command fails
    // instead of starting from 0.
    EXPECT_EQ(run(relative).result(), "failed") << "no status yet";
    status(1, 1000, 2000);
    CMDITest::CScriptRun& moved = run(relative);
    // 1000 + 100 = 1100 and 2000 - 50 = 1950.
    EXPECT_EQ(moves->take(), std::vector<std::string> { "1100,1950" });
    // Status 2 would fail a detection, but a relative move accepts any status as its end.
    status(2);
    EXPECT_EQ(moved.result(), "successful");
    onThread([&moves] { moves.reset(); });
}

TEST_F(EmbroideryCommandTest, ADefinedPositionWithoutTimeoutWaitsForTheStatusAndFailsOnlyOnTwo)
{
    const std::string move = element("CCmdEBYMoveHoopToDefinedPosition", value("PositionId", "3"));
    EXPECT_EQ(run(move).result(), "successful") << "no module hoop";
    IEbyHoop::setInstance(&mHoop);
    CMDITest::CScriptRun& waiting = run(move);
    // MoveTimeoutMs is left out and defaults to 0, so even a minute without a status does not end
    // the wait.
    advance(60000);
    oxf::test::settle();
    EXPECT_EQ(waiting.result(), "");
    // Neither 1 nor 2: this command fails on 2 alone, so 3 succeeds.
    status(3);
    EXPECT_EQ(waiting.result(), "successful");
    CMDITest::CScriptRun& refused = run(move);
    status(2);
    EXPECT_EQ(refused.result(), "failed");
}

TEST_F(EmbroideryCommandTest, HoopPositionsGoIntoTheVariablesByCmdId)
{
    EXPECT_EQ(run(position(2)).result(), "failed") << "no module hoop";
    IEbyHoop::setInstance(&mHoop);
    // CmdId 5 succeeds even with an unknown hoop. CmdId 7 does not exist, and CmdId 2 needs a
    // known hoop; both fail and still set x and y to 0.
    const struct {
        std::int32_t cmdId;
        bool known;
        double x, y;
        const char* result;
    } cases[] = { { 0, true, 21, 22, "successful" }, { 1, true, 11, 12, "successful" },
        { 2, true, 21, 22, "successful" }, { 3, true, 31, 32, "successful" }, { 4, true, 41, 42, "successful" },
        { 5, false, 0, 0, "successful" }, { 7, true, 0, 0, "failed" }, { 2, false, 0, 0, "failed" } };
    for (const auto& c : cases) {
        mHoop.known = c.known;
        CMDITest::CScriptRun& done = run(position(c.cmdId));
        EXPECT_EQ(done.result(), c.result) << c.cmdId;
        EXPECT_EQ(done.variable("x"), c.x) << c.cmdId;
        EXPECT_EQ(done.variable("y"), c.y) << c.cmdId;
    }
    mHoop.known = true;
    // No status existed while the table ran, so CmdId 0 took Y from the default position, 22. Now
    // the last status supplies -7.
    status(1, 0, -7);
    EXPECT_EQ(run(position(0)).variable("y"), -7) << "Y of the last status";
}

TEST_F(EmbroideryCommandTest, ClearingTheHoopStatusNeedsTheModuleHoop)
{
    EXPECT_EQ(run(element("CCmdEBYClearHoopStatus")).result(), "failed");
    IEbyHoop::setInstance(&mHoop);
    // Leaves a last status of hoop type 21, so the type 0 found below must come from the clearing.
    status(1, 5, 5);
    EXPECT_EQ(run(element("CCmdEBYClearHoopStatus")).result(), "successful");
    ASSERT_NE(CMsgEBYHoopStatus::getLastMessage().get(), nullptr);
    EXPECT_EQ(CMsgEBYHoopStatus::getLastMessage()->getHoopType(), 0);
}

TEST_F(EmbroideryCommandTest, ALoadWithoutADeviceManagerOrASlashFails)
{
    // This path has a device part but no device manager to resolve it; the next has no slash and
    // so no device part. Both must fail at once, since the command has no timeout to end it.
    EXPECT_EQ(run(element("CCmdEBYLoadDesign", text("Path", "EBY_PC_CARD/a.exp"))).result(), "failed");
    EXPECT_EQ(run(element("CCmdEBYLoadDesign", text("Path", "a.exp"))).result(), "failed");
}

} // namespace
