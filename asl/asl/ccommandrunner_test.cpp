#include "asl/asl/cgetversion.h"
#include "asl/testing/cfoottest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class FootRunner : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        ASL::CGetVersion::setVersionType('E');
        mVersion = std::make_unique<ASL::CGetVersion>(mReader.get(), mWriter.get(), &mVersions);
    }
    void waitTimeouts(int count)
    {
        for (int i = 0; i < count; ++i) {
            oxf::test::advance(110ms);
            oxf::test::settle();
        }
    }
    static std::string line(std::int32_t level, const char* text) { return std::to_string(level) + " " + text; }

    ASL::CGetVersion& version() { return *mVersion; }
    std::unique_ptr<ASL::CGetVersion> mVersion;
};

TEST_F(FootRunner, ThreeTimeoutsGiveOneTimeoutToTheClient)
{
    run(version());
    waitTimeouts(3);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "timeout" }));
    EXPECT_EQ(mFoot.takeRequests(), (std::vector<std::string> { "E", "E", "E" }));
    const auto info = line(TCSI::eTraceInfo, "VSR-Command execution:  Uart Timeout");
    const auto error = line(TCSI::eTraceError, "VSR-Command execution:  Uart Timeout");
    EXPECT_EQ(takeLines(), (std::vector<std::string> { info, info, error }));
    EXPECT_TRUE(mRunner->isIdle());
}

TEST_F(FootRunner, WrongAnswersAndTimeoutsAreCountedApart)
{
    mFoot.answerOnce("E", "X0000");
    mFoot.answerOnce("E", "");
    mFoot.answerOnce("E", "");
    mFoot.answerOnce("E", "E0033");
    run(version());
    waitTimeouts(2);
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done" }));
    EXPECT_EQ(mFoot.takeRequests().size(), 4U);
    EXPECT_EQ(mVersions.getApplicationVersion(), "0033");
}

TEST_F(FootRunner, ThreeWrongAnswersFailWithTheFirstCharacter)
{
    mFoot.answerAlways("E", "X0000");
    run(version());
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "failed" }));
    EXPECT_EQ(mFoot.takeRequests().size(), 3U);
    EXPECT_EQ(takeLines(),
        (std::vector<std::string> {
            line(TCSI::eTraceError, "VSR-Command execution command CGetVersion failed. First character:X") }));
}

TEST_F(FootRunner, CommandsAddedWhileOneRunsWaitTheirTurnAndACancelDropsThem)
{
    mFoot.answerOnce("E", "");
    run(version());
    run(version());
    run(version());
    EXPECT_EQ(mRunner->getWaitingCount(), 2);
    onThread([&] { mRunner->cancel(); });
    EXPECT_TRUE(mRunner->isIdle());
    EXPECT_EQ(mRunner->getWaitingCount(), 0);
    mFoot.takeRequests();
    // The next command starts at once; its reset-free read would take a
    // late answer of the first, so the foot stays quiet for it.
    mFoot.answerAlways("E", "E0033");
    waitTimeouts(1);
    mLog.take();
    run(version());
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done" }));
}

} // namespace
