/*
 * Runs the foot initialisation and the foot parameter handler against a scripted foot and checks
 * what each sends, reports and publishes. FootInitialisation wires the real steps to one step
 * runner. Its tests first script the answers, then run the initialisation and compare the logged
 * callbacks and the requests in order. FootParameters instead sends parameter, system mode and
 * test command messages to the handler and reads the outcome from a recording manager and a
 * parameter listener. Parts are built, started and stopped through onThread, and sent messages
 * need a settle before their effect is checked.
 */
#include "asl/asl/caslparameterhandler.h"
#include "asl/asl/cgetmode.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/cgetversion.h"
#include "asl/asl/cinitvsrfoot.h"
#include "asl/asl/cstartapplication.h"
#include "asl/asl/ifootmodeclient.h"
#include "asl/asl/ivsrupdatecheck.h"
#include "asl/testing/cfoottest.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using PARI::test::CSeen;

// Says no by default, so a test that does not set necessary gets past the update question; force
// alone is enough for a yes.
class CUpdateCheck : public ASL::IVsrUpdateCheck {
public:
    bool isUpdateNecessary(bool force) override { return necessary || force; }
    bool necessary = false;
};

class FootInitialisation : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        onThread([this] {
            mStepRunner = std::make_unique<ASL::CCommandRunner>(thread());
            mVersion = std::make_unique<ASL::CGetVersion>(mReader.get(), mWriter.get(), &mVersions);
            mMode = std::make_unique<ASL::CGetMode>(mReader.get(), mWriter.get());
            mX = std::make_unique<ASL::CGetResolutionX>(mReader.get(), mWriter.get(), &mVersions);
            mY = std::make_unique<ASL::CGetResolutionY>(mReader.get(), mWriter.get(), &mVersions);
            mStart = std::make_unique<ASL::CStartApplication>(mReader.get(), mWriter.get());
            // The steps are passed as raw pointers and stay owned by the fixture, so they are
            // built first. SSteps is filled by position, and both resolution members have the same
            // pointer type, so swapping X and Y would still compile.
            mInit = std::make_unique<ASL::CInitVsrFoot>(thread(), mReader.get(), mWriter.get(),
                ASL::CInitVsrFoot::SSteps {
                    mStepRunner.get(), mVersion.get(), mMode.get(), mX.get(), mY.get(), mStart.get() });
            mInit->setVersions(&mVersions);
            mInit->setUpdateCheck(&mUpdate);
            mStepRunner->startBehavior();
            mInit->startBehavior();
            mListener = std::make_unique<PARI::test::CListener>();
            // The loop relies on the ids being consecutive. The silent foot test expects changes
            // of 441 to 448 from this range.
            for (std::int32_t id = PARI::VSR_SERIALNUMBER; id <= PARI::VSR_HARDWAREREVISION; ++id)
                mListener->listenToParameter(id, true);
        });
        mX->setRetryMax(3);
        mY->setRetryMax(3);
    }
    // The initialisation goes before the step runner because it holds a raw pointer to it.
    void destroyParts() override
    {
        mListener.reset();
        mInit.reset();
        mStepRunner.reset();
    }
    void runInit() { run(*mInit); }

    CUpdateCheck mUpdate;
    std::unique_ptr<ASL::CCommandRunner> mStepRunner;
    std::unique_ptr<ASL::CGetVersion> mVersion;
    std::unique_ptr<ASL::CGetMode> mMode;
    std::unique_ptr<ASL::CGetResolutionX> mX;
    std::unique_ptr<ASL::CGetResolutionY> mY;
    std::unique_ptr<ASL::CStartApplication> mStart;
    std::unique_ptr<ASL::CInitVsrFoot> mInit;
    std::unique_ptr<PARI::test::CListener> mListener;
};

// Writes repeated requests out into the flat list that takeRequests is compared with: { "H", 1 },
// { "K", 2 } becomes H, K, K. The order of the pairs is kept.
std::vector<std::string> sequence(std::initializer_list<std::pair<const char*, int>> parts)
{
    std::vector<std::string> out;
    for (const auto& [request, count] : parts)
        for (int i = 0; i < count; ++i)
            out.push_back(request);
    return out;
}

// The mode answer already names the application, so no Z is sent and the resolutions follow at
// once: four single requests, then four K and four Y, twelve in all.
TEST_F(FootInitialisation, AFootInItsApplicationIsIdentifiedAndItsResolutionsRead)
{
    mFoot.answerAsApplication();
    runInit();
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "applicationStarted" }));
    EXPECT_EQ(
        mFoot.takeRequests(), sequence({ { "E", 1 }, { "B", 1 }, { "H", 1 }, { "J", 1 }, { "K", 4 }, { "Y", 4 } }));
    EXPECT_EQ(mVersions.getApplicationVersion(), "0033");
    EXPECT_EQ(mVersions.getHardwareRevision(), "0030");
    EXPECT_FLOAT_EQ(mVersions.getResolutionY(), 0.9F);
    EXPECT_TRUE(mInit->isIdle());
    EXPECT_TRUE(mRunner->isIdle());
}

TEST_F(FootInitialisation, AFootInItsBootloaderIsStartedIntoItsApplication)
{
    mFoot.answerAsApplication();
    // Only the first J is answered with p. That answer brings a second E, the Z and another J, and
    // K and Y are asked only after this second J gets the application's answer.
    mFoot.answerOnce("J", "p");
    mFoot.answerAlways("Z", "\x06");
    runInit();
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "applicationStarted" }));
    EXPECT_EQ(mFoot.takeRequests(),
        sequence({ { "E", 1 }, { "B", 1 }, { "H", 1 }, { "J", 1 }, { "E", 1 }, { "Z", 1 }, { "J", 1 }, { "K", 4 },
            { "Y", 4 } }));
}

// The update question comes after E, B and H and before J, so neither the mode nor a resolution is
// requested. The run ends with downloadIsNecessary alone, without applicationStarted or failed.
TEST_F(FootInitialisation, AFootThatNeedsAnUpdateStopsAfterItsHardwareRevision)
{
    mFoot.answerAsApplication();
    mUpdate.necessary = true;
    runInit();
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "downloadIsNecessary" }));
    EXPECT_EQ(mFoot.takeRequests(), sequence({ { "E", 1 }, { "B", 1 }, { "H", 1 } }));
}

TEST_F(FootInitialisation, ASilentFootClearsTheIdentityAndFails)
{
    // Gives the identity a value to lose. The take below drops the change this causes, so the
    // later list holds only what the run itself published.
    mVersions.setApplicationVersion("0033");
    oxf::test::settle();
    mListener->take();
    runInit();
    // Time moves in three steps of 110 ms, 330 ms in all. The settle after each step lets the
    // reaction to a timeout finish before time goes on.
    for (int i = 0; i < 3; ++i) {
        oxf::test::advance(110ms);
        oxf::test::settle();
    }
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "failed" }));
    EXPECT_EQ(mListener->take(),
        (std::vector<CSeen> { { 441, "\"\"" }, { 442, "\"\"" }, { 443, "\"\"" }, { 444, "\"\"" }, { 445, "\"\"" },
            { 446, "0.000000e+00 " }, { 447, "0.000000e+00 " }, { 448, "\"\"" } }));
    // The run failed before any resolution was requested, so the resolution mark must stay unset
    // although the callback was failed.
    EXPECT_FALSE(mInit->isResolutionFailed());
}

// The callback is the same failed as for a silent foot; isResolutionFailed is what tells the two
// cases apart. Here the earlier steps are answered normally and only K gets an unusable answer.
TEST_F(FootInitialisation, AFailedResolutionIsMarked)
{
    mFoot.answerAsApplication();
    mFoot.answerAlways("K", "X0000");
    runInit();
    EXPECT_EQ(mLog.take(), (std::vector<std::string> { "failed" }));
    EXPECT_TRUE(mInit->isResolutionFailed());
}

// Both client interfaces write into one list, so a test can check the order of calls across them.
class CManagerLog : public ASL::IFootModeClient, public ASL::IShotModeClient {
public:
    void sendRange() override { lines.push_back("range"); }
    void requestSensorTestStart() override { lines.push_back("test"); }
    void setShotMode(bool on) override { lines.push_back(std::string("shot ") + (on ? "on" : "off")); }
    std::vector<std::string> lines;
};

class FootParameters : public ASL::test::CFootTest {
protected:
    void SetUp() override
    {
        CFootTest::SetUp();
        onThread([this] {
            mHandler = std::make_unique<ASL::CASLParameterHandler>();
            // The same object serves as both clients. It is a member of the fixture and outlives
            // the handler, which destroyParts removes. The handler is not started here; tests that
            // need it active call start themselves.
            mHandler->connect(&mManager, &mManager, nullptr);
            mListener = std::make_unique<PARI::test::CListener>();
            mListener->listenToParameter(PARI::VSR_MODE, true);
            mListener->listenToParameter(PARI::VSR_SHOTMODE_IS_ENABLED, true);
        });
    }
    void destroyParts() override
    {
        mListener.reset();
        mHandler.reset();
    }
    CManagerLog mManager;
    std::unique_ptr<ASL::CASLParameterHandler> mHandler;
    std::unique_ptr<PARI::test::CListener> mListener;
};

// Mode 3 turns the shot mode on and mode 1 turns it off. Parameter 102 changes before 938, so
// whoever reacts to the new foot mode finds the matching shot mode already published. The manager
// sees the same order: shot mode, then range.
TEST_F(FootParameters, TheFootModePublishesTheShotModeFirst)
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    change.sendInt(PARI::VSR_MODE, 3);
    oxf::test::settle();
    EXPECT_EQ(mListener->take(), (std::vector<CSeen> { { 102, "1 " }, { 938, "3 " } }));
    change.sendInt(PARI::VSR_MODE, 1);
    oxf::test::settle();
    EXPECT_EQ(mListener->take(), (std::vector<CSeen> { { 102, "0 " }, { 938, "1 " } }));
    EXPECT_EQ(mHandler->getMode(), 1);
    EXPECT_EQ(mManager.lines, (std::vector<std::string> { "shot on", "range", "shot off", "range" }));
    // Requests from outside with a text where a number or a flag belongs
    // change nothing.
    for (const PARI::PARAM_ID id : { PARI::VSR_MODE, PARI::VSR_INSERT_SECURING_STITCHES })
        change.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(std::string("3")))));
    oxf::test::settle();
    EXPECT_EQ(mListener->take(), (std::vector<CSeen> {}));
    // Had the text "3" been converted to a number, the mode would be 3 here. It stays 1, and the
    // refusal raises no assertion either.
    EXPECT_EQ(mHandler->getMode(), 1);
    EXPECT_TRUE(takeAssertions().empty());
}

// One command is sent before start, one between start and stop, and one after stop; only the
// middle one leaves a line.
TEST_F(FootParameters, TestCommandsReachTheManagerOnlyWhileStarted)
{
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender().send(2, 50);
    oxf::test::settle();
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender test;
    test.send(0);
    oxf::test::settle();
    EXPECT_TRUE(mManager.lines.empty());
    onThread([&] { mHandler->start({}); });
    test.send(1);
    oxf::test::settle();
    onThread([&] { mHandler->stop({}); });
    test.send(2);
    oxf::test::settle();
    EXPECT_EQ(mManager.lines, (std::vector<std::string> { "test" }));
    EXPECT_FALSE(mHandler->isActive());
    // The last system mode is static and survives the fixture, so it is reset for the tests that
    // follow.
    MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
}

TEST_F(FootParameters, OnlyStartAndStepOfTheSensorStepStartTheSensorTest)
{
    onThread([&] { mHandler->start({}); });
    // Sub mode and command must both fit: 50 with 0 or 1 starts the test. The row 50 with 2 shows
    // that the command counts, the rows with 78, 1 and 58 that the sub mode does.
    const struct {
        std::int32_t subMode;
        std::int32_t command;
        bool starts;
    } cases[] = { { 50, 0, true }, { 50, 1, true }, { 50, 2, false }, { 78, 0, false }, { 78, 2, false },
        { 1, 0, false }, { 58, 1, false } };
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender test;
    for (const auto& c : cases) {
        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender().send(2, c.subMode);
        oxf::test::settle();
        // Cleared after the mode change has settled, so that the lines compared below come from
        // this row's command alone.
        mManager.lines.clear();
        test.send(c.command);
        oxf::test::settle();
        EXPECT_EQ(mManager.lines, c.starts ? std::vector<std::string> { "test" } : std::vector<std::string> {})
            << c.subMode << " " << c.command;
    }
    onThread([&] { mHandler->stop({}); });
    MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
}

} // namespace
