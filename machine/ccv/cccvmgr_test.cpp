/*
 * Runs the condition checks end to end: a manager is booted on the thread "MAC" from a
 * configuration text, item states and set requests are sent as messages, and the answers are
 * compared as lists of short strings. Item states are shared by all sets and outlive a manager, so
 * the fixture resets them before and after each test. The logs are emptied by take(), so each
 * expectation covers just what arrived since the previous one. One further test covers the
 * intersection of range lists without the fixture.
 */
#include "machine/ccv/cccvmgr.h"
#include "machine/ccv/cccvmsghandler.h"
#include "machine/ccv/cconditionsetdescriptorlist.h"
#include "machine/ccv/csewingtools.h"
#include "machine/ccvi/cconditionitems.h"
#include "frame/thm/cthreadmgr.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"

#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace CCV;
using CCVI::getConditionItemId;
using MAC::test::CMessageLog;

// The stored form of a configuration.
std::string sets(const std::vector<std::pair<std::string, std::vector<std::string>>>& content)
{
    // Builds real descriptors and streams them, so the text has the very form that loading expects
    // and the tests need not spell out any XML. An empty content gives a valid list without sets.
    CConditionSetDescriptorList list;
    for (const auto& [name, items] : content) {
        auto* descriptor = new CConditionSetDescriptor();
        descriptor->mConditions = items;
        list.add(name, descriptor);
    }
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(list);
    return xml;
}

using CResults = CMessageLog<CCVI::CMsgCCVConditionSetResult::Receiver, CCVI::CMsgCCVConditionSetResult>;
using CCancels = CMessageLog<CCVI::CMsgCCVConditionSetUserCancelled::Receiver, CCVI::CMsgCCVConditionSetUserCancelled>;

// Holds the manager, two logs of set answers and the senders a test uses. Requests normally come
// from the test's own thread; those sent through runOnMac() count as a second requester.
class ConditionChecksTest : public MAC::test::CMacFixture {
protected:
    void SetUp() override
    {
        CMacFixture::SetUp();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        runOnMac([this] {
            mResults = std::make_unique<CResults>([](const CCVI::CMsgCCVConditionSetResult& m) {
                return m.mConditionName + (m.mOk ? " ok" : " failed");
            });
            mCancels = std::make_unique<CCancels>(
                [](const CCVI::CMsgCCVConditionSetUserCancelled& m) { return m.mConditionName + " cancelled"; });
        });
    }
    void TearDown() override
    {
        // The manager goes first, on its own thread. Sensors that are still on switch themselves
        // off as they are destroyed and change the observed state of their items, so the registry
        // is reset after that.
        runOnMac([this] {
            mManager.reset();
            mResults.reset();
            mCancels.reset();
        });
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        CMacFixture::TearDown();
    }
    // The manager made and configured on the thread "MAC".
    bool boot(const std::string& configuration)
    {
        // The text has to be stored before doReadConfiguration() asks for it. A test that boots
        // twice resets mManager in between, because the assignment below would otherwise build the
        // new manager while the old one still exists.
        mPersistence->stored[CConditionSetDescriptorList::kClassName] = configuration;
        bool read = false;
        runOnMac([this, &read] {
            mManager = std::make_unique<CCCVMGR>();
            THM::registerThreadOwner(mManager.get());
            mManager->doCreateSubSystem();
            read = mManager->doReadConfiguration();
        });
        return read;
    }
    void publish(const char* item, bool fulFilled, bool confirm = false)
    {
        // Settles after each item, so that the sets have answered one change before the test makes
        // the next.
        mItems.send(getConditionItemId(item), fulFilled, confirm);
        oxf::test::settle();
    }
    void request(const std::string& kind, const std::string& name, bool fromMac = false)
    {
        // The strings are captured by copy, so the work owns what it sends on whichever thread it
        // runs. A kind other than "check" or "assert" is sent as an ignore.
        auto work = [this, kind, name] {
            if (kind == "check")
                mCheck.send(name, false);
            else if (kind == "assert")
                mAssert.send(name, false);
            else
                mIgnore.send(name);
        };
        if (fromMac)
            runOnMac(work);
        else
            work();
        oxf::test::settle();
    }
    // Null until the set was first checked or asserted, since the handler creates sets on demand;
    // needs a booted manager.
    CCCVMsgHandler::CCheckConditionSet* set(const std::string& name) { return mManager->getMsgHandler()->find(name); }
    bool sensorsOn(const std::string& name)
    {
        // A set switches its sensors together, so the first one stands for them all. A set without
        // sensors gives false.
        CCCVMsgHandler::CCheckConditionSet* found = set(name);
        return found != nullptr && !found->getSensors().empty() && found->getSensors().front()->isActive();
    }

    std::unique_ptr<CCCVMGR> mManager;
    std::unique_ptr<CResults> mResults;
    std::unique_ptr<CCancels> mCancels;
    CCVI::CMsgCCVConditionItemStateChanged::Sender mItems;
    CCVI::CMsgCCVCheckConditionSet::Sender mCheck;
    CCVI::CMsgCCVCheckAndAssertConditionSet::Sender mAssert;
    CCVI::CMsgCCVIgnoreConditionSet::Sender mIgnore;
};

TEST_F(ConditionChecksTest, TheConfigurationMustLoadAndNameOnlyItems)
{
    EXPECT_FALSE(boot("")) << "nothing stored";
    EXPECT_EQ(texts("CCV"), (std::vector<std::string> { "Failed to load CCV Conditionsets" }));
    runOnMac([this] { mManager.reset(); });

    EXPECT_FALSE(boot(sets({ { "A", { "UNDEFINED", "FeedDogRaised" } }, { "B", { "Misspelled" } } })));
    // The trace list keeps growing over both boots, so the first boot's line is expected again.
    // Both bad names appear, which shows that validation goes on after the first one it finds.
    EXPECT_EQ(texts("CCV"),
        (std::vector<std::string> { "Failed to load CCV Conditionsets", "Unknown Condition: UNDEFINED",
            "Unknown Condition: Misspelled", "ConditionSets are containing invalid Condition-Strings!" }));
    runOnMac([this] { mManager.reset(); });

    EXPECT_TRUE(boot(sets({})));
}

// A record of the data folder, without the file's root element.
std::string recordOf(const std::string& file)
{
    // A file that cannot be opened gives an empty string, with which boot() fails. The tags are
    // matched together with their newline, and only the first of each is removed.
    std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string record = text.str();
    for (const char* tag : { "<root>\n", "</root>\n" }) {
        const auto at = record.find(tag);
        if (at != std::string::npos)
            record.erase(at, std::string(tag).size());
    }
    return record;
}

TEST_F(ConditionChecksTest, TheDataFolderConfiguresEverySetTheMachineAsksFor)
{
    ASSERT_TRUE(boot(recordOf("CCV_ConditionSets1.xml")));
    for (const char* name : { "USC_Default", "USC_Kickback", "UMS", "SWC_SewingMode", "SWC_VSRMode", "SWC_PunchingMode",
             "SWC_ServiceBalanceAdjustmentMode", "EBY_ModuleAttached", "EBY_ModuleReady", "EBY_ValidStitchPosition",
             "EBY_KickbackStart", "EBY_KickbackEnd", "PresserFootLowered", "SlowMotionMovement",
             "LMS_ButtonHoleCalibration" }) {
        CConditionSetDescriptor* set = mManager->getConfiguration()->find(name);
        ASSERT_NE(set, nullptr) << name;
        // A condition name that gave no id would make the two counts differ.
        EXPECT_EQ(set->getConditionItemIds().size(), set->mConditions.size()) << name;
    }
    // The tool sets are read as the run folder's persistence reads them.
    for (const char* file : { "ZEL_NEEDLE_STANDARD1.xml", "ZEL_STP_STANDARD1.xml" }) {
        // Drops the five characters "1.xml", so "ZEL_STP_STANDARD1.xml" becomes
        // "ZEL_STP_STANDARD", the name the packer is given.
        const std::string name = std::string(file).substr(0, std::string(file).size() - 5);
        std::ifstream in(std::string(ZEL_APPDATA_SOURCES) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string stored = text.str();
        SERI::CXMLENVParser parser;
        SERI::CXMLENVElement* root = parser.parse(stored.c_str(), static_cast<std::int32_t>(stored.size()));
        ASSERT_NE(root, nullptr) << file;
        PARI::CParamSetPacker tool(name);
        SERI::CXMLENV2ObjStreamer streamer(root);
        streamer.streamObject(tool);
        EXPECT_TRUE(streamer.isGood()) << file;
        // rfind() with position 0 tests whether the name starts with the prefix, so each file is
        // asked for the width range of its own kind of tool.
        EXPECT_EQ(tool.getParamSet()
                      .getParameter(name.rfind("ZEL_NEEDLE_", 0) == 0 ? PARI::ZEL_NEEDLE_WIDTH_RANGE
                                                                      : PARI::ZEL_STITCH_PLATE_WIDTH_RANGE)
                      .hasValue(),
            true)
            << file;
    }
}

TEST_F(ConditionChecksTest, AnUnconfiguredSetIsFulfilledAndTracedOnce)
{
    ASSERT_TRUE(boot(sets({})));
    request("check", "Nowhere");
    request("assert", "Nowhere");
    // Without sensors there is nothing to fail, so both requests are answered ok. The trace comes
    // from the set's constructor, and the second request finds the set already made.
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "Nowhere ok", "Nowhere ok" }));
    EXPECT_EQ(texts("CCV"), (std::vector<std::string> { "Conditionset Nowhere is not configured!!!" }));
}

TEST_F(ConditionChecksTest, AssertersAreToldApartByTheirThreadAndTheLastIgnoreSwitchesOff)
{
    ASSERT_TRUE(boot(sets({ { "S", { "SwivelClosed", "HookTurnedIn" } } })));
    const std::int32_t swivel = getConditionItemId("SwivelClosed");
    // A single check switches the sensors on around its result only.
    request("check", "S");
    EXPECT_FALSE(sensorsOn("S"));
    EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::isConditionItemObserved(swivel));

    // Two requesters assert the set, the test's thread and "MAC". The first ignore removes the
    // test's thread, the second finds no entry for it any more, and only the one sent from "MAC"
    // empties the list and switches the sensors off.
    request("assert", "S");
    request("assert", "S", true);
    request("check", "S");
    EXPECT_TRUE(sensorsOn("S")) << "a check of an asserted set leaves them on";
    request("ignore", "S");
    EXPECT_TRUE(sensorsOn("S"));
    request("ignore", "S");
    EXPECT_TRUE(sensorsOn("S")) << "an ignore from a non-asserter does nothing";
    request("ignore", "S", true);
    EXPECT_FALSE(sensorsOn("S"));
    EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::isConditionItemObserved(swivel));
    // One answer for each of the two checks and two asserts; an ignore is not answered.
    EXPECT_EQ(mResults->take(), (std::vector<std::string>(4, "S ok")));
}

TEST_F(ConditionChecksTest, AnAssertedSetAnswersEachChangeOfItsFulfilment)
{
    ASSERT_TRUE(boot(sets({ { "T", { "CNSUnblocked", "ThreadTensionOk" } } })));
    request("assert", "T");
    publish("CNSUnblocked", false);
    publish("ThreadTensionOk", false);
    publish("CNSUnblocked", true);
    publish("ThreadTensionOk", true);
    // The first ok answers the assert itself, as items nobody has published yet do not block the
    // set. Each violation sends its own "failed", even when the set had failed before.
    // CNSUnblocked coming back sends nothing, because ThreadTensionOk is still open, and the last
    // change completes the set.
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "T ok", "T failed", "T failed", "T ok" }));

    // Two cancels give one report until the next check re-arms it.
    for (int i = 0; i < 2; ++i)
        CCVI::CMsgCCVConditionItemUserCancelled::Sender().send(getConditionItemId("CNSUnblocked"));
    oxf::test::settle();
    EXPECT_EQ(mCancels->take(), (std::vector<std::string> { "T cancelled" }));
    // The set is asserted, so this check leaves its sensors on; what matters here is that it
    // clears the flag that held back the second cancel.
    request("check", "T");
    CCVI::CMsgCCVConditionItemUserCancelled::Sender().send(getConditionItemId("ThreadTensionOk"));
    oxf::test::settle();
    EXPECT_EQ(mCancels->take(), (std::vector<std::string> { "T cancelled" }));
    request("ignore", "T");
}

// Switching a set's sensors on takes back earlier confirmations and names
// the items that block it; a confirmation answers the item fulfilled, and a
// violation re-arms the cancel report.
TEST_F(ConditionChecksTest, SwitchingOnResetsConfirmationsAndReportsTheBlockingItems)
{
    using CStates
        = CMessageLog<CCVI::CMsgCCVConditionItemStateChanged::Receiver, CCVI::CMsgCCVConditionItemStateChanged>;
    using CViolations
        = CMessageLog<CCVI::CMsgCCVConditionItemViolated::Receiver, CCVI::CMsgCCVConditionItemViolated>;
    // Each item plays its own part: ThreaderLowered needs a confirmation, CNSUnblocked simply
    // blocks, and SwivelClosed is open but has a report limit of 0, so it neither blocks the set
    // nor is reported.
    ASSERT_TRUE(boot(sets({ { "C", { "ThreaderLowered", "CNSUnblocked", "SwivelClosed" } } })));
    std::unique_ptr<CStates> states;
    std::unique_ptr<CViolations> violations;
    runOnMac([&] {
        states = std::make_unique<CStates>([](const CCVI::CMsgCCVConditionItemStateChanged& m) {
            return std::string(CCVI::getConditionItemName(m.mItemId)) + (m.mFulFilled ? " fulfilled" : " open")
                + (m.mNeedsUserConfirmation ? " to confirm" : "");
        });
        violations = std::make_unique<CViolations>([](const CCVI::CMsgCCVConditionItemViolated& m) {
            return std::string(CCVI::getConditionItemName(m.mItemId));
        });
    });
    publish("ThreaderLowered", true, true);
    publish("CNSUnblocked", false);
    publish("SwivelClosed", false);
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportLimit(getConditionItemId("SwivelClosed"), 0);
    // Throws away the states logged for the three publishes, so that the next take() shows only
    // what the check causes.
    states->take();
    auto confirm = [this](const char* item) {
        CCVI::CMsgCCVConditionItemUserConfirmed::Sender().send(getConditionItemId(item));
        oxf::test::settle();
    };

    request("check", "C");
    // A single failure: the taken-back state of ThreaderLowered is delivered when the check has
    // already switched its sensors off again, so it causes no second answer.
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "C failed" }));
    EXPECT_EQ(states->take(), (std::vector<std::string> { "ThreaderLowered open to confirm" }));
    EXPECT_EQ(violations->take(), (std::vector<std::string> { "ThreaderLowered", "CNSUnblocked" }))
        << "an item with a report limit of 0 is not reported";
    confirm("ThreaderLowered");
    EXPECT_EQ(states->take(), (std::vector<std::string> { "ThreaderLowered fulfilled to confirm" }))
        << "confirmed while the set is not tested";
    EXPECT_TRUE(mResults->take().empty());

    // Asserted, the sensors stay on: the taken-back confirmation reaches
    // the threader's own sensor as a change, a second failure.
    request("assert", "C");
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "C failed", "C failed" }));
    EXPECT_EQ(
        violations->take(), (std::vector<std::string> { "ThreaderLowered", "CNSUnblocked", "ThreaderLowered" }));
    publish("CNSUnblocked", true);
    EXPECT_TRUE(mResults->take().empty()) << "the threader still waits for its confirmation";
    confirm("ThreaderLowered");
    // The confirmation closes the last item that counts. SwivelClosed is still open, but its limit
    // of 0 makes it count as fulfilled.
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "C ok" }));

    for (int i = 0; i < 2; ++i)
        CCVI::CMsgCCVConditionItemUserCancelled::Sender().send(getConditionItemId("SwivelClosed"));
    oxf::test::settle();
    publish("CNSUnblocked", false);
    CCVI::CMsgCCVConditionItemUserCancelled::Sender().send(getConditionItemId("CNSUnblocked"));
    oxf::test::settle();
    // Three cancels give two reports: the two for SwivelClosed share one, then the violation of
    // CNSUnblocked re-arms the set and the third cancel is reported again.
    EXPECT_EQ(mCancels->take(), (std::vector<std::string> { "C cancelled", "C cancelled" }));
    EXPECT_EQ(mResults->take(), (std::vector<std::string> { "C failed" }));
    EXPECT_EQ(violations->take(), (std::vector<std::string> { "CNSUnblocked" }));
    request("ignore", "C");
    // These logs belong to the test body, out of TearDown()'s reach, so they are dropped here on
    // the thread that made them.
    runOnMac([&] {
        states.reset();
        violations.reset();
    });
}

TEST(SewingToolRanges, IntersectionsOfRangeLists)
{
    // A list is flat, with a lower and an upper bound for each range: { -3, 3, 4, 5 } holds -3 to
    // 3 and 4 to 5. Cut with -4.5 to 4.5, the second range shrinks to 4 to 4.5. Ranges that only
    // touch leave a range of one point, and ranges apart leave an empty list.
    const struct {
        TRangeList a;
        TRangeList b;
        TRangeList expected;
    } cases[] = {
        { { -4.5, 4.5 }, { -3, 3 }, { -3, 3 } },
        { { -4.5, 4.5 }, { -3, 3, 4, 5 }, { -3, 3, 4, 4.5 } },
        { { 0, 1 }, { 1, 2 }, { 1, 1 } },
        { { 0, 1 }, { 2, 3 }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(intersectRanges(c.a, c.b), c.expected);
}

} // namespace
