/*
 * Checks the condition messages without scripts: item states, violations and limits are sent
 * directly and read back from logging receivers. These run inside the send, so an expectation can
 * follow at once without any waiting. The fixture resets and starts messaging before each test and
 * resets it again afterwards. Item states, observer counts and report limits outlast a test, so
 * the tests use different items or return them to their defaults, and limits are withdrawn by the
 * test that set them.
 */
#include "frame/testing/cthmtestenvironment.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/ccvi/cmsgccvlimit.h"
#include "messaging/msgi/imsgchannel.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CCVI;

// Handlers run on the sending thread.
class ConditionMessagesTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // An instance left from earlier has to go before the base class sets up its own
        // environment.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
    }
    void TearDown() override
    {
        // The reverse of SetUp(): messaging is reset while the environment it ran in still exists.
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }
};

class CItemLog : public CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
public:
    CItemLog() { setDirectCall(true); }
    void onMessage(const CMsgCCVConditionItemStateChanged& m) override
    {
        log.push_back(std::to_string(m.mItemId) + (m.mFulFilled ? " 1" : " 0"));
    }
    std::vector<std::string> log;
};

TEST_F(ConditionMessagesTest, AnItemStateIsDeliveredOnlyWhenItChangesAndWritesItsName)
{
    CItemLog items;
    CMsgCCVConditionItemStateChanged::Sender sender;
    // Nothing has been published for this item yet, so this reads the default state, which is
    // fulfilled.
    EXPECT_TRUE(CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kMainShaftPositionSynchronized));
    for (const bool state : { false, false, true })
        sender.send(kMainShaftPositionSynchronized, state, false);
    // Three sends give two deliveries. The first false has no stored state to compare with and
    // goes out, the second equals the stored one and is dropped, and true is a change again.
    EXPECT_EQ(items.log, (std::vector<std::string> { "51 0", "51 1" }));

    auto* message = CMsgCCVConditionItemStateChanged::create(false, kMainDriveUnblocked, false, false);
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(*message);
    // Only the id was given to create(), so the name in the XML must have been derived from it
    // while writing.
    EXPECT_NE(xml.find("MainDriveUnblocked"), std::string::npos) << xml;
    auto* read = CMsgCCVConditionItemStateChanged::create(false);
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(*read);
    // The text carries the name, and reading looks it up again: 38 goes out as
    // "MainDriveUnblocked" and comes back as 38.
    EXPECT_EQ(read->mItemId, kMainDriveUnblocked);
    // Neither message was sent, so the test gives both back itself.
    message->destroy();
    read->destroy();
}

class CLimitLog : public CMsgCCVLimit::CMsgCCVLimitReceiver {
public:
    CLimitLog() { setDirectCall(true); }
    void onMessage(const CMsgCCVLimit& m) override { values.push_back(m.mValue); }
    std::vector<double> values;
};

TEST_F(ConditionMessagesTest, TheSmallestMaximumOfTheContributorsHolds)
{
    CLimitLog speed;
    speed.registerLimit("Speed");
    // Two senders are two contributors, so each holds a maximum of its own for the same name.
    CMsgCCVLimit::Sender high;
    CMsgCCVLimit::Sender low;
    high.send(std::string("Speed"), 800.0, true, true);
    low.send(std::string("Speed"), 600.0, true, true);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimitInt("Speed", true), 600);
    low.send(std::string("Speed"), 600.0, false, true);
    high.send(std::string("Speed"), 800.0, false, true);
    // 800 stands alone, 600 wins as the smaller of two, 800 returns when low withdraws, and
    // noMaximum() follows when nobody is left.
    EXPECT_EQ(speed.values, (std::vector<double> { 800.0, 600.0, 800.0, CMsgCCVLimit::noMaximum() }));
    // A minimum of another name reaches nobody registered for Speed.
    high.send(std::string("Acceleration"), 5.0, true, false);
    EXPECT_EQ(speed.values.size(), 4u);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Acceleration", false), 5.0);
    high.send(std::string("Acceleration"), 5.0, false, false);
}

TEST_F(ConditionMessagesTest, ALimitMovesOnlyByChangesOfAtLeastTheTolerance)
{
    CLimitLog speed;
    speed.registerLimit("Speed");
    CMsgCCVLimit::Sender one;
    CMsgCCVLimit::Sender other;
    one.send(std::string("Speed"), 700.0, true, true);
    one.send(std::string("Speed"), 700.0 + 5e-14, true, true);
    // A minimum of the same name stands beside the maximum.
    other.send(std::string("Speed"), 100.0, true, false);
    // Repeating the maximum delivers nothing. The 100 comes through although a maximum of 700 is
    // in force, because a minimum is kept separately.
    EXPECT_EQ(speed.values, (std::vector<double> { 700.0, 100.0 }));
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Speed", true), 700.0);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Speed", false), 100.0);
    // Withdrawals carry 0.0 here and not the figures that were set, so a withdrawal is not matched
    // by its value.
    one.send(std::string("Speed"), 0.0, false, true);
    other.send(std::string("Speed"), 0.0, false, false);
    // A withdrawal of a name nobody limits reaches nobody.
    other.send(std::string("Unknown"), 0.0, false, true);
    // The two values from above and one delivery for each of the two withdrawals.
    EXPECT_EQ(speed.values.size(), 4u);
}

TEST_F(ConditionMessagesTest, LimitsReadAsWholeNumbersSaturateAndRoundUpFromHalf)
{
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Unread", true), 1.7976931348623157e308);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Unread", false), -1.7976931348623157e308);
    // With no limit set the double lies far beyond 32 bits, so the whole number stops at the
    // nearest bound instead of overflowing.
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimitInt("Unread", true), 2147483647);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimitInt("Unread", false), -2147483647 - 1);
    // The expected figures are those of adding 0.5 and cutting towards zero: 2.5 becomes 3.0 and
    // gives 3, while -2.6 becomes -2.1 and gives -2. That alone would turn -2147483648 into
    // -2147483647, so the last case pins the lower bound. It is written as a difference because
    // 2147483648 does not fit an int.
    const std::pair<double, std::int32_t> cases[] = { { 2.5, 3 }, { 2.49, 2 }, { -0.7, 0 }, { -2.5, -2 }, { -2.6, -2 },
        { -3.6, -3 }, { 2147483647.0, 2147483647 }, { -2147483648.0, -2147483647 - 1 } };
    for (const auto& [value, whole] : cases)
        EXPECT_EQ(CMsgCCVLimit::toInt(value), whole) << value;
}

class CViolationLog : public CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver {
public:
    CViolationLog() { setDirectCall(true); }
    void onMessage(const CMsgCCVConditionItemViolated& m) override { ids.push_back(m.mItemId); }
    std::vector<std::int32_t> ids;
};

TEST_F(ConditionMessagesTest, TheViolationReportLimitLetsReportsThroughAsItSays)
{
    // Items of this test only: the registry lives for the process.
    const std::int32_t unlimited = getConditionItemId("LowerThreadLevelOk");
    const std::int32_t once = getConditionItemId("LowerBobbinThreadedCorrectly");
    const std::int32_t never = getConditionItemId("ThreadIsCut");
    // -1 stands for an item without a stored limit, whose reports are not counted.
    EXPECT_EQ(CMsgCCVConditionItemStateChanged::getViolationReportLimit(unlimited), -1);
    CMsgCCVConditionItemStateChanged::setViolationReportLimit(once, 1);
    CMsgCCVConditionItemStateChanged::setViolationReportBudget(never, 0);
    EXPECT_EQ(CMsgCCVConditionItemStateChanged::getViolationReportLimit(never), 0) << "one stored limit";

    CViolationLog violations;
    CMsgCCVConditionItemViolated::Sender sender;
    for (const std::int32_t id : { unlimited, once, never, unlimited, once, never })
        sender.send(id);
    // The unlimited item passes both times, the limit of 1 is used up by the first report, and a
    // limit of 0 lets none through.
    EXPECT_EQ(violations.ids, (std::vector<std::int32_t> { unlimited, once, unlimited }));
    // The refused second report does not count further down, so the limit stays at 0 and cannot
    // slip to -1, which would mean unlimited.
    EXPECT_EQ(CMsgCCVConditionItemStateChanged::getViolationReportLimit(once), 0);
}

TEST_F(ConditionMessagesTest, ItemZeroFromOutsideIsTracedAndReachesNobody)
{
    CItemLog items;
    CViolationLog violations;
    // What a PC tool's message with an unknown name becomes.
    auto* state = CMsgCCVConditionItemStateChanged::create(true);
    state->mConditionItemName = "NoSuchItem";
    // The lookup finds no such name and gives 0, the id that is refused on sending.
    state->mItemId = getConditionItemId(state->mConditionItemName);
    CMsgCCVConditionItemStateChanged::Sender().sendMessage(state);
    CMsgCCVConditionItemViolated::Sender().send(0);
    EXPECT_TRUE(items.log.empty());
    EXPECT_TRUE(violations.ids.empty());
    // One line for each refused message, naming its class, so the trace shows which kind was
    // dropped.
    EXPECT_EQ(texts("CCV"),
        (std::vector<std::string> { "CMsgCCVConditionItemStateChanged: no condition item, not delivered",
            "CMsgCCVConditionItemViolated: no condition item, not delivered" }));
}

TEST_F(ConditionMessagesTest, ObserversAreCountedPerItem)
{
    const std::int32_t id = getConditionItemId("ThreaderRaised");
    EXPECT_FALSE(CMsgCCVConditionItemStateChanged::isConditionItemObserved(id));
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(id, true);
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(id, true);
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(id, false);
    // Two on and one off leave a count of one; a plain flag would already read false here.
    EXPECT_TRUE(CMsgCCVConditionItemStateChanged::isConditionItemObserved(id));
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(id, false);
    EXPECT_FALSE(CMsgCCVConditionItemStateChanged::isConditionItemObserved(id));
    // An id past the table is a program error and indexes nothing.
    const std::size_t before = assertionCount();
    // The count is 77 and the last valid id 76, so this is the first id outside the table.
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(kConditionItemCount, true);
    EXPECT_EQ(assertionCount(), before + 1);
}

} // namespace
