/*
 * Checks the condition servers and the manager around them by sending messages and comparing what
 * comes back as text. The fixture creates its logs first, boot() then starts a CCCVMGR, and the
 * set() helper publishes a parameter and settles before the test goes on. Taking a log empties it,
 * so each comparison covers just what happened since the previous take(). The item state registry
 * drops repeated states, which is why many expected lists are shorter than the number of parameter
 * changes.
 */
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cwindowmanager.h"
#include "frame/thm/cthreadmgr.h"
#include "machine/ccv/cccvmgr.h"
#include "machine/ccv/cccvmsghandler.h"
#include "machine/ccv/cconditionservers.h"
#include "machine/ccv/cconditionsetdescriptorlist.h"
#include "machine/ccv/csewingtools.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace CCV;
using CCVI::CMsgCCVConditionItemStateChanged;
using CCVI::getConditionItemId;
using MAC::test::CMessageLog;

using CItemLog = CMessageLog<CMsgCCVConditionItemStateChanged::Receiver, CMsgCCVConditionItemStateChanged>;
using CParameterLog
    = CMessageLog<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver, PARI::CMsgPARParameterChanged>;
using CRequestLog
    = CMessageLog<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver, PARI::CMsgPARChangeParameter>;
using CResultLog = CMessageLog<CCVI::CMsgCCVConditionSetResult::Receiver, CCVI::CMsgCCVConditionSetResult>;

// Gives the text used on the right of "id=" in the logs. Numbers of a vector are joined with
// blanks; other values use the variant's own text form, which for a bool ends in a blank, as in
// "55=1 ".
std::string valueText(PARI::CParameter& parameter)
{
    PARI::CVariant* value = parameter.getValue(PARI::LAYER_TEMP);
    // The dash keeps a missing value apart from an empty vector: the first logs as "515=-", the
    // second as "373=".
    if (value == nullptr || value->isEmpty())
        return "-";
    if (value->isDoubleVector()) {
        std::ostringstream text;
        // The stream position is 0 only before the first number, so no blank leads the text.
        for (const double v : value->getDoubleVector())
            text << (text.tellp() > 0 ? " " : "") << v;
        return text.str();
    }
    std::string text;
    value->toText(text);
    return text;
}

// The condition checks' objects on the thread "MAC", with what they send.
class ConditionServersTest : public MAC::test::CMacFixture {
protected:
    void SetUp() override
    {
        CMacFixture::SetUp();
        // The registry outlives a single test. States left in it would make a first state look
        // unchanged and keep it out of the log.
        CMsgCCVConditionItemStateChanged::resetRegistry();
        runOnMac([this] {
            // The logs must exist before boot(), or the states published while the servers are
            // constructed would be missed.
            mItems = std::make_unique<CItemLog>([](const CMsgCCVConditionItemStateChanged& m) {
                // An entry reads "Name 1" or "Name 0", with " confirm" added when the user has to
                // confirm.
                return std::string(CCVI::getConditionItemName(m.mItemId)) + (m.mFulFilled ? " 1" : " 0")
                    + (m.mNeedsUserConfirmation ? " confirm" : "");
            });
            mParameters = std::make_unique<CParameterLog>([](const PARI::CMsgPARParameterChanged& m) {
                return std::to_string(m.getParameter()->getId()) + "=" + valueText(*m.getParameter());
            });
            for (const std::int32_t id : { PARI::ZEL_ALLOWED_NEEDLE_PENETRATION_RANGE,
                     PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, PARI::ZEL_NEEDLE_BAR_BARRIER, PARI::ZEL_NEEDLE_WIDTH_RANGE })
                mParameters->listenToParameter(id, true);
        });
    }
    void TearDown() override
    {
        runOnMac([this] {
            // The manager goes before the logs, on the thread it was created on.
            mManager.reset();
            mItems.reset();
            mParameters.reset();
            mRequests.reset();
        });
        CMsgCCVConditionItemStateChanged::resetRegistry();
        CMacFixture::TearDown();
    }
    void boot()
    {
        // A test that needs a parameter value to be known at start publishes it before this call,
        // as the delay test does with the lifted foot.
        runOnMac([this] {
            mManager = std::make_unique<CCCVMGR>();
            THM::registerThreadOwner(mManager.get());
            mManager->doCreateSubSystem();
        });
    }
    // The owner of the parameter's change requests.
    void ownParameter(std::int32_t id)
    {
        runOnMac([this, id] {
            // Listening is enough to count as a receiver, which is what CParamServer looks for
            // before it sends a request. The log only records the request and does not change the
            // parameter. A second call replaces the first log.
            mRequests = std::make_unique<CRequestLog>([](const PARI::CMsgPARChangeParameter& m) {
                return std::to_string(m.getParameter()->getId()) + "=" + valueText(*m.getParameter());
            });
            mRequests->listenToParameter(id, true);
        });
    }
    template <class T> void set(std::int32_t id, T value)
    {
        // The argument's type selects the variant's type, so callers write std::string("26") or
        // std::int32_t { 23 } instead of bare literals.
        mPublisher.send(
            PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
        // Settling here lets the caller take the logs directly after the change.
        oxf::test::settle();
    }
    // A template parameter cannot be deduced from a braced list; the vector parameter here gives
    // the list its type.
    void setRanges(std::int32_t id, std::vector<double> values) { set(id, values); }
    void enterRunMode(SYMI::ERunModes mode)
    {
        MACI::CMsgMACSystemModeChanged::Sender().send(static_cast<std::int32_t>(mode), 0);
        oxf::test::settle();
    }

    std::unique_ptr<CCCVMGR> mManager;
    std::unique_ptr<CItemLog> mItems;
    std::unique_ptr<CParameterLog> mParameters;
    std::unique_ptr<CRequestLog> mRequests;
    std::unique_ptr<CResultLog> mResultLog;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mPublisher;
};

TEST_F(ConditionServersTest, TheParameterAndTestServersPublishTheirFirstStatesInTableOrder)
{
    boot();
    // Before the parameter model published anything, nothing matches.
    const std::vector<std::string> first = mItems->take();
    // The eleven rows of the parameter table come first, then the text server. The needle and
    // tools items are absent because their servers publish nothing on construction.
    // PresserFootLowered is there at once in spite of its 600 ms delay.
    EXPECT_EQ(first,
        (std::vector<std::string> { "FeedDogRaised 0", "FeedDogLowered 0", "FrontCoverIsClosed 0", "FrontCoverIsOpen 0",
            "PresserFootRaised 0", "PresserFootLowered 0", "VsrFootAttached 0", "UpperFeedActivated 0",
            "UpperFeedDeactivated 0", "ThreadlessStitchingActivated 0", "ThreadlessStitchingDeactivated 0",
            "AttachSewPresserFoot 0" }));

    set(PARI::ZEL_PRESSER_FOOT_NAME, std::string("93"));
    set(PARI::ZEL_PRESSER_FOOT_NAME, std::string("12"));
    set(PARI::ZEL_FEED_DOG_IS_UP, true);
    // "93" is the reference text, so the item stays 0 and nothing is logged; "12" makes it 1.
    // FeedDogLowered was 0 already and stays so.
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "AttachSewPresserFoot 1", "FeedDogRaised 1" }));
}

// The delay belongs to PresserFootLowered: lifting the foot withdraws that item only after 600 ms,
// while PresserFootRaised follows at once.
TEST_F(ConditionServersTest, ThePresserFootCountsAsRaisedOnlyAfterItsDelay)
{
    set(PARI::ZEL_PRESSER_FOOT_IS_UP, false);
    // The foot is down before the start, so PresserFootLowered begins as fulfilled and has a state
    // to lose.
    boot();
    mItems->take();
    set(PARI::ZEL_PRESSER_FOOT_IS_UP, true);
    advance(300);
    set(PARI::ZEL_PRESSER_FOOT_IS_UP, false);
    // 300 + 400 ms passes the timer's end at 600 ms. The foot is down again by then, so the
    // handler publishes nothing.
    advance(400);
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "PresserFootRaised 1", "PresserFootRaised 0" }));

    set(PARI::ZEL_PRESSER_FOOT_IS_UP, true);
    // The earlier timer has run out and cleared its flag, so this lift starts a full new delay:
    // silent at 599 ms, published at 600 ms.
    advance(599);
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "PresserFootRaised 1" }));
    advance(1);
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "PresserFootLowered 0" }));
}

TEST_F(ConditionServersTest, AViolationAsksTheParameterOwnerForTheExpectedValue)
{
    boot();
    // With no receiver for the parameter's change requests, the server sends nothing for this
    // first report.
    CCVI::CMsgCCVConditionItemViolated::Sender().send(getConditionItemId("FeedDogRaised"));
    oxf::test::settle();
    ownParameter(PARI::ZEL_FEED_DOG_IS_UP);
    CCVI::CMsgCCVConditionItemViolated::Sender().send(getConditionItemId("FeedDogRaised"));
    oxf::test::settle();
    // 55 is the feed dog parameter's id. The single entry belongs to the second report and carries
    // the expected value, true.
    EXPECT_EQ(mRequests->take(), (std::vector<std::string> { "55=1 " })) << "none without an owner";
}

TEST_F(ConditionServersTest, EmbroideryToolsFitByRecommendationOrAlternative)
{
    boot();
    mItems->take();
    set(PARI::ZEL_PRESSER_FOOT_NAME, std::string("26"));
    // A foot name other than "93" fulfils this item, whatever the tools servers make of it.
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "AttachSewPresserFoot 1" }));
    set(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, std::string("15"));
    set(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, std::string("3, 26"));
    EXPECT_EQ(mItems->take(), (std::vector<std::string> {})) << "no layer mode yet";
    set(PARI::EBY_LAYER_MODE, std::int32_t { 23 });
    set(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, std::string("3,4"));
    // Mode 23 belongs to the first tools row. Foot "26" is not the recommended "15" but is in "3,
    // 26", giving 1; with "3,4" it fits neither, giving 0 with confirmation.
    EXPECT_EQ(mItems->take(),
        (std::vector<std::string> { "EmbroideryToolsClearance 1", "EmbroideryToolsClearance 0 confirm" }));
}

TEST_F(ConditionServersTest, EmbroideryToolsNeedPlateAndNeedleToFitAfterTheFoot)
{
    boot();
    mItems->take();
    set(PARI::EBY_LAYER_MODE, std::int32_t { 5 });
    // Mode 5 selects the paint row, and the result starts as false until the foot has a
    // recommendation.
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "PaintToolsClearance 0 confirm" })) << "no recommendation";
    set(PARI::ZEL_PRESSER_FOOT_NAME, std::string("26"));
    set(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, std::string("26"));
    set(PARI::ZEL_STITCH_PLATE_RECOMMENDATION, std::string("P1"));
    set(PARI::ZEL_STITCH_PLATE_NAME, std::string("P2"));
    set(PARI::ZEL_STITCH_PLATE_ALTERNATIVES, std::string(" P3 ,P2 "));
    set(PARI::ZEL_NEEDLE_RECOMMENDATION, std::string("N1"));
    set(PARI::ZEL_NEEDLE_NAME, std::string("N1"));
    // Another layer mode's item; names compare case by case.
    set(PARI::EBY_LAYER_MODE, std::int32_t { 21 });
    set(PARI::ZEL_NEEDLE_NAME, std::string("n1"));
    // The paint item rises when the foot is recommended, falls when plate "P1" is recommended with
    // no plate named, and rises once " P3 ,P2 " holds "P2". The needle's recommendation and name
    // repeat that fall and rise. Mode 21 then moves the result to the punch item and leaves the
    // paint item at 1, and "n1" does not equal "N1".
    EXPECT_EQ(mItems->take(),
        (std::vector<std::string> { "AttachSewPresserFoot 1", "PaintToolsClearance 1", "PaintToolsClearance 0 confirm",
            "PaintToolsClearance 1", "PaintToolsClearance 0 confirm", "PaintToolsClearance 1", "PunchToolsClearance 1",
            "PunchToolsClearance 0 confirm" }));
}

// The top window is watched only while the shaft is not being positioned.
TEST_F(ConditionServersTest, TheNeedleTopItemFollowsItsWindowWhileTheDriveStands)
{
    boot();
    mItems->take();
    auto window = [this](bool in) {
        runOnMac([in] {
            UMSI::CMsgUMSPositionWindowReached::Sender().sendMessage(
                UMSI::CMsgUMSPositionWindowReached::create(true, std::string(CNeedleZServer::kTopWindow), in, 1, 5000));
        });
        oxf::test::settle();
    };
    auto drive = [](std::int32_t state) {
        UMSI::CMsgUMSDriveState::Sender states;
        auto* message = UMSI::CMsgUMSDriveState::create(true);
        message->mState = state;
        states.sendMessage(message);
        oxf::test::settle();
    };
    const std::string top = CNeedleZServer::kTopWindow;
    // The one receiver is the registration made in the server's constructor; no drive state has
    // been sent yet.
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(top), 1u);
    // The server published nothing at boot, so this first 0 counts as a change and is logged.
    window(false);
    // A state other than 0 takes the window's registration away, and state 0 below brings it back.
    drive(1);
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(top), 0u);
    window(true);
    drive(0);
    EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(top), 1u);
    window(true);
    EXPECT_EQ(mItems->take(), (std::vector<std::string> { "NeedleZPositionTop 0", "NeedleZPositionTop 1" }));
}

TEST_F(ConditionServersTest, TheSewingToolsGiveNeedlePenetrationAndNeedleBarRanges)
{
    boot();
    // Each case sets this parameter itself, so logging it would mix the input with the derived
    // values.
    runOnMac([this] { mParameters->listenToParameter(PARI::ZEL_NEEDLE_WIDTH_RANGE, false); });
    // Second case: the plate's -4.5 to 4.5 cuts the foot's openings to -3 to 3 and 4 to 4.5. The
    // needle reaches 0.6 to each side, which leaves -2.4 to 2.4 in the first; the second is 0.5
    // wide, too narrow for a needle of 1.2. Foot "45" keeps the needle bar at 0 although its
    // opening would allow more.
    const struct {
        const char* foot;
        std::vector<double> footRange;
        std::vector<double> needle;
        std::vector<std::string> published;
        const char* fits;
    } cases[] = {
        { "20", { -3, 3 }, { 0, 0 }, { "360=-3 3", "373=-3 3", "515=-" }, "AdequateSewingTool 1" },
        { "20", { -3, 3, 4, 5 }, { -0.6, 0.6 }, { "360=-3 3 4 4.5", "373=-2.4 2.4", "515=-" }, nullptr },
        // Wider than every opening.
        { "20", { -3, 3 }, { -4, 4 }, { "360=-3 3", "373=", "515=-" }, "AdequateSewingTool 0" },
        { "45", { -3, 3 }, { -0.6, 0.6 }, { "360=-3 3", "373=0 0", "515=-" }, "AdequateSewingTool 1" },
    };
    setRanges(PARI::ZEL_STITCH_PLATE_WIDTH_RANGE, { -4.5, 4.5 });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.published[0] + " " + c.published[1]);
        set(PARI::ZEL_PRESSER_FOOT_NAME, std::string(c.foot));
        setRanges(PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE, c.footRange);
        // Setting the foot also causes messages. Emptying both logs here leaves only those caused
        // by the needle's range.
        mParameters->take();
        mItems->take();
        setRanges(PARI::ZEL_NEEDLE_WIDTH_RANGE, c.needle);
        EXPECT_EQ(mParameters->take(), c.published);
        const std::vector<std::string> items = mItems->take();
        // A null text means the case does not check the items.
        if (c.fits != nullptr) {
            EXPECT_EQ(items, (std::vector<std::string> { c.fits }));
        }
    }
    // The foot's barrier goes to the needle bar as it is.
    mParameters->take();
    setRanges(PARI::ZEL_PRESSER_FOOT_WIDTH_BARRIER, { -1, 1 });
    // The first two values are still those of the last case, foot "45".
    EXPECT_EQ(mParameters->take(), (std::vector<std::string> { "360=-3 3", "373=0 0", "515=-1 1" }));
}

TEST_F(ConditionServersTest, ANeedleNameLoadsItsParameterSet)
{
    // The set's name is "ZEL_NEEDLE_" followed by the needle's name, so it is found for the needle
    // "STD" below.
    PARI::CParamSetPacker stored("ZEL_NEEDLE_STD");
    stored.getParamSet().addParameter(PARI::CParameterPtr(
        new PARI::CParameter(PARI::ZEL_NEEDLE_WIDTH_RANGE, new PARI::CVariant(std::vector<double> { -0.5, 0.5 }))));
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(stored);
    // The serialized set is placed in the fixture's storage, where loading by name finds it.
    mPersistence->stored["ZEL_NEEDLE_STD"] = xml;
    boot();
    mParameters->take();
    set(PARI::ZEL_NEEDLE_NAME, std::string("STD"));
    // 330 is the needle width range, the one parameter in the stored set; naming the needle
    // publishes it.
    EXPECT_EQ(mParameters->take(), (std::vector<std::string> { "330=-0.5 0.5" }));
    set(PARI::ZEL_NEEDLE_NAME, std::string("NONE"));
    set(PARI::ZEL_STITCH_PLATE_NAME, std::string("NONE"));
    // Nothing is stored for "NONE". Each failed load leaves a trace text with the full set name,
    // and plates use the prefix "ZEL_STP_".
    EXPECT_EQ(texts("CCV"),
        (std::vector<std::string> {
            "Failed to load Needle-Params: ZEL_NEEDLE_NONE", "Failed to load Stitchplate-Params: ZEL_STP_NONE" }));
}

TEST_F(ConditionServersTest, ThreadlessStitchingFollowsToolsLayerModeAndRunMode)
{
    boot();
    // The log starts before the run mode changes, so that the requests made on entering Embroidery
    // are included.
    ownParameter(PARI::ZEL_THREADLESS_STITCHING);
    enterRunMode(SYMI::ERunModes::Embroidery);
    set(PARI::EBY_LAYER_MODE, std::int32_t { 5 });
    set(PARI::ZEL_NEEDLE_NAME, std::string("PUNCH"));
    set(PARI::EBY_LAYER_MODE, std::int32_t { 0 });
    // 440 is the threadless stitching parameter. The same value can appear twice in a row, as
    // requests are not reduced to changes the way item states are.
    EXPECT_EQ(mRequests->take(), (std::vector<std::string> { "440=0 ", "440=1 ", "440=1 ", "440=0 " }));
    // Into Sewing with a punch needle: required, and nothing is asked on
    // entry; back in Sewing after another mode nothing either.
    enterRunMode(SYMI::ERunModes::Sewing);
    EXPECT_EQ(mRequests->take(), (std::vector<std::string> {}));
}

TEST_F(ConditionServersTest, UnwatchedAndUnlimitedItemsDoNotFailASet)
{
    // The lambda runs at once, and its list is destroyed after writing the XML; only the text
    // stays in storage for doReadConfiguration().
    mPersistence->stored[CConditionSetDescriptorList::kClassName] = [] {
        CConditionSetDescriptorList list;
        auto* descriptor = new CConditionSetDescriptor();
        descriptor->mConditions = { "FeedDogRaised", "ThreaderLowered" };
        // The list takes over the descriptor and deletes it, so the test must not.
        list.add("S", descriptor);
        std::string xml;
        SERI::CStringBufferWriter writer(xml);
        SERI::CObj2XMLStreamer out(&writer);
        out.streamObject(list);
        return xml;
    }();
    boot();
    bool read = false;
    runOnMac([this, &read] { read = mManager->doReadConfiguration(); });
    ASSERT_TRUE(read);
    runOnMac([this] {
        mResultLog = std::make_unique<CResultLog>(
            [](const CCVI::CMsgCCVConditionSetResult& m) { return std::string(m.mOk ? "ok" : "failed"); });
    });
    // None of the common condition servers publishes this item, so the test sends its state
    // itself.
    CMsgCCVConditionItemStateChanged::Sender().send(getConditionItemId("ThreaderLowered"), false, false);
    auto check = [this] {
        CCVI::CMsgCCVCheckConditionSet::Sender().send(std::string("S"), false);
        oxf::test::settle();
    };
    // Both items of the set are 0 here, so this check fails.
    check();
    // The feed dog is not watched in Sewing with its monitor off; a limit of
    // 0 lets the threader's item count as fulfilled.
    set(PARI::SEW_FEED_DOG_MONITOR_IS_ON, false);
    enterRunMode(SYMI::ERunModes::Sewing);
    CMsgCCVConditionItemStateChanged::setViolationReportLimit(getConditionItemId("ThreaderLowered"), 0);
    check();
    // Neither item became fulfilled between the checks; the monitor setting with the run mode and
    // the limit of 0 turn the result to "ok".
    EXPECT_EQ(mResultLog->take(), (std::vector<std::string> { "failed", "ok" }));
    // TearDown() does not reset this log, so it is released here on the thread that created it.
    runOnMac([this] { mResultLog.reset(); });
}

} // namespace
