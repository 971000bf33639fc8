/*
 * Derives condition item states from parameters, the drive state and the needle window, and
 * publishes them through CConditionServer. The servers that listen to parameters take a change
 * message only as a trigger and read the current values from PARI again. CParamServer and
 * CTestConditionServer publish a first state in their constructors, while the needle and tools
 * servers wait for a message. CCVCommonConditionServer builds the servers and owns them.
 */
#include "machine/ccv/cconditionservers.h"

#include "frame/bti/stringhelpers.h"
#include "machine/ccvi/cconditionitems.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <algorithm>

namespace CCV {

namespace {

    // The parameter's latest text; false when it has none.
    bool textOf(std::int32_t id, std::string& text)
    {
        PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!parameter.hasValue())
            return false;
        // A missing value and a value of another type both count as no text, and the caller's
        // string is then left as it was.
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        if (value == nullptr || !value->isString())
            return false;
        text = value->getString();
        return true;
    }

} // namespace

CParamServer::CParamServer(std::int32_t parameterId, bool expected, std::int32_t itemId, std::uint32_t violationDelayMs)
    : mItemId(itemId)
    , mViolationDelayMs(violationDelayMs)
    , mParameterId(parameterId)
    , mExpected(expected)
{
    // The first state goes out at once, even with a violation delay set, so the item has a state
    // before the first change message.
    listenToParameter(parameterId, true);
    publish(mItemId, matches(), false);
}

bool CParamServer::matches() const
{
    // An unreadable value never matches, whichever value is expected. Two servers on one parameter
    // with opposite expectations are then both unfulfilled.
    bool value = false;
    return PARI::getBoolParameterValue(static_cast<PARI::PARAM_ID>(mParameterId), value) && value == mExpected;
}

void CParamServer::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (message.getParameter().isNull() || message.getParameter()->getId() != mParameterId)
        return;
    // A match is published without delay. A timer already running is not stopped; its handler
    // looks at the value again.
    if (matches()) {
        publish(mItemId, true, false);
    } else if (mViolationDelayMs == 0) {
        // Without a delay the timer is never used.
        publish(mItemId, false, false);
    } else if (!mTimerArmed) {
        // The flag keeps repeated mismatches from starting a second timer.
        mTimerArmed = true;
        startTimerOnce(mViolationDelayMs);
    }
}

void CParamServer::onMessage(const MSGI::CMsgTimer&)
{
    // Cleared before the check, so that a later mismatch can arm the timer again.
    mTimerArmed = false;
    // On a match there is nothing to send, because the change message that brought it has already
    // published it.
    if (!matches())
        publish(mItemId, false, false);
}

void CParamServer::onMessage(const CCVI::CMsgCCVConditionItemViolated& message)
{
    // This only sends a request. The item's own state moves when the parameter change comes back
    // through the handler above.
    if (message.mItemId == mItemId
        && PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::getReceiverCount(mParameterId) != 0)
        sendBool(mParameterId, mExpected);
}

CNeedleZServer::CNeedleZServer(bool top)
    : mTop(top)
{
    // Watching starts right away, without waiting for a first drive state message.
    registerWindow(window(), 0);
}

void CNeedleZServer::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    if (message.mState == 0)
        registerWindow(window(), 0);
    else
        unregisterWindow(window());
}

void CNeedleZServer::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.getWindowName() != window())
        return;
    mInWindow = message.mInWindow;
    // Only the top server publishes, always for item 21; one built with top = false just remembers
    // the flag.
    if (mTop)
        publish(21, mInWindow, false);
}

CTestConditionServer::CTestConditionServer(std::int32_t parameterId, const std::string& reference, std::int32_t itemId)
    : mItemId(itemId)
    , mParameterId(parameterId)
    , mReference(reference)
{
    listenToParameter(parameterId, true);
    publish(mItemId, differs(), false);
}

bool CTestConditionServer::differs() const
{
    std::string text;
    // With the reference "93", the text "93" gives false, "12" gives true, and no text gives
    // false.
    return textOf(mParameterId, text) && text != mReference;
}

void CTestConditionServer::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (!message.getParameter().isNull() && message.getParameter()->getId() == mParameterId)
        publish(mItemId, differs(), false);
}

CEmbroideryToolsServer::CEmbroideryToolsServer(std::vector<std::int32_t> layerModes, std::int32_t itemId)
    : mItemId(itemId)
    , mLayerModes(std::move(layerModes))
{
    // Three parameters for each of the three tools and the layer mode: a change of one of them can
    // change the result.
    for (const std::int32_t id : { PARI::ZEL_PRESSER_FOOT_NAME, PARI::ZEL_PRESSER_FOOT_RECOMMENDATION,
             PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, PARI::ZEL_STITCH_PLATE_NAME, PARI::ZEL_STITCH_PLATE_RECOMMENDATION,
             PARI::ZEL_STITCH_PLATE_ALTERNATIVES, PARI::ZEL_NEEDLE_NAME, PARI::ZEL_NEEDLE_RECOMMENDATION,
             PARI::ZEL_NEEDLE_ALTERNATIVES, PARI::EBY_LAYER_MODE })
        listenToParameter(id, true);
}

bool CEmbroideryToolsServer::fits(std::int32_t nameId, std::int32_t recommendationId, std::int32_t alternativesId)
{
    std::string name;
    std::string recommendation;
    if (!textOf(nameId, name) || !textOf(recommendationId, recommendation))
        return false;
    // The alternatives are read only after this comparison fails, so they may be missing when the
    // recommended tool is mounted.
    if (name == recommendation)
        return true;
    std::string alternatives;
    if (!textOf(alternativesId, alternatives))
        return false;
    std::vector<std::string> pieces;
    BTI::splitString(alternatives, ",", pieces);
    for (std::string& piece : pieces) {
        // "3, 26" splits into "3" and " 26"; without trimming, "26" would not be found. Whole
        // pieces are compared, so "2" does not match "26".
        BTI::trimSpaces(piece);
        if (piece == name)
            return true;
    }
    return false;
}

void CEmbroideryToolsServer::onMessage(const PARI::CMsgPARParameterChanged&)
{
    // Outside its own layer modes the server stays silent, and the item keeps the state last
    // published.
    std::int32_t layerMode = 0;
    if (!PARI::getIntParameterValue(PARI::EBY_LAYER_MODE, layerMode)
        || std::find(mLayerModes.begin(), mLayerModes.end(), layerMode) == mLayerModes.end())
        return;
    // The foot must have a recommendation, or the result stays false. Plate and needle are checked
    // only if they have one, and only while the result is still true.
    bool ok = false;
    if (PARI::getParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION).hasValue())
        ok = fits(
            PARI::ZEL_PRESSER_FOOT_NAME, PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, PARI::ZEL_PRESSER_FOOT_ALTERNATIVES);
    if (ok && PARI::getParameter(PARI::ZEL_STITCH_PLATE_RECOMMENDATION).hasValue())
        ok = fits(
            PARI::ZEL_STITCH_PLATE_NAME, PARI::ZEL_STITCH_PLATE_RECOMMENDATION, PARI::ZEL_STITCH_PLATE_ALTERNATIVES);
    if (ok && PARI::getParameter(PARI::ZEL_NEEDLE_RECOMMENDATION).hasValue())
        ok = fits(PARI::ZEL_NEEDLE_NAME, PARI::ZEL_NEEDLE_RECOMMENDATION, PARI::ZEL_NEEDLE_ALTERNATIVES);
    publish(mItemId, ok, !ok);
}

CCVCommonConditionServer::CCVCommonConditionServer()
{
    struct CParamRow {
        std::int32_t parameterId;
        bool expected;
        const char* item;
        std::uint32_t delayMs;
    };
    // Row order is the order of the first states, as each constructor publishes.
    const CParamRow params[] = {
        { PARI::ZEL_FEED_DOG_IS_UP, true, "FeedDogRaised", 0 },
        { PARI::ZEL_FEED_DOG_IS_UP, false, "FeedDogLowered", 0 },
        { PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, false, "FrontCoverIsClosed", 0 },
        { PARI::ZEL_OVERLOCK_FRONTCOVER_OPEN, true, "FrontCoverIsOpen", 0 },
        { PARI::ZEL_PRESSER_FOOT_IS_UP, true, "PresserFootRaised", 0 },
        { PARI::ZEL_PRESSER_FOOT_IS_UP, false, "PresserFootLowered", 600 },
        { PARI::VSR_PRESSER_FOOT_INSTALLED, true, "VsrFootAttached", 0 },
        { PARI::ZEL_UPPER_FEED_IS_ACTIVATED, true, "UpperFeedActivated", 0 },
        { PARI::ZEL_UPPER_FEED_IS_ACTIVATED, false, "UpperFeedDeactivated", 0 },
        { PARI::ZEL_THREADLESS_STITCHING, true, "ThreadlessStitchingActivated", 0 },
        { PARI::ZEL_THREADLESS_STITCHING, false, "ThreadlessStitchingDeactivated", 0 },
    };
    for (const CParamRow& row : params)
        mServers.push_back(std::make_unique<CParamServer>(
            row.parameterId, row.expected, CCVI::getConditionItemId(row.item), row.delayMs));
    mServers.push_back(std::make_unique<CNeedleZServer>(true));
    struct CToolsRow {
        std::vector<std::int32_t> layerModes;
        const char* item;
    };
    // No layer mode appears in two rows, so a change updates at most one of these items.
    const CToolsRow tools[] = {
        { { 0, 23 }, "EmbroideryToolsClearance" },
        { { 21 }, "PunchToolsClearance" },
        { { 1, 2, 3, 4 }, "CutToolsClearance" },
        { { 6, 7, 8, 9 }, "CrystalToolsClearance" },
        { { 5 }, "PaintToolsClearance" },
        { { 22 }, "CouchingToolsClearance" },
        { { 20 }, "LoopingToolsClearance" },
    };
    for (const CToolsRow& row : tools)
        mServers.push_back(
            std::make_unique<CEmbroideryToolsServer>(row.layerModes, CCVI::getConditionItemId(row.item)));
    mServers.push_back(std::make_unique<CTestConditionServer>(
        PARI::ZEL_PRESSER_FOOT_NAME, "93", CCVI::getConditionItemId("AttachSewPresserFoot")));
}

} // namespace CCV
