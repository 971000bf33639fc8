/*
 * Tests key and LED state messages: who receives them, which state is kept, how the pool limits
 * sending, and how script commands wait on or copy these states. A test sends a message or starts
 * a script, lets the system settle, then reads the log or the script's result. Receivers are built
 * and destroyed on the fixture's thread. The last test also hooks a channel's lock, to place a
 * state change in the narrow moment in which a check begins to wait.
 */
#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"
#include "machine/kici/cmsgkicactivateled.h"
#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/kici/kiciregistration.h"
#include "machine/testing/cmachinefixture.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "platform/os/Thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KICI;
using CMDITest::CScriptText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs a message as one line, such as "a 7 down", so that one comparison covers receiver, key,
// state and order.
class CKeyLog : public CMsgKICKeyStateChanged::Receiver {
public:
    CKeyLog(MachineTest::CLog& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void onMessage(const CMsgKICKeyStateChanged& m) override
    {
        mLog.add(mName + " " + std::to_string(m.mKeyCode) + (m.mKeyPressed ? " down" : " up"));
    }

private:
    MachineTest::CLog& mLog;
    std::string mName;
};

// Watches the scopes a thread other than the test's holds on one channel's
// lock. Once armed, the first time such a thread takes the lock anew after
// it had let go of it entirely, a change is published from a thread of its
// own before the lock is taken: the moment a change could slip between a
// check's reading of the state and its wait for the next change.
class CGapPublisher {
public:
    // The hook is a plain function, so what it needs is static and one publisher can be active at
    // a time. It is installed last, when the lock, the function to call and the test's thread id
    // are in place.
    CGapPublisher(BTI::CMutex& lock, std::function<void()> publish)
    {
        sLock = &lock;
        sPublish = std::move(publish);
        sTestThread = platform::os::currentThreadId();
        sFired = false;
        ++sGeneration;
        sArmed = true;
        install(&CGapPublisher::hook);
    }
    ~CGapPublisher()
    {
        // The hook goes first, as it would otherwise still call the function cleared below.
        install(nullptr);
        sArmed = false;
        sPublish = nullptr;
    }
    static bool fired() { return sFired; }

private:
    using S = OSSWin32::COSServiceMGR;
    // The PC services' functions with the given lock hook.
    class CServices : public OSSI::IOSServiceMGR {
    public:
        explicit CServices(OSSI::LockHookFn hook)
            : IOSServiceMGR(&S::readHighResCounter, &S::getCounterDifferenceUs, &S::getTimeDifference,
                &S::getTimeSinceStart, &S::pushIndex, &S::popIndex, &S::atomicIncrement, &S::atomicDecrement,
                &S::incrementCount16, &S::decrementCount16, &S::spareHook, &S::spareHook, hook)
        {
        }
        const char* getName() const override { return "gap"; }
        void getHeapUsageOfSystem(std::uint32_t&, std::uint32_t&) override {}
        std::string getOSVersionText() override { return {}; }
        std::uint32_t spareQuery1(std::uint32_t) override { return 0; }
        std::uint32_t spareQuery2(std::uint32_t) override { return 0; }
        void setThreadName(std::uint32_t, const char*) override {}
    };
    // The services object is gone on return, so installing the hook rests on its construction
    // alone.
    static void install(OSSI::LockHookFn hook) { CServices services(hook); }

    // Counts, per thread, the nested scopes on the watched lock. Two acquires and two releases
    // bring depth from 0 to 2 and back to 0, which sets letGo; the next acquire by that thread
    // then publishes. A first acquire does not, and neither does a nested one, because depth is
    // above 0.
    static bool hook(BTI::CScopedLock& lock, bool acquire)
    {
        thread_local int depth = 0;
        thread_local bool letGo = false;
        thread_local int generation = 0;
        thread_local bool publisher = false;
        // Leaves out the test's thread, whose own use of the lock is no gap, and the publishing
        // thread, whose scopes would otherwise be counted too.
        if (&lock.getMutex() != sLock || publisher || platform::os::currentThreadId() == sTestThread)
            return false;
        // Thread-local values outlive a publisher, so a new generation makes the thread forget
        // that it let go of an earlier publisher's lock.
        if (generation != sGeneration) {
            generation = sGeneration;
            letGo = false;
        }
        if (!acquire) {
            if (--depth == 0)
                letGo = true;
            return false;
        }
        // The exchange stands last so that only a thread that has reached its gap disarms the
        // hook, and it lets a single thread through. The join holds this thread back until the
        // publishing thread has ended.
        if (depth == 0 && letGo && sArmed.exchange(false)) {
            platform::os::Thread thread;
            if (thread.start([] {
                    publisher = true;
                    sPublish();
                }))
                thread.join();
            sFired = true;
        }
        ++depth;
        return false;
    }

    static inline BTI::CMutex* sLock = nullptr;
    static inline std::function<void()> sPublish;
    static inline std::atomic<std::uint32_t> sTestThread { 0 };
    static inline std::atomic<bool> sArmed { false };
    static inline std::atomic<bool> sFired { false };
    static inline std::atomic<int> sGeneration { 0 };
};

class KeyInputTest : public MachineTest::CMachineFixture, public CScriptText {
protected:
    // The message classes keep key and LED states beyond a test, so both are reset here; otherwise
    // a "never reported" case would depend on which tests ran before.
    void SetUp() override
    {
        CMachineFixture::SetUp();
        CMsgKICKeyStateChanged::resetKeyStates();
        CMsgKICActivateLED::resetLEDStates();
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        KICI::registerCommands();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("KICS");
    }
    void TearDown() override
    {
        mSessions.reset();
        // The receivers are destroyed on the thread that built them, while the base fixture is
        // still up.
        onThread([this] { mReceivers.clear(); });
        CMachineFixture::TearDown();
    }
    // The fixture owns the receiver. The pointer stays valid while the vector grows, since only
    // the unique_ptr moves, and ends with TearDown or a test's own pop_back.
    CKeyLog* receiver(const std::string& name)
    {
        onThread([&] { mReceivers.push_back(std::make_unique<CKeyLog>(mLog, name)); });
        return mReceivers.back().get();
    }
    void key(std::int32_t code, bool pressed)
    {
        mKeys.send(code, pressed);
        oxf::test::settle();
    }
    void led(std::int32_t id, bool on)
    {
        mLeds.send(id, on);
        oxf::test::settle();
    }
    CMDITest::CScriptRun& start(const std::string& command)
    {
        CMDITest::CScriptRun& run = mSessions->start(script({ command }));
        oxf::test::settle();
        return run;
    }

    CMsgKICKeyStateChanged::Sender mKeys;
    CMsgKICActivateLED::Sender mLeds;
    std::vector<std::unique_ptr<CKeyLog>> mReceivers;
    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
};

// Key 9 has no subscriber, so it leaves no line in the log, yet its state is recorded. Key 10 was
// never reported and reads as up.
TEST_F(KeyInputTest, KeyStatesReachOnlyTheKeysSubscribers)
{
    CKeyLog* a = receiver("a");
    CKeyLog* b = receiver("b");
    CMsgKICKeyStateChanged::subscribe(a, 7, true, false);
    CMsgKICKeyStateChanged::subscribe(b, 8, true, false);
    key(7, true);
    key(8, true);
    key(9, true);
    EXPECT_THAT(mLog.take(), ElementsAre("a 7 down", "b 8 down"));
    EXPECT_TRUE(CMsgKICKeyStateChanged::isKeyPressed(9));
    EXPECT_FALSE(CMsgKICKeyStateChanged::isKeyPressed(10));
}

// The current state goes to the new subscriber alone: early is on the same list but gets no second
// line. The take after the key press removes early's first line, so that it cannot blur the
// comparison.
TEST_F(KeyInputTest, ALateSubscriberLearnsOfAKeyHeldDown)
{
    CKeyLog* early = receiver("early");
    CMsgKICKeyStateChanged::subscribe(early, 28, true, false);
    key(28, true);
    mLog.take();
    CKeyLog* late = receiver("late");
    CMsgKICKeyStateChanged::subscribe(late, 28, true, true);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("late 28 down"));
    // Without the current state, or for a key that is up, nothing.
    CKeyLog* quiet = receiver("quiet");
    CMsgKICKeyStateChanged::subscribe(quiet, 28, true, false);
    CMsgKICKeyStateChanged::subscribe(quiet, 29, true, true);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), IsEmpty());
}

// Unsubscribing a leaves b on the list. The pop_back destroys b, the receiver made last, whose
// destructor takes it off and so removes the emptied list. Subscribing a again has to build a new
// one.
TEST_F(KeyInputTest, TheLastReceiverOfAKeyTakesItsListAlong)
{
    CKeyLog* a = receiver("a");
    CKeyLog* b = receiver("b");
    CMsgKICKeyStateChanged::subscribe(a, 3, true, false);
    CMsgKICKeyStateChanged::subscribe(b, 3, true, false);
    CMsgKICKeyStateChanged::subscribe(a, 3, false, false);
    EXPECT_TRUE(CMsgKICKeyStateChanged::hasSubscribers(3));
    onThread([this] { mReceivers.pop_back(); });
    EXPECT_FALSE(CMsgKICKeyStateChanged::hasSubscribers(3));
    CMsgKICKeyStateChanged::subscribe(a, 3, true, false);
    key(3, true);
    EXPECT_THAT(mLog.take(), ElementsAre("a 3 down"));
}

// The loop holds blocks until three are free, the least with which a send still goes out. One more
// held block brings the count below three: the send returns 0 and the key keeps its last state,
// up.
TEST_F(KeyInputTest, ASendLeavesThreeBlocksOfThePool)
{
    key(5, true);
    std::vector<CMsgKICKeyStateChanged*> held;
    while (CMsgKICKeyStateChanged::getPool()->getFreeCount() > 3)
        held.push_back(CMsgKICKeyStateChanged::create(true, 0, false));
    EXPECT_NE(mKeys.send(5, false), 0u);
    oxf::test::settle();
    EXPECT_FALSE(CMsgKICKeyStateChanged::isKeyPressed(5));
    held.push_back(CMsgKICKeyStateChanged::create(true, 0, false));
    EXPECT_EQ(mKeys.send(5, true), 0u);
    oxf::test::settle();
    EXPECT_FALSE(CMsgKICKeyStateChanged::isKeyPressed(5));
    for (CMsgKICKeyStateChanged* m : held)
        m->destroy();
}

// The variable starts as true to show that an LED never reported does not write to it. It is still
// true before the second query, so the false read there must come from the kept state.
TEST_F(KeyInputTest, TheLastStateOfAnLEDIsKept)
{
    bool state = true;
    CMsgKICActivateLED::getLEDState(4, state);
    EXPECT_TRUE(state); // never reported: left alone
    led(4, true);
    led(4, false);
    CMsgKICActivateLED::getLEDState(4, state);
    EXPECT_FALSE(state);
}

// A key never reported counts as up, so asking for up succeeds at once, and asking for down with
// timeout 0 fails at once. Timeout 100 fails when that time has passed, while -1 waits without
// limit. Key 13 and an "up" of key 12 do not end that wait. Finished checks must also have left
// the key's list.
TEST_F(KeyInputTest, KeyChecksDecideAtOnceOrWait)
{
    auto check = [](const char* timeout, const char* pressed) {
        return element("CCmdKICCheckKeyState",
            value("TimeoutMs", timeout) + value("KeyCode", "12") + value("KeyPressed", pressed));
    };
    EXPECT_EQ(start(check("0", "0")).result(), "successful");
    EXPECT_EQ(start(check("0", "1")).result(), "failed");
    CMDITest::CScriptRun& limited = start(check("100", "1"));
    CMDITest::CScriptRun& unlimited = start(check("-1", "1"));
    advance(100);
    EXPECT_EQ(limited.result(), "failed");
    key(13, true);
    key(12, false);
    EXPECT_EQ(unlimited.result(), "");
    key(12, true);
    EXPECT_EQ(unlimited.result(), "successful");
    EXPECT_FALSE(CMsgKICKeyStateChanged::hasSubscribers(12));
}

// For a given LED, never reported counts as off. With LEDID -1 the report of whichever LED ends
// the wait, whatever its state: led(8, false) completes anyLed although it asks for 1. The report
// for LED 6 does not help the check on LED 7, which runs into its timeout.
TEST_F(KeyInputTest, LEDChecksDecideAtOnceOrWait)
{
    auto check = [](const char* timeout, const char* id, const char* on) {
        return element(
            "CCmdKICCheckLEDState", value("TimeoutMs", timeout) + value("LEDID", id) + value("Activated", on));
    };
    EXPECT_EQ(start(check("0", "-1", "0")).result(), "failed");
    EXPECT_EQ(start(check("0", "6", "0")).result(), "successful");
    EXPECT_EQ(start(check("0", "6", "1")).result(), "failed");
    CMDITest::CScriptRun& anyLed = start(check("-1", "-1", "1"));
    CMDITest::CScriptRun& sixOn = start(check("500", "6", "1"));
    CMDITest::CScriptRun& sevenOn = start(check("500", "7", "1"));
    led(8, false);
    EXPECT_EQ(anyLed.result(), "successful");
    led(6, true);
    EXPECT_EQ(sixOn.result(), "successful");
    advance(500);
    EXPECT_EQ(sevenOn.result(), "failed");
}

// An LED never reported gives 0 and the command still succeeds. With UpdatePermanently 0 the
// variable keeps the value of its one reading, so once stays 1 when the LED goes off.
TEST_F(KeyInputTest, AnLEDStateGoesIntoAVariable)
{
    auto toVariable = [](const char* id, const char* name, const char* permanent) {
        return element("CCmdKICLEDStateToVariable",
            value("LEDID", id) + text("Variable", name) + value("UpdatePermanently", permanent));
    };
    CMDITest::CScriptRun& never = start(toVariable("3", "never", "0"));
    EXPECT_EQ(never.result(), "successful");
    EXPECT_EQ(never.variable("never"), 0.0);
    led(3, true);
    CMDITest::CScriptRun& once = start(toVariable("3", "once", "0"));
    EXPECT_EQ(once.variable("once"), 1.0);
    // Kept up to date while the rest of its script runs.
    CMDITest::CScriptRun& kept = mSessions->start(script({ toVariable("3", "kept", "1"), wait(1000) }));
    oxf::test::settle();
    led(3, false);
    // Another LED's change must not reach the variable, which would then read 1.
    led(2, true);
    EXPECT_EQ(kept.variable("kept"), 0.0);
    EXPECT_EQ(once.variable("once"), 1.0);
    advance(1000);
    EXPECT_EQ(kept.result(), "successful");
    // The script has ended with its wait, so this change is no longer copied.
    led(3, true);
    EXPECT_EQ(kept.variable("kept"), 0.0);
}

TEST_F(KeyInputTest, AChangeAsACheckStartsIsNotMissed)
{
    // The state the check wants comes just as it starts: it must end the
    // wait, whether it comes before the state is read or after.
    auto ledCheck = [] {
        return element(
            "CCmdKICCheckLEDState", value("TimeoutMs", "-1") + value("LEDID", "4") + value("Activated", "0"));
    };
    auto keyCheck = [] {
        return element(
            "CCmdKICCheckKeyState", value("TimeoutMs", "-1") + value("KeyCode", "12") + value("KeyPressed", "1"));
    };
    // One check with the channel lock to watch: before sets the state opposite to the wanted one,
    // so that the check cannot succeed at once, and change brings the wanted state.
    struct SCase {
        const char* name;
        std::function<std::string()> check;
        std::function<void()> before;
        BTI::CMutex& lock;
        std::function<void()> change;
    };
    CMsgKICActivateLED::Sender leds;
    CMsgKICKeyStateChanged::Sender keys;
    const SCase cases[] = {
        { "LED", ledCheck, [this] { led(4, true); }, CMsgKICActivateLED::channel().getLock(),
            [&leds] { leds.send(4, false); } },
        { "key", keyCheck, [this] { key(12, false); }, CMsgKICKeyStateChanged::channel().getLock(),
            [&keys] { keys.send(12, true); } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        bool fired = false;
        CMDITest::CScriptRun* run = nullptr;
        {
            CGapPublisher gap(c.lock, c.change);
            run = &start(c.check());
            fired = CGapPublisher::fired();
        }
        // A check that does not let go of the lock and take it again offers no gap, and the hook
        // has not fired. The change is then sent after the start, and must end the wait just as
        // well.
        if (!fired)
            c.change();
        oxf::test::settle();
        EXPECT_EQ(run->result(), "successful");
    }
}

} // namespace
