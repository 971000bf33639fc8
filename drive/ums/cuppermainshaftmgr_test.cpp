/*
 * Runs the main shaft manager on its own thread against simulated inputs and outputs. The fixture
 * registers the points, creates the manager and a runner for its thread, and posts work there
 * instead of calling the components from the test. boot() takes the manager through its phases in
 * order and loads the windows from XML on the way. Messages from the manager's side are turned
 * into log lines, which the tests compare together with the controller's state names.
 */
#include "drive/ums/cuppermainshaftmgr.h"

#include "drive/testing/umstestsupport.h"
#include "drive/ums/cdrive.h"
#include "drive/ums/cpositioncontroller.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "drive/ussi/cmsgussstate.h"
#include "io/iopi/ianaloginput.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace UMS;
using ::testing::Contains;
using ::testing::ElementsAre;

// With 144 steps to the revolution, the first window takes 72 steps, half a turn, while the second
// runs from 0 to 143 and so covers the whole turn and has no edges.
const std::string kWindows = R"(<UMS_WindowEncoderManager ID="1 "  VERSION="0 ">
  <EncoderSize>144 </EncoderSize>
  <Windows SIZE="2 ">
      <Key>"MMP_SpeedMeasuring"</Key>
      <Value TYPE="UMS_Window2Encoder"><Start>0 </Start><Stop>71 </Stop></Value>
      <Key>"UMS_ExceptionStop"</Key>
      <Value TYPE="UMS_Window2Encoder"><Start>0 </Start><Stop>143 </Stop></Value>
  </Windows>
</UMS_WindowEncoderManager>
)";

// Supplies a constant current of 2000 within the range 0 to 3300, and its reads always succeed, so
// the current never varies during a test.
class CCurrent : public IOPI::IAnalogInput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 3300; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& v, std::uint16_t) override
    {
        v = 2000;
        return true;
    }
};

class CAnswers : public UMSI::CMsgUMSResult::Receiver,
                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    explicit CAnswers(UMS::test::CLog& log)
        : mLog(log)
    {
        UMSI::CMsgUMSResult::Receiver::setDirectCall(true);
        listenToParameter(PARI::ZEL_CURRENT_SPEED, true);
    }
    void onMessage(const UMSI::CMsgUMSResult& m) override
    {
        mLog.add("result " + std::to_string(m.mState) + " " + std::to_string(m.mReason));
    }
    void onMessage(const PARI::CMsgPARParameterChanged& m) override
    {
        // Changes of other parameters, and messages without a parameter, leave no line in the log.
        if (m.getParameter() && m.getParameter()->getId() == PARI::ZEL_CURRENT_SPEED)
            mLog.add("speed " + std::to_string(m.getParameter()->getValue(2)->getInt()));
    }

private:
    UMS::test::CLog& mLog;
};

class MainShaftManagerTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addOutput("aoMainMotor", 1200);
        for (const char* name : { "doMainMotorBrake", "doMainMotorDirection", "doMainMotorSpeedLow",
                 "doLowSpeedHighCurrent", "doMainMotorHighCurrent" })
            addOutput(name);
        addPoint("diSpeed2", &mSpeed);
        addPoint("diUmsAbDirection", &mDirection);
        addPoint("IO_MachinePosition", &mPosition);
        addPoint("aiMainMotorCurrent", &mCurrent);
        mManager = std::make_unique<CUpperMainShaftMGR>();
        // The manager is registered as a thread owner before its thread is requested for the
        // runner.
        THM::registerThreadOwner(mManager.get());
        mOn = std::make_unique<oxf::test::Runner>(mManager->getThread());
        onManager([this] { mAnswers = std::make_unique<CAnswers>(mLog); });
    }
    void TearDown() override
    {
        // The components and the receiver are taken down on the manager's thread while the runner
        // still exists. The manager itself goes afterwards, and its destructor then finds nothing
        // left to terminate.
        onManager([this] {
            mManager->doTerminate();
            mAnswers.reset();
        });
        mOn.reset();
        mManager.reset();
        CDriveTest::TearDown();
    }
    void onManager(std::function<void()> work)
    {
        mOn->post(std::move(work));
        // Settling after the post lets the test look at the effects of the work on its next line.
        oxf::test::settle();
    }
    void boot()
    {
        onManager([this] {
            mManager->doCreateSubSystem();
            EXPECT_TRUE(mManager->doResolveRelations());
            // Without persistence the records keep their defaults.
            EXPECT_FALSE(mManager->doReadConfiguration());
            // The windows can be loaded only once the manager has been created, and they have to
            // be in place before initialisation. They are loaded after the configuration read,
            // which is expected to fail here.
            ASSERT_EQ(UMS::test::fromXml(kWindows, *mManager->getWindowEncoderManager()), SERI::IStreamer::eGood);
            mManager->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
        });
        oxf::test::advance(100ms);
    }

    UMS::test::CInputPoint mSpeed;
    UMS::test::CInputPoint mDirection;
    UMS::test::CPositionPoint mPosition;
    CCurrent mCurrent;
    UMS::test::CTokenOwner mToken;
    std::unique_ptr<CUpperMainShaftMGR> mManager;
    std::unique_ptr<oxf::test::Runner> mOn;
    std::unique_ptr<CAnswers> mAnswers;
};

TEST_F(MainShaftManagerTest, TheOwnerIsUMSAndTheFatalHookNeedsItsComponents)
{
    EXPECT_EQ(mManager->getName(), "UMS");
    EXPECT_EQ(mManager->getOwnerId(), 13);
    EXPECT_FALSE(mManager->wantsWinThread());
    // No component exists yet, so this exercises the early return of the fatal error hook; the
    // controller must still be null afterwards.
    onManager([this] { mManager->onSystemFatalError(); });
    EXPECT_EQ(mManager->getPositionController(), nullptr);
}

TEST_F(MainShaftManagerTest, ANullRegistrationIsAFaultOfTheManagersOwnSource)
{
    CUpperMainShaftMGR::registerInstance(nullptr);
    // The assertion carries the manager's own source name, which shows that the null was caught on
    // its behalf and not in a caller.
    EXPECT_THAT(takeAssertions(), ElementsAre("cuppermainshaftmgr"));
    EXPECT_EQ(CUpperMainShaftMGR::getInstance(), nullptr);
}

TEST_F(MainShaftManagerTest, TheBootWiresAndStartsTheComponentsAndTheSpeedIsZero)
{
    boot();
    EXPECT_TRUE(mToken.done);
    EXPECT_FALSE(mToken.failed);
    EXPECT_THAT(mLog.take(), Contains("speed 0"));
    EXPECT_STREQ(mManager->getPositionController()->getStateName(), "waitForCommand");
    // The drive must point back to the same controller that the manager owns, which proves the
    // wiring in both directions.
    EXPECT_EQ(mManager->getDrive()->getPositionController(), mManager->getPositionController());
}

TEST_F(MainShaftManagerTest, TheFatalErrorStopsAMove)
{
    boot();
    USSI::CMsgUSSState::Sender security;
    // The security has to be active before the move, because a claim on it is refused while its
    // last reported state is off.
    security.send(true);
    oxf::test::settle();
    mDirection.value = 1;
    mSpeed.value = 100;
    UMSI::CMsgUMSMoveToWindow::Sender moves;
    moves.send(std::string(), false, 1, 0u, 300u);
    oxf::test::advance(100ms);
    // Seeing the move under way first makes the later return to waitForCommand attributable to the
    // fatal error.
    EXPECT_STREQ(mManager->getPositionController()->getStateName(), "waitForWindowReached");
    // Emptying the log here ensures that the result found below was sent after the fatal error.
    mLog.take();
    onManager([this] { mManager->onSystemFatalError(); });
    EXPECT_STREQ(mManager->getPositionController()->getStateName(), "waitForCommand");
    EXPECT_THAT(mLog.take(), Contains("result -1 6"));
    // The last reported security state is read through a static call, so it is switched off again
    // to keep it from carrying over into another test.
    security.send(false);
}

} // namespace
