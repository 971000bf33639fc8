/*
 * Checks what may hold back or interrupt a motor start: the disable request, the claim on the
 * security, the blocking watch and the speed table by distance. CSent writes the messages sent by
 * the tested objects into one log, and the tests compare that log in order. Objects are made,
 * called and destroyed on the fixture's thread, while settle() and advance() let messages and
 * timers run in between. Taking the log also empties it, so each comparison covers only what came
 * since the last one.
 */
#include "drive/testing/umstestsupport.h"
#include "drive/ums/cblockingcontroller.h"
#include "drive/ums/cdisablestartmanager.h"
#include "drive/ums/cpositioncontroller.h"
#include "drive/ums/cspeeddistancemanager.h"
#include "drive/ums/cusscontrol.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "drive/ussi/cmsgussset.h"
#include "drive/ussi/cmsgussstate.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "trace/tcsi/ctracearea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace UMS;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs what the gates and the watch send.
class CSent : public UMSI::CMsgUMSDisableStartResult::Receiver,
              public USSI::CMsgUSSSet::Receiver,
              public CCVI::CMsgCCVConditionItemStateChanged::Receiver {
public:
    explicit CSent(UMS::test::CLog& log)
        : mLog(log)
    {
        // Several tests read the log right after a call, with no settle() in between, and so
        // depend on how these messages are delivered.
        UMSI::CMsgUMSDisableStartResult::Receiver::setDirectCall(true);
        USSI::CMsgUSSSet::Receiver::setDirectCall(true);
        CCVI::CMsgCCVConditionItemStateChanged::Receiver::setDirectCall(true);
    }
    void onMessage(const UMSI::CMsgUMSDisableStartResult& m) override
    {
        mLog.add("disable result " + std::to_string(m.mState));
    }
    void onMessage(const USSI::CMsgUSSSet& m) override { mLog.add(std::string("uss ") + (m.mActivate ? "1" : "0")); }
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& m) override
    {
        mLog.add("item " + std::to_string(m.mItemId) + " " + (m.mFulFilled ? "1" : "0"));
    }

private:
    UMS::test::CLog& mLog;
};

class StartGatingTest : public UMS::test::CDriveTest {
protected:
    void SetUp() override
    {
        CDriveTest::SetUp();
        onThread([this] { mSent = std::make_unique<CSent>(mLog); });
        // The last security state, the last claim and the condition item are kept outside the
        // fixture, so an earlier test may have left them changed. Each is put back only if it
        // differs.
        if (USSI::CMsgUSSState::getLastActive())
            securityActive(false);
        if (USSI::CMsgUSSSet::getLastActivate()) {
            USSI::CMsgUSSSet::Sender sender;
            sender.send(false);
        }
        // Condition items keep their state process-wide.
        if (!CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(CCVI::kMainDriveUnblocked)) {
            CCVI::CMsgCCVConditionItemStateChanged::Sender items;
            items.send(CCVI::kMainDriveUnblocked, true, false);
        }
        oxf::test::settle();
        // Throws away what the resets above have logged, so that a test sees only its own
        // messages.
        mLog.take();
    }
    void TearDown() override
    {
        // The objects go on the thread they were made on, and before the base fixture is taken
        // down.
        onThread([this] {
            mBlocking.reset();
            mDisable.reset();
            mSent.reset();
        });
        CDriveTest::TearDown();
    }
    void securityActive(bool on)
    {
        USSI::CMsgUSSState::Sender sender;
        sender.send(on);
        // The state has reached its receivers before the caller goes on.
        oxf::test::settle();
    }
    void disable(bool set)
    {
        UMSI::CMsgUMSDisableStart::Sender sender;
        sender.send(set);
        oxf::test::settle();
    }

    std::unique_ptr<CSent> mSent;
    std::unique_ptr<CDisableStartManager> mDisable;
    std::unique_ptr<CBlockingController> mBlocking;
};

TEST_F(StartGatingTest, ADisableRequestTellsWhetherAStartIsUnderWay)
{
    onThread([this] { mDisable = std::make_unique<CDisableStartManager>(); });
    // No start has been checked yet, so this request is answered with 0.
    disable(true);
    bool disabled = false;
    onThread([&] { disabled = mDisable->checkStart(); });
    EXPECT_TRUE(disabled);
    disable(false);
    // The single entry belongs to the request that set the disable; lifting it sent no result.
    EXPECT_THAT(mLog.take(), ElementsAre("disable result 0"));
    // A check that lets the start through also marks it as under way. The next disable request is
    // therefore answered with 1, and the one after clearStartUnderWay() with 0 again.
    onThread([&] { disabled = mDisable->checkStart(); });
    EXPECT_FALSE(disabled);
    disable(true);
    onThread([&] { mDisable->clearStartUnderWay(); });
    disable(true);
    EXPECT_THAT(mLog.take(), ElementsAre("disable result 1", "disable result 0"));
    disable(false);
}

// The two gates and the blocking watch have areas of their own, so that a
// PC tool can raise each level on its own.
TEST_F(StartGatingTest, TheGatesAndTheWatchHaveTheirOwnTraceAreas)
{
    std::unique_ptr<CPositionController> controller;
    onThread([&] { controller = std::make_unique<CPositionController>(thread()); });
    for (const char* name : { "UMS_CDisableStart", "UMS_CImmBeforeStart", "UMS_CBlockingControl" }) {
        TCSI::CTraceArea* area = TCSI::findTraceArea(name);
        // Stops the test here with the name of the area, since the next line would use a null
        // pointer.
        ASSERT_NE(area, nullptr) << name;
        // The default level is compared, not the current one, which may have been changed at run
        // time.
        EXPECT_EQ(area->getDefaultLevel(), TCSI::eTraceWarning) << name;
    }
    onThread([&] { controller.reset(); });
}

TEST_F(StartGatingTest, TheSecurityIsClaimedOnlyWhileItIsActive)
{
    CUSSControl uss;
    bool granted = true;
    // SetUp has left the security inactive, so the request is refused and nothing is sent.
    onThread([&] { granted = uss.request(false); });
    EXPECT_FALSE(granted);
    EXPECT_THAT(mLog.take(), IsEmpty());

    securityActive(true);
    // The second request runs only if the first was granted. Both succeed, yet the log shows one
    // message: a claim already held is not sent again.
    onThread([&] { granted = uss.request(false) && uss.request(false); });
    EXPECT_TRUE(granted);
    EXPECT_THAT(mLog.take(), ElementsAre("uss 1"));
    onThread([&] { uss.release(); });
    EXPECT_THAT(mLog.take(), ElementsAre("uss 0"));

    // Held: a release keeps it; the security going off withdraws it.
    onThread([&] {
        // The argument true makes the claim a held one, which is why the release that follows adds
        // no "uss 0" to the log.
        uss.request(true);
        uss.release();
    });
    EXPECT_THAT(mLog.take(), ElementsAre("uss 1"));
    securityActive(false);
    // The new request is refused as well, and withdrawal and refusal together leave just one "uss
    // 0".
    onThread([&] { granted = uss.request(true); });
    EXPECT_FALSE(granted);
    EXPECT_FALSE(uss.isRequested());
    EXPECT_THAT(mLog.take(), ElementsAre("uss 0"));
}

TEST_F(StartGatingTest, AShaftThatDoesNotTurnIsBlockedOnce)
{
    UMS::test::CInputPoint speed;
    addPoint("diSpeed2", &speed);
    onThread([this] {
        mBlocking = std::make_unique<CBlockingController>(thread());
        mBlocking->startBehavior();
        // The watch needs a commanded speed to find a block; a later test leaves this call out and
        // nothing is reported.
        mBlocking->setSpeed(300);
        mBlocking->startWatch();
    });
    oxf::test::advance(1000ms);
    // A second without turning only raises the suspicion; the exception comes after a longer
    // standstill.
    EXPECT_STREQ(mBlocking->getStateName(), "blockMeasure");
    // Turning again within the blocking time: no exception.
    speed.value = 200;
    oxf::test::advance(1000ms);
    EXPECT_STREQ(mBlocking->getStateName(), "measure");
    speed.value = 0;
    // This standstill is long enough to pass through blockMeasure to the report. The exception,
    // the cleared condition item and the trace line each come once, and the watch falls back to
    // start.
    oxf::test::advance(6500ms);
    EXPECT_THAT(mExceptions.take(), ElementsAre("28 No Position Change"));
    EXPECT_THAT(mLog.take(), ElementsAre("item 38 0"));
    EXPECT_THAT(takeLines("UMS_CBlockingControl"), ElementsAre("2 Main Motor Blocked: No Position Change"));
    EXPECT_STREQ(mBlocking->getStateName(), "start");
    // The shaft still stands, but the watch has ended, so the same block is not reported again.
    oxf::test::advance(10s);
    EXPECT_THAT(mExceptions.take(), IsEmpty());

    // The user's cancel sets the item again.
    CCVI::CMsgCCVConditionItemUserCancelled::Sender cancel;
    // Item 38 in the log is this item, now fulfilled again.
    cancel.send(CCVI::kMainDriveUnblocked);
    oxf::test::settle();
    EXPECT_THAT(mLog.take(), ElementsAre("item 38 1"));
}

TEST_F(StartGatingTest, WithoutACommandedSpeedTheWatchNeverBlocks)
{
    UMS::test::CInputPoint speed;
    addPoint("diSpeed2", &speed);
    onThread([this] {
        mBlocking = std::make_unique<CBlockingController>(thread());
        mBlocking->startBehavior();
        mBlocking->startWatch();
    });
    // Longer than the 6.5 s that led to an exception with a commanded speed of 300, yet the watch
    // stays in measure.
    oxf::test::advance(10s);
    EXPECT_STREQ(mBlocking->getStateName(), "measure");
    onThread([this] { mBlocking->stopWatch(); });
    EXPECT_STREQ(mBlocking->getStateName(), "start");
    EXPECT_THAT(mExceptions.take(), IsEmpty());
}

TEST(SpeedDistance, TheTableLimitsByDistanceAndNotBeyondIt)
{
    // No encoder manager is set: the lookup by distance reads only the table, and an empty table
    // gives no limit.
    CSpeedDistanceManager manager;
    EXPECT_EQ(manager.getAllowedSpeedForDistance(0), 0x7FFFFFFFu);
    manager.mMaxSpeed = { 60, 120, 240 };
    EXPECT_EQ(manager.getAllowedSpeedForDistance(0), 60u);
    EXPECT_EQ(manager.getAllowedSpeedForDistance(2), 240u);
    // Three entries cover the distances 0 to 2, so 3 is the first one beyond the table.
    EXPECT_EQ(manager.getAllowedSpeedForDistance(3), 0x7FFFFFFFu);
    // Writing the table out and reading it into a second object must give the same speeds, in the
    // same order.
    const std::string xml = UMS::test::toXml(manager);
    CSpeedDistanceManager read;
    EXPECT_EQ(UMS::test::fromXml(xml, read), SERI::IStreamer::eGood);
    EXPECT_EQ(read.mMaxSpeed, manager.mMaxSpeed);
    const TCSI::CTraceArea* area = TCSI::findTraceArea("UMS_CSpeedDistanceManager");
    ASSERT_NE(area, nullptr) << "the table has its own area";
    EXPECT_EQ(area->getDefaultLevel(), TCSI::eTraceWarning);
}

} // namespace
