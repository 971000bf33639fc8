/*
 * Runs the digital and the analog poller on the fixture's thread with test time and checks what
 * they do through one shared log. The test input and the value callback write to the same log, so
 * the order of enabling, reporting and disabling is checked as well as the content. A test builds
 * a poller, initialises it, starts it, moves time on in steps of the polling period and then takes
 * the log, which also empties it.
 */
#include "io/uhd/canaloginputpoller.h"
#include "io/uhd/cdigitalinputpoller.h"

#include "frame/symi/imanagercb.h"
#include "io/testing/uhdtestsupport.h"
#include "io/uhdi/iinputpollercb.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace UHD;
using namespace UHD::test;
using namespace std::chrono_literals;
using TLog = std::vector<std::string>;

class CValueLog : public UHDI::IInputPollerCB {
public:
    explicit CValueLog(CLog& log)
        : mLog(log)
    {
    }
    void onInputValue(std::int32_t value) override { mLog.add("value " + std::to_string(value)); }

private:
    CLog& mLog;
};

// Counts how the token given to initialize() ends: done for a confirmed step, failed for a refused
// one.
class CStepOwner : public SYMI::IManagerCB {
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

class PollerTest : public UhdTest {
protected:
    void TearDown() override
    {
        // The poller goes on its own thread, and before the base class tears down what it runs on.
        onThread([&] { mPoller.reset(); });
        UhdTest::TearDown();
    }
    void digital(std::uint32_t periodMs = 20)
    {
        // Assigning also destroys the poller of an earlier round, which is why this too runs on
        // the poller's thread.
        onThread([&] { mPoller = std::make_unique<CDigitalInputPoller>(periodMs, &mValues, &mInput, thread()); });
    }
    void analog(std::uint16_t filterCount, std::uint32_t discriminator, std::uint32_t periodMs = 20)
    {
        onThread([&] {
            mPoller = std::make_unique<CAnalogInputPoller>(
                periodMs, filterCount, discriminator, &mValues, &mInput, thread());
        });
    }
    void initialize()
    {
        onThread([&] { mPoller->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mOwner))); });
    }
    void start()
    {
        // Called from the test's thread on purpose; settle() then lets the poller's thread act on
        // the request before the log is read.
        mPoller->start();
        oxf::test::settle();
    }
    void stop()
    {
        mPoller->stop();
        oxf::test::settle();
    }

    CTestInput mInput { mLog };
    CValueLog mValues { mLog };
    CStepOwner mOwner;
    // Declared last and so destroyed first, before the input and the callback it points to.
    std::unique_ptr<CInputPoller> mPoller;
};

TEST_F(PollerTest, AnUnchangedInputIsReportedOnceAtEachStart)
{
    digital();
    initialize();
    EXPECT_EQ(mOwner.done, 1);
    mInput.value = 1;
    start();
    // At the period of 20 ms this is time for five ticks, and none of them may add a second
    // report.
    oxf::test::advance(100ms);
    EXPECT_EQ(mLog.take(), (TLog { "startup", "enable", "value 1" }));
    stop();
    start();
    oxf::test::advance(100ms);
    // There is no second startup, which belongs to initialize(), and the value is told again
    // although it equals the last one.
    EXPECT_EQ(mLog.take(), (TLog { "disable", "enable", "value 1" }));
    // A second start while running changes nothing.
    start();
    EXPECT_TRUE(mLog.take().empty());
}

TEST_F(PollerTest, AChangeIsReportedAtTheNextTick)
{
    digital(20);
    initialize();
    start();
    mLog.take();
    mInput.value = 1;
    // Half a period: the input has changed, but no tick has read it yet. The next 10 ms complete
    // the 20.
    oxf::test::advance(10ms);
    EXPECT_TRUE(mLog.take().empty());
    oxf::test::advance(10ms);
    EXPECT_EQ(mLog.take(), (TLog { "value 1" }));
    mInput.value = 0;
    oxf::test::advance(20ms);
    EXPECT_EQ(mLog.take(), (TLog { "value 0" }));
}

TEST_F(PollerTest, AnAnalogChangeIsReportedBeyondTheDeadBandFromTheLastReport)
{
    analog(4, 5);
    initialize();
    mInput.value = 100;
    start();
    EXPECT_EQ(mLog.take(), (TLog { "startup", "enable", "value 100" }));
    // The filter count from the settings has to reach the input's read.
    EXPECT_EQ(mInput.lastFilterCount, 4);
    struct CStep {
        std::int32_t value;
        TLog reported;
    };
    // The band of 5 is measured from the last reported value and has to be exceeded. 105 and 95
    // are exactly 5 away from 100 and stay silent, 106 is 6 away. From then on 106 counts, so 110
    // is silent and 112 is told; 107 is 5 below 112, 106 is 6 below.
    const CStep steps[] = { { 105, {} }, { 95, {} }, { 106, { "value 106" } }, { 110, {} }, { 112, { "value 112" } },
        { 107, {} }, { 106, { "value 106" } } };
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.value);
        mInput.value = step.value;
        // One period for each step, so each value is read by one tick.
        oxf::test::advance(20ms);
        EXPECT_EQ(mLog.take(), step.reported);
    }
}

TEST_F(PollerTest, AfterStopNoTickReportsEvenOneAlreadyQueued)
{
    // With a band of 0 the jump to 999 would be reported if the tick still read the input.
    analog(1, 0);
    initialize();
    start();
    mLog.take();
    // The lambda keeps the poller's thread busy, so neither the tick nor the stop is handled until
    // it returns. At that point the tick is first in the queue, and it must still not report 999.
    onThread([&] {
        mInput.value = 999;
        // The tick is queued, then the stop is asked for.
        passUs(20000);
        mPoller->stop();
    });
    EXPECT_EQ(mLog.take(), (TLog { "disable" }));
    EXPECT_FALSE(mPoller->isRunning());
}

TEST_F(PollerTest, UnusableSettingsAreRefusedByInitialize)
{
    struct CCase {
        const char* name;
        std::uint32_t periodMs;
        std::uint16_t filterCount;
        const char* reported;
    };
    // The counts 0 and 11 lie just outside the range of 1 to 10; the last case has a usable count,
    // so that the period alone is refused. The expected text is the source and line which the
    // poller class passes in its report lines.
    for (const CCase& c : { CCase { "filter count 11", 20, 11, "uhd/canaloginputpoller:92" },
             CCase { "filter count 0", 20, 0, "uhd/canaloginputpoller:91" },
             CCase { "period 0", 0, 1, "uhd/canaloginputpoller:90" } }) {
        SCOPED_TRACE(c.name);
        // Fresh counters, so that the single failure expected below belongs to this round.
        mOwner = CStepOwner();
        analog(c.filterCount, 5, c.periodMs);
        initialize();
        EXPECT_EQ(takeAssertions(), std::vector<std::string> { c.reported });
        EXPECT_EQ(mOwner.failed, 1);
        EXPECT_FALSE(mPoller->isBehaviorStarted());
    }
    mOwner = CStepOwner();
    // The highest filter count that is still accepted.
    analog(10, 5);
    initialize();
    EXPECT_EQ(mOwner.done, 1);
    mOwner = CStepOwner();
    digital(0);
    initialize();
    EXPECT_EQ(takeAssertions(), std::vector<std::string> { "uhd/cdigitalinputpoller:88" });
    EXPECT_EQ(mOwner.failed, 1);
}

TEST_F(PollerTest, AnInputThatDoesNotStartFailsTheStep)
{
    mInput.startupOk = false;
    digital();
    initialize();
    EXPECT_EQ(mOwner.failed, 1);
    EXPECT_EQ(mOwner.done, 0);
}

TEST_F(PollerTest, APollerLeavesItsWorkingStatesBeforeItIsDestroyed)
{
    // The input must be disabled once on either way. After the owner's step the destructor finds
    // nothing left to leave and the second log is empty; without that step the destructor writes
    // the disable itself.
    for (bool byOwner : { true, false }) {
        SCOPED_TRACE(byOwner ? "the owner's terminate step" : "the destructor");
        digital();
        initialize();
        start();
        mLog.take();
        if (byOwner) {
            mPoller->deinitialize();
            oxf::test::settle();
            EXPECT_TRUE(mPoller->isDeinitialized());
            EXPECT_EQ(mLog.take(), (TLog { "disable" }));
        }
        onThread([&] { mPoller.reset(); });
        EXPECT_EQ(mLog.take(), byOwner ? TLog {} : TLog { "disable" });
    }
}

TEST_F(PollerTest, SettingsReadFromOutsideThatCannotBeUsedAreAFormatError)
{
    struct CCase {
        std::uint16_t filterCount;
        int state;
    };
    analog(1, 0);
    for (const CCase& c : { CCase { 3, SERI::IStreamer::eGood }, CCase { 11, SERI::IStreamer::eBadFormat } }) {
        SCOPED_TRACE(c.filterCount);
        std::string text;
        onThread([&] {
            // This poller only supplies the settings to be written and is never initialised, so
            // its count of 11 gets into the text.
            CAnalogInputPoller stored(50, c.filterCount, 7, &mValues, &mInput, thread());
            SERI::CStringBufferWriter writer(text);
            SERI::CObj2XMLStreamer out(&writer);
            out.streamObject(stored);
        });
        SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(*mPoller);
        EXPECT_EQ(streamer.getState(), c.state) << text;
        // The poller under test was built with a period of 20, so 50 has come from the text.
        EXPECT_EQ(mPoller->getPollingRate(), 50u);
    }
    EXPECT_EQ(takeLines(), (TLog { "2 UHD::CAnalogInputPoller: FilterCount outside 1 to 10" }));
}

} // namespace
