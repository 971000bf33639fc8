#include "asl/asl/cgetchassisnumber.h"
#include "asl/asl/cgetproductiondate.h"
#include "asl/asl/cgetserialnumber.h"
#include "asl/asl/cgetserviceinfo.h"
#include "asl/asl/cgetversion.h"
#include "asl/testing/cfoottest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Requests = std::vector<std::string>;

class FootServiceInformation : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        onThread([this] {
            mStepRunner = std::make_unique<ASL::CCommandRunner>(thread());
            mVersion = std::make_unique<ASL::CGetVersion>(mReader.get(), mWriter.get(), &mVersions);
            mChassis = std::make_unique<ASL::CGetChassisNumber>(mReader.get(), mWriter.get(), &mVersions);
            mSerial = std::make_unique<ASL::CGetSerialNumber>(mReader.get(), mWriter.get(), &mVersions);
            mDate = std::make_unique<ASL::CGetProductionDate>(mReader.get(), mWriter.get(), &mVersions);
            mInfo = std::make_unique<ASL::CGetServiceInfo>(thread(), mReader.get(), mWriter.get(),
                ASL::CGetServiceInfo::SSteps {
                    mStepRunner.get(), mVersion.get(), mChassis.get(), mSerial.get(), mDate.get() });
            mStepRunner->startBehavior();
            mInfo->startBehavior();
        });
    }
    void destroyParts() override
    {
        mInfo.reset();
        mStepRunner.reset();
    }
    // Past every time-out and pause the sequence can take.
    void runOut()
    {
        for (int i = 0; i < 12; ++i) {
            oxf::test::advance(110ms);
            oxf::test::settle();
        }
    }

    std::unique_ptr<ASL::CCommandRunner> mStepRunner;
    std::unique_ptr<ASL::CGetVersion> mVersion;
    std::unique_ptr<ASL::CGetChassisNumber> mChassis;
    std::unique_ptr<ASL::CGetSerialNumber> mSerial;
    std::unique_ptr<ASL::CGetProductionDate> mDate;
    std::unique_ptr<ASL::CGetServiceInfo> mInfo;
};

TEST_F(FootServiceInformation, ReadsTheVersionsThenAfterAPauseTheNumbers)
{
    mFoot.answerAsApplication();
    run(*mInfo);
    EXPECT_EQ(mFoot.takeRequests(), (Requests { "B", "E", "H" }));
    oxf::test::advance(49ms);
    oxf::test::settle();
    EXPECT_TRUE(mFoot.takeRequests().empty()) << "the numbers wait 50 ms";
    oxf::test::advance(1ms);
    oxf::test::settle();
    EXPECT_EQ(mFoot.takeRequests(), (Requests { "C", "N", "D" }));
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "done" }));
    EXPECT_EQ(mVersions.getBootloaderVersion(), "0027");
    EXPECT_EQ(mVersions.getProductionDate(), "06122006");
    EXPECT_TRUE(mInfo->isIdle());
    EXPECT_TRUE(mRunner->isIdle());
}

TEST_F(FootServiceInformation, AQueryThatFailsForGoodEndsTheSequenceAndKeepsTheLaterValues)
{
    struct SCase {
        const char* silent;
        Requests requests;
    };
    const SCase cases[] = {
        { "B", { "B", "B", "B" } },
        { "C", { "B", "E", "H", "C", "C", "C" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.silent);
        mFoot.answerAsApplication();
        mFoot.answerAlways(c.silent, "");
        mVersions.setSerialNumber("old");
        run(*mInfo);
        runOut();
        EXPECT_EQ(mFoot.takeRequests(), c.requests);
        EXPECT_EQ(mLog.take(), (std::vector<std::string> { "failed" }));
        EXPECT_EQ(mVersions.getSerialNumber(), "old");
        const std::vector<std::string> lines = takeLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "2 VSR-Command execution command CGetServiceInfo failed."), 1);
        EXPECT_TRUE(mRunner->isIdle());
    }
}

TEST_F(FootServiceInformation, PrepareTerminateEndsTheMachine)
{
    onThread([this] { mInfo->prepareTerminate({}); });
    EXPECT_TRUE(mInfo->isTerminationPrepared());
}

} // namespace
