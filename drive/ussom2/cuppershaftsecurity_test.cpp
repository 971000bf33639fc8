/*
 * Drives a CUpperShaftSecurity on the fixture's thread with simulated input points and a simulated
 * clock, and checks its state names, its trigger and the active flag it publishes. The fixture
 * registers the points, start() boots the security, and input(), press() and claim() then move it
 * from state to state. State messages and output writes land in the shared mLog, which start() and
 * published() empty, so a check sees just what happened since the last one. The later tests cover
 * clock pulses, failing boot steps and stored times.
 */
#include "drive/testing/umstestsupport.h"
#include "drive/ussi/cmsgussset.h"
#include "drive/ussi/cmsgussstate.h"
#include "drive/ussom2/ctriggermonoflop.h"
#include "drive/ussom2/cuppershaftsecurity.h"
#include "frame/thm/cthreadmgr.h"
#include "persistence/testing/plaitestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace USS;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns a state message into an entry such as "120 Active 1": milliseconds, then the flag. The
// tests match only the end, as the time is not what they check.
class CStateLog : public USSI::CMsgUSSState::Receiver {
public:
    explicit CStateLog(UMS::test::CLog& log)
        : mLog(log)
    {
        setDirectCall(true);
    }
    void onMessage(const USSI::CMsgUSSState& m) override
    {
        mLog.add(std::to_string(oxf::test::now().count()) + " Active " + (m.mActive ? "1" : "0"));
    }

private:
    UMS::test::CLog& mLog;
};

class SecurityTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        addOutput(CTriggerMonoFlop::kFlipFlopClockPoint);
        addOutput(CTriggerMonoFlop::kMonoFlopClockPoint);
        // The points get addresses into mInputs, which stay valid because a std::map never moves
        // its elements when others are added.
        for (const char* name : { CUpperShaftSecurity::kKeyPoint, CUpperShaftSecurity::kFootControlPoint,
                 CUpperShaftSecurity::kMainMotorPoint })
            addPoint(name, &mInputs[name]);
        mInputs[CUpperShaftSecurity::kMainMotorPoint].value = 1;
    }
    void TearDown() override
    {
        // Both objects are made inside onThread, so they are freed there too, before the base
        // class tears down. The security goes first, while its receiver still exists.
        onThread([this] {
            mSecurity.reset();
            mStates.reset();
        });
        CDriveTest::TearDown();
    }
    // Leaves out readConfiguration, so the security runs with the times it has when nothing was
    // loaded. The log is emptied at the end to keep boot entries out of the tests.
    void start()
    {
        onThread([this] {
            mStates = std::make_unique<CStateLog>(mLog);
            mSecurity = std::make_unique<CUpperShaftSecurity>(thread());
            ASSERT_TRUE(mSecurity->resolveRelations());
            mSecurity->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
        });
        oxf::test::advance(20ms);
        EXPECT_TRUE(mToken.done);
        EXPECT_FALSE(mToken.failed);
        mLog.take();
    }
    // The input changes and the next poll sees it.
    void input(const char* name, std::int32_t value)
    {
        mInputs[name].value = value;
        oxf::test::advance(20ms);
    }
    void press()
    {
        input(CUpperShaftSecurity::kKeyPoint, 1);
        input(CUpperShaftSecurity::kKeyPoint, 0);
    }
    // Plays the side that takes over an activation: true moves activate to hold, false moves hold
    // to waitRetrigger.
    void claim(bool activate)
    {
        USSI::CMsgUSSSet::Sender sender;
        sender.send(activate);
        oxf::test::settle();
    }
    std::string state()
    {
        std::string name;
        onThread([&] { name = mSecurity->getStateName(); });
        return name;
    }
    // The published states so far; the clock writes are left out.
    std::vector<std::string> published()
    {
        std::vector<std::string> out;
        // Taking empties the log, clock writes included, so a test that needs those reads mLog
        // itself. A call whose result is ignored just clears what came before.
        for (const std::string& entry : mLog.take())
            if (entry.find("Active") != std::string::npos)
                out.push_back(entry);
        return out;
    }

    std::map<std::string, UMS::test::CInputPoint> mInputs;
    UMS::test::CTokenOwner mToken;
    std::unique_ptr<CStateLog> mStates;
    std::unique_ptr<CUpperShaftSecurity> mSecurity;
};

// The press is seen after 20 ms, but with the line at 0 the wait in waitCTL ends in inaktiv.
// Nothing is published because activate was never reached.
TEST_F(SecurityTest, APressWithoutTheMotorControlLineStopsTheTriggerAgain)
{
    mInputs[CUpperShaftSecurity::kMainMotorPoint].value = 0;
    start();
    input(CUpperShaftSecurity::kKeyPoint, 1);
    EXPECT_EQ(state(), "waitCTL");
    oxf::test::advance(80ms);
    EXPECT_EQ(state(), "inaktiv");
    EXPECT_FALSE(mSecurity->getTrigger()->isTriggering());
    EXPECT_THAT(published(), IsEmpty());
}

TEST_F(SecurityTest, AnUnclaimedActivationEndsAfterItsTimeAndEachPressRestartsIt)
{
    start();
    input(CUpperShaftSecurity::kKeyPoint, 1);
    oxf::test::advance(80ms);
    EXPECT_EQ(state(), "activate");
    EXPECT_TRUE(mSecurity->getTrigger()->isTriggering());
    const std::vector<std::string> on = published();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_THAT(on[0], ::testing::EndsWith("Active 1"));

    input(CUpperShaftSecurity::kKeyPoint, 0);
    // The second press comes 1620 ms after the first. The next state check is 3540 ms after the
    // first but 1920 ms after the second, so activate can still stand only if the second press
    // restarted the time; 200 ms later it has run out.
    oxf::test::advance(1500ms);
    input(CUpperShaftSecurity::kKeyPoint, 1);
    oxf::test::advance(1900ms);
    EXPECT_EQ(state(), "activate");
    oxf::test::advance(200ms);
    EXPECT_EQ(state(), "inaktiv");
    EXPECT_FALSE(mSecurity->getTrigger()->isTriggering());
    EXPECT_THAT(published(), ElementsAre(::testing::EndsWith("Active 0")));
}

TEST_F(SecurityTest, APressSoonAfterTheMotorStoppedActivatesAgainWithoutGoingOff)
{
    start();
    press();
    oxf::test::advance(80ms);
    claim(true);
    EXPECT_EQ(state(), "hold");
    claim(false);
    EXPECT_EQ(state(), "waitRetrigger");
    // A press within the retrigger wait leads straight back to activate. The list at the end
    // proves it: two activations, yet one Active 1 and one Active 0.
    press();
    EXPECT_EQ(state(), "activate");
    claim(true);
    claim(false);
    oxf::test::advance(500ms);
    EXPECT_EQ(state(), "inaktiv");
    EXPECT_THAT(published(), ElementsAre(::testing::EndsWith("Active 1"), ::testing::EndsWith("Active 0")));
}

TEST_F(SecurityTest, TheMotorControlLineDroppingWhileHeldEndsTheActivation)
{
    start();
    press();
    oxf::test::advance(80ms);
    claim(true);
    published();
    input(CUpperShaftSecurity::kMainMotorPoint, 0);
    EXPECT_EQ(state(), "inaktiv");
    EXPECT_THAT(published(), ElementsAre(::testing::EndsWith("Active 0")));
    EXPECT_FALSE(mSecurity->getTrigger()->isTriggering());
}

TEST_F(SecurityTest, AFatalErrorEndsTheSecurityForGood)
{
    start();
    onThread([this] { mSecurity->threadFailed(); });
    EXPECT_EQ(state(), "threadFailed");
    EXPECT_THAT(takeLines("USS"), ElementsAre("2 SW Failure - No Retrigger possible"));
    // No way leads out of threadFailed for this object: a press and a wait neither change the
    // state nor publish anything.
    press();
    oxf::test::advance(100ms);
    EXPECT_EQ(state(), "threadFailed");
    EXPECT_THAT(published(), IsEmpty());

    // Active: it goes off at once.
    onThread([this] { mSecurity.reset(); });
    start();
    press();
    oxf::test::advance(80ms);
    published();
    onThread([this] { mSecurity->threadFailed(); });
    EXPECT_THAT(published(), ElementsAre(::testing::EndsWith("Active 0")));
}

// The ms of each clock pulse (its closing low write) of one output.
std::vector<std::int64_t> pulses(const std::vector<std::string>& log, const std::string& output)
{
    // An entry reads time, output, value: "20 doScMonoflopClock 0" gives 20 for that output, while
    // its high writes and other outputs are passed over.
    std::vector<std::int64_t> out;
    for (const std::string& entry : log) {
        const auto blank = entry.find(' ');
        if (entry.substr(blank + 1) == output + " 0")
            out.push_back(std::stoll(entry.substr(0, blank)));
    }
    return out;
}

TEST_F(SecurityTest, TheTriggerStartsTheFlipFlopAndRetriggersTheMonoflop)
{
    start();
    std::vector<std::string> writes;
    std::int64_t t0 = 0;
    onThread([&] {
        // Read on the same thread right before the start, so that the first writes carry exactly
        // this time and can be counted by it.
        t0 = oxf::test::now().count();
        mSecurity->getTrigger()->startTrigger();
    });
    oxf::test::advance(70ms);
    onThread([&] { mSecurity->getTrigger()->stopTrigger(); });
    // At one pulse per 20 ms, a retrigger timer still running after the stop would show up in
    // these 100 ms.
    oxf::test::advance(100ms);
    writes = mLog.take();
    // A pulse is ten high writes and one low one.
    EXPECT_EQ(std::count(writes.begin(), writes.end(), std::to_string(t0) + " doScMonoflopClock 1"), 10);
    std::vector<std::int64_t> mono = pulses(writes, "doScMonoflopClock");
    std::vector<std::int64_t> flip = pulses(writes, "doScFlipflopClock");
    for (auto& t : mono)
        t -= t0;
    for (auto& t : flip)
        t -= t0;
    // The framework's 10 ms tick ends each 5 ms wait; the retrigger timer
    // keeps its period from where the message timers' tick puts it.
    EXPECT_THAT(flip, ElementsAre(10));
    ASSERT_GE(mono.size(), 4u);
    EXPECT_EQ(mono[0], 0);
    EXPECT_EQ(mono[1], 20);
    // Starts at 3 because the gap between mono[1] and mono[2] may differ from 20. The demand for
    // four pulses above makes sure that at least one gap is checked.
    for (std::size_t i = 3; i < mono.size(); ++i)
        EXPECT_EQ(mono[i] - mono[i - 1], 20);
    EXPECT_LE(mono.back(), 70) << "no retrigger after the stop";
}

TEST_F(SecurityTest, AMissingInputOrOutputFailsItsBootStepWithTheName)
{
    mPoints->unregisterIOPoint(CUpperShaftSecurity::kMainMotorPoint);
    // Starts out opposite to the expected result, so that false must come from the call. The
    // missing input shows up in readConfiguration, while a missing output already fails
    // resolveRelations.
    bool read = true;
    onThread([&] {
        mSecurity = std::make_unique<CUpperShaftSecurity>(thread());
        EXPECT_TRUE(mSecurity->resolveRelations());
        read = mSecurity->readConfiguration();
    });
    EXPECT_FALSE(read);
    EXPECT_THAT(takeLines("USS"), ElementsAre("2 Input not found: diScActivationMainMotor"));

    mPoints->unregisterIOPoint(CTriggerMonoFlop::kMonoFlopClockPoint);
    bool resolved = true;
    onThread([&] {
        mSecurity = std::make_unique<CUpperShaftSecurity>(thread());
        resolved = mSecurity->resolveRelations();
    });
    EXPECT_FALSE(resolved);
    EXPECT_THAT(takeLines("USS"), ElementsAre("2 Output not found: doScMonoflopClock"));
}

TEST_F(SecurityTest, StoredTimesOfZeroOrLessRunOutAtOnce)
{
    // The configuration as the data folder holds it, with one time changed.
    auto stored = [](const char* name, const char* value) {
        std::string text = "<USS_CUpperShaftSecurity ID=\"1\" VERSION=\"0\">\r\n"
                           "  <PollingRate>40 </PollingRate>\r\n"
                           "  <TimeOutUSS>2000 </TimeOutUSS>\r\n"
                           "  <TimeWaitCtlMs>80 </TimeWaitCtlMs>\r\n"
                           "  <WaitRetriggerMs>500 </WaitRetriggerMs>\r\n"
                           "  <TimeOutMonoFlopMs>20 </TimeOutMonoFlopMs>\r\n"
                           "</USS_CUpperShaftSecurity>\r\n";
        // With "TimeOutUSS" and "-5", the "2000" between the tag and the next blank becomes "-5".
        // The name has to be one of the tags above.
        const std::string open = std::string("<") + name + ">";
        const std::size_t from = text.find(open) + open.size();
        text.replace(from, text.find(' ', from) - from, value);
        return text;
    };
    struct CCase {
        const char* name;
        const char* value;
    };
    for (const CCase& c : { CCase { "TimeWaitCtlMs", "0" }, CCase { "TimeOutUSS", "0" }, CCase { "TimeOutUSS", "-5" },
             CCase { "WaitRetriggerMs", "0" } }) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        PLAI::test::CFakePersistence persistence;
        // Registered ahead of readConfiguration, which is to find the changed text stored under
        // the security's class name.
        THM::registerThreadOwner(&persistence);
        persistence.stored[CUpperShaftSecurity::kClassName] = stored(c.name, c.value);
        bool read = false;
        onThread([&] {
            // Freed before its successor is built; a plain assignment would keep both alive for a
            // moment.
            mSecurity.reset();
            mStates = std::make_unique<CStateLog>(mLog);
            mSecurity = std::make_unique<CUpperShaftSecurity>(thread());
            ASSERT_TRUE(mSecurity->resolveRelations());
            read = mSecurity->readConfiguration();
            mSecurity->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
        });
        ASSERT_TRUE(read);
        oxf::test::advance(20ms);
        mLog.take();
        input(CUpperShaftSecurity::kKeyPoint, 1);
        const std::string wait = c.name;
        if (wait == "TimeWaitCtlMs") {
            // The motor-control line is sampled at the next tick.
            oxf::test::advance(10ms);
            EXPECT_EQ(state(), "activate");
            EXPECT_THAT(published(), ElementsAre(::testing::EndsWith("Active 1")));
            continue;
        }
        oxf::test::advance(80ms);
        // This wait begins only when a claim is given up, so the case needs both claims;
        // TimeOutUSS runs out without one.
        if (wait == "WaitRetriggerMs") {
            claim(true);
            claim(false);
        }
        oxf::test::advance(10ms);
        EXPECT_EQ(state(), "inaktiv");
        EXPECT_FALSE(mSecurity->getTrigger()->isTriggering());
        EXPECT_THAT(published(), ElementsAre(::testing::EndsWith("Active 1"), ::testing::EndsWith("Active 0")));
        input(CUpperShaftSecurity::kKeyPoint, 0);
    }
}

} // namespace
