/*
 * Builds the list of stitches that shows the current combination and hands it out, as a complete
 * snapshot or as a delta for one pattern. Requests are only noted; the next sendSnapShot has the
 * processor fill the shared working list through releaseSnapShot, which also publishes the pattern
 * and combination sizes, and then sends a copy. getSnapShot builds at once and returns the working
 * list itself. adjustElementPointer uses the same list to turn the processor's action index into
 * an index in the drawn stitches, keeping a repeat count and an offset from one call to the next.
 */
#include "swc/swc/cswcstitchsnapshot.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/swcparametervalue.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace SWC {

namespace {

    // mm from 0.001 mm, on a 0.001 grid with halves away from zero.
    float toMm(std::int32_t thousandths)
    {
        // Dividing by 1000.0 keeps the fraction that an integer division would drop: 2250 becomes
        // 2.25.
        return static_cast<float>(CSWCHelper::roundTo(thousandths / 1000.0, 0.001));
    }

    // Sets a size in the default layer of the processor. The callers pass a null position for the
    // combination and for the current pattern, and a position record for the other patterns.
    void handSize(USPI::IUniversalSewingProcessor& processor, PARI::PARAM_ID id, float value,
        const USPI::CElementPositionRecord* position, bool force)
    {
        processor.setControlLinkValue(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))),
            position, true, true, force, PARI::LAYER_DEFAULT);
    }

    template <class... A> std::string format(const char* pattern, A... args)
    {
        // snprintf cuts off text beyond 63 characters, so only short fields may be formatted here.
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), pattern, args...);
        return buffer;
    }

} // namespace

CSwcStitchSnapShot::CSwcStitchSnapShot(ISewingController& controller)
    : mWorking(new SWCI::CSewCombinationStitches())
    , mController(controller)
{
    mWorking->clear();
}

CSwcStitchSnapShot::~CSwcStitchSnapShot() = default;

// Notes what the next sendSnapShot has to build; nothing is built here. A negative pattern asks
// for the complete combination.
void CSwcStitchSnapShot::requestSnapShot(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    if (!mController.isStitchSnapShotEnabled())
        return;
    if (pattern < 0)
        mCompleteRequested = true;
    // A pending request that must become complete keeps its place.
    if (mRequestPending && mCompleteNeeded) {
        // A later delta cannot narrow a waiting complete request: after a request for -1, one for
        // pattern 3 leaves -1 in place, and the list goes out as complete.
        mRequestedPattern = -1;
        return;
    }
    mRequestedPattern = pattern;
    mRequestedSegment = segment;
    mRequestedAction = action;
    if (mCompleteRequested)
        mCompleteNeeded = true;
    mRequestPending = true;
}

// Does the same as requestSnapShot with a negative pattern, with all three indices set to -1.
void CSwcStitchSnapShot::requestCompleteSnapShot()
{
    if (!mController.isStitchSnapShotEnabled())
        return;
    mCompleteRequested = true;
    if (mRequestPending && mCompleteNeeded) {
        mRequestedPattern = -1;
        return;
    }
    mRequestedPattern = mRequestedSegment = mRequestedAction = -1;
    mCompleteNeeded = true;
    mRequestPending = true;
}

void CSwcStitchSnapShot::clearSnapShot()
{
    if (!mController.isStitchSnapShotEnabled())
        return;
    mWorking->clear();
    // With no request waiting, this flag alone makes the next sendSnapShot deliver the emptied
    // list.
    mChanged = true;
    mCompleteNeeded = true;
}

// Sends the working list if it was stretched, rebuilt with changes or cleared, and returns whether
// it did. When the stretch succeeds, a waiting request stays pending and is served by a later
// call.
bool CSwcStitchSnapShot::sendSnapShot(std::int32_t pattern, double stretchFactor)
{
    // A stretched pattern is sent without asking the processor.
    const bool modified = pattern >= 0 && mWorking->stretchPattern(pattern, stretchFactor);
    if (mRequestPending && !modified) {
        // The result is not needed here: for an empty combination the release returns false but
        // sets mChanged, so the cleared list still goes out below.
        releaseSnapShot(mRequestedPattern, mRequestedSegment, mRequestedAction);
        mCompleteNeeded = false;
        mRequestPending = false;
    }
    if (!mChanged && !modified)
        return false;
    // The kind follows the last noted request, even when this send comes from a stretch or a clear
    // and no request is waiting.
    const bool complete = mRequestedPattern < 0;
    ++mSendCount;
    traceSnapShot();
    // The receivers get their own list because mWorking is cleared, stretched and refilled in
    // place.
    SWCI::RcSewCombinationStitchesPtr sent(new SWCI::CSewCombinationStitches());
    mWorking->copyTo(*sent);
    send(sent, complete);
    traceText(TCSI::eTraceInfo, complete ? " ====> sent snapshot as complete one " : " ====> sent snapshot as delta ");
    mChanged = false;
    mCompleteRequested = false;
    return true;
}

// Refills mWorking from the processor and passes the results on to the controller. Returns false
// when the configuration switches snapshots off, which leaves the list as it was, or when there is
// nothing processed to show, which clears it. The action index appears only in the trace.
bool CSwcStitchSnapShot::releaseSnapShot(std::int32_t aPatternIdx, std::int32_t aSegmentIdx, std::int32_t aActionIdx)
{
    const CSwcConfiguration* configuration = mController.getItsCSwcConfiguration();
    const std::int32_t want = configuration != nullptr ? configuration->MyWantGetSnapShot() : 0;
    if (want == 0) {
        traceText(TCSI::eTraceWarning,
            " ======> the SnapShot is switched off due to ---> MyWantGetSnapShot() == 0 !!! "
            " CSwcStitchSnapShot::releaseSnapShot(aPatternIdx = "
                + std::to_string(aPatternIdx) + " , aSegmentIdx = " + std::to_string(aSegmentIdx)
                + " , aActionIdx = " + std::to_string(aActionIdx) + " ) ");
        return false;
    }
    // With the setting 2 the processor gets -1 for pattern and segment whatever was asked, as for
    // a complete request.
    if (want == 2)
        aPatternIdx = aSegmentIdx = -1;
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr || processor->isCombinationEmpty() || !processor->isProcessed()) {
        mWorking->clear();
        mChanged = true;
        mCompleteNeeded = true;
        return false;
    }
    bool inRange = true;
    double first = 0.0;
    double second = 0.0;
    PARI::CParameterPtr needleBarRange = PARI::getParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE);
    mChanged = processor->getVisualStitchSnapshot(
        aPatternIdx, aSegmentIdx, *mWorking, needleBarRange, inRange, first, second);
    mController.setBaseAxisFlag(mWorking->hasInterpolatedStitches());
    // Both size methods read mWorking, so they must run after the processor has filled it.
    publishPatternSizes();
    publishCombinationSize();
    mController.notifyPositionInRange(inRange);
    mController.notifyMaxDifferenceCoords(false);
    mController.notifyMoveCoordinate(first);
    return true;
}

// The size is the distance between the outermost coordinates: bounds in X of -2250 and 2250 give a
// width of 4.5 mm.
void CSwcStitchSnapShot::publishCombinationSize()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
    mWorking->getBounds(minX, minY, maxX, maxY);
    handSize(*processor, PARI::SEW_COMBINATION_OVERALL_LENGTH, toMm(maxY - minY), nullptr, false);
    handSize(*processor, PARI::SEW_COMBINATION_OVERALL_WIDTH, toMm(maxX - minX), nullptr, false);
}

bool CSwcStitchSnapShot::publishPatternSizes()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return false;
    const std::int32_t current = CSWCHelper::getCurrentPatternIndex();
    // In length control outside the combination mode, the patterns are published with length 0;
    // their width is still the measured one.
    const bool lengthless = !mController.isCombinationMode() && mController.isLengthControlMode();
    for (const SWCI::RcSewPatternStitchesPtr& pattern : mWorking->getPatterns()) {
        const std::int32_t index = pattern->getPatternIndex();
        std::int32_t width = 0;
        std::int32_t height = 0;
        pattern->getExtent(width, height);
        const float length = lengthless ? 0.0F : toMm(height);
        USPI::CElementPositionRecord position;
        position.mPatternIndex = index;
        // The current pattern is set without a position and with force; the others are addressed
        // by their pattern index and not forced.
        const bool isCurrent = index == current;
        handSize(*processor, PARI::SEW_PATTERN_OVERALL_LENGTH, length, isCurrent ? nullptr : &position, isCurrent);
        handSize(*processor, PARI::SEW_PATTERN_OVERALL_WIDTH, toMm(width), isCurrent ? nullptr : &position, isCurrent);
    }
    return !mWorking->getPatterns().empty();
}

// Builds a snapshot immediately, bypassing the noted requests: the whole combination in
// combination mode, otherwise the current pattern. Returns null if the release fails. The result
// is mWorking itself, so later builds, clears and stretches show in it.
SWCI::RcSewCombinationStitchesPtr CSwcStitchSnapShot::getSnapShot(bool openRange)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    const std::int32_t pattern = mController.isCombinationMode() ? -1 : CSWCHelper::getCurrentPatternIndex();
    float range = 9.0F;
    PARI::CParameterPtr kept;
    if (processor != nullptr) {
        const PARI::CParameterPtr machine = processor->getControlLinkParameter(PARI::SEW_MACHINE_RANGE_X, -1, -1, -1);
        // Limits of -4.5 and 4.5 give a range of 9.0, which is also the value used when the
        // machine's limits are not available. The open range below is centred on 0, from minus
        // half to plus half of it.
        if (machine.hasValue() && machine->getMinValue() != nullptr && machine->getMaxValue() != nullptr)
            range = std::fabs(machine->getMinValue()->getFloat()) + std::fabs(machine->getMaxValue()->getFloat());
        // Has to be fetched before the range is opened, as it is what gets set again after the
        // build.
        kept = processor->getControlLinkParameter(PARI::SEW_RESTRICTED_RANGE_X, -1, -1, -1);
    }
    // The whole machine range while the list is built for an open view.
    if (openRange && processor != nullptr)
        processor->setControlLinkRange(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F),
                new PARI::CVariant(-range / 2.0F), new PARI::CVariant(range / 2.0F))),
            nullptr, true, true, false);
    const bool built = releaseSnapShot(pattern, -1, -1);
    // Runs whether or not the build succeeded, so a failed release does not keep the range open.
    if (openRange && processor != nullptr && !kept.isNull())
        processor->setControlLinkRange(kept, nullptr, true, true, false);
    return built ? mWorking : SWCI::RcSewCombinationStitchesPtr();
}

// Changes the indices in place to point into the stitch list. A pattern can be drawn with more
// stitches than it has actions, because it repeats; each time the action index reaches the end of
// a pass, the offset grows by one pass. With 4 actions and 12 stitches, the single-mode actions 1,
// 2, 0, 1, 2, 0 become 0, 1, 2, 3, 4, 5.
void CSwcStitchSnapShot::adjustElementPointer(
    std::int32_t& pattern, std::int32_t& segment, std::int32_t& action, bool continuing)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    std::int32_t patterns = 0;
    std::int32_t segments = 0;
    std::int32_t actions = 0;
    if (processor != nullptr)
        processor->getElementCounts(patterns, segments, actions);
    // The repeat count holds only while successive calls stay in the same pattern and segment; a
    // negative index or a call that does not continue starts again at the first pass.
    if (pattern < 0 || segment < 0 || action < 0 || pattern != mLastPattern || segment != mLastSegment || !continuing) {
        mRepeatCount = 0;
        mActionOffset = 0;
    }
    if (processor != nullptr
        && processor->getControlLinkParameter(PARI::SEW_PATTERN_SIBLING_INDEX, pattern, -1, -1).hasValue())
        segment = 0;
    if (action >= 0) {
        // The pattern index is valid only in a complete list; otherwise the stitches are looked up
        // at index 0.
        const std::int32_t stitches = mWorking->getStitchCount(mWorking->isCompleteSnapshot() ? pattern : 0, segment);
        const std::int32_t most = std::max(stitches, actions);
        const std::int32_t limit = most >= 3 ? most - 3 : 0;
        // With 4 actions this is 2, the index at which a pass ends. Without a processor the counts
        // stay 0 and it is -2; the clamp at the end then keeps the result from going negative.
        std::int32_t last = actions - 2;
        if (action > 0) {
            const bool wrap = action >= last && limit > last;
            // With two actions and no more than three stitches there is no further pass to move
            // into, so the index returns to the start.
            if (mRepeatCount > 0 && action == 1 && last == 0 && limit <= 0) {
                action = 0;
                mActionOffset = 0;
            } else {
                action = mActionOffset + action;
                if (action > 0)
                    --action;
            }
            if (wrap) {
                ++mRepeatCount;
                // Takes effect from the next call, as this call's index is already computed. With
                // 4 actions a pass advances 3 stitches, so the offsets run 3, 6, 9.
                mActionOffset = (last + 1) * mRepeatCount;
            }
        }
        if (action == 0 && !mController.isCombinationMode()) {
            if (processor != nullptr)
                processor->getElementCounts(patterns, segments, actions);
            last = actions - 2;
            if (limit <= last) {
                // A lone segment without further passes shows its start as the last stitch: 5
                // actions and 5 stitches turn index 0 into 3.
                if (segments <= 1)
                    action = last;
                mActionOffset = 0;
            } else {
                action += mActionOffset;
                if (action > 0)
                    --action;
                // With two actions or fewer, index 0 is already the end of a pass, so the count
                // must also advance here.
                if (actions <= 2 && action >= last && limit > last) {
                    ++mRepeatCount;
                    mActionOffset = (last + 1) * mRepeatCount;
                }
            }
        }
        // Never past the list's end, never negative.
        action = std::max(std::min(action, limit + 1), 0);
    }
    // Stored after the adjustment, so the next call compares against the segment as it was changed
    // above.
    mLastPattern = pattern;
    mLastSegment = segment;
    mAdjustedAction = action;
}

// Writes the working list as a table, one row per stitch record. It returns first when the trace
// level is off, which spares building all the strings on each send.
void CSwcStitchSnapShot::traceSnapShot()
{
    if (!getTraceArea().isEnabled(TCSI::eTraceInfo))
        return;
    const std::string rule(104, '=');
    std::string title;
    mController.getCombinationTitle(title);
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    const std::int32_t objectId = processor != nullptr ? processor->getCombinationObjectId() : 0;
    traceText(TCSI::eTraceInfo, rule);
    traceText(TCSI::eTraceInfo,
        " Snapshot-Nr: " + std::to_string(mSendCount) + "  ObjId: " + std::to_string(objectId)
            + "      Title: " + title);
    traceText(TCSI::eTraceInfo, rule);
    traceText(TCSI::eTraceInfo,
        " RptCnt | " + std::string(20, ' ')
            + " | PIdx | SIdx | AIdx | accum x |  rel x  |   rel y |   xBal. |  yBal.  | ViewOnly | inRangeX |");
    traceText(TCSI::eTraceInfo,
        "--------|-" + std::string(20, '-')
            + "-|------|------|------|---------|---------|---------|---------|---------|----------|----------|");
    traceText(TCSI::eTraceInfo, "C: " + mWorking->getTitle());
    for (const SWCI::RcSewPatternStitchesPtr& pattern : mWorking->getPatterns()) {
        traceText(TCSI::eTraceInfo, "P: " + pattern->getTitle());
        for (const SWCI::RcSewSegmentStitchesPtr& segment : pattern->getSegments()) {
            traceText(TCSI::eTraceInfo, "S: " + segment->getTitle());
            // The sum restarts with each segment: X offsets of 500, -1000 and 1500 show as 500,
            // -500 and 1000.
            std::int32_t accumulated = 0;
            const std::size_t records = segment->getRecordCount();
            for (std::size_t i = 0; i < records; ++i) {
                const SWCI::CSewSegmentStitches::CSegmentStitch& stitch = segment->getRecord(i);
                accumulated += stitch.getXOffset();
                // A skip is named by its place in the segment; the test for the first record comes
                // first, so a single skip record counts as StartSkip.
                const char* kind = !stitch.isSkip() ? "   Action"
                    : i == 0                        ? "StartSkip"
                    : i + 1 == records              ? " StopSkip"
                                                    : " JumpSkip";
                traceText(TCSI::eTraceInfo,
                    format("%6d", static_cast<int>(segment->getSegmentRepeatCount())) + " | " + kind
                        + std::string(11, ' ') + " | " + format("%4d", static_cast<int>(pattern->getPatternIndex()))
                        + " | " + format("%4d", static_cast<int>(segment->getSegmentIndex())) + " | "
                        + format("%4d", static_cast<int>(i)) + " | " + format("%7d", accumulated) + " | "
                        + format("%7d", stitch.getXOffset()) + " | " + format("%7d", stitch.getYOffset()) + " | "
                        + format("%7d", static_cast<int>(stitch.getXBalanceOffset())) + " | "
                        + format("%7d", static_cast<int>(stitch.getYBalanceOffset())) + " | "
                        + (stitch.isViewOnlyCoordinate() ? "Finalize" : "  real  ") + " | "
                        + (stitch.isSuitableCoordinate() ? "inRangeX" : " OutOfX ") + " |");
            }
        }
    }
}

} // namespace SWC
