/*
 * Turns a combination into lists of stitch offsets for display, in whole thousandths of a
 * millimetre. getVisualStitchSnapshot walks the combination with an iterator of its own, opens a
 * pattern or segment list at each origin it uses and collects the stitches in between. At a stop
 * skip, fillSegmentStitches writes the collected commands into the open segment list, once per
 * repeat, and reports whether they lie in the suitable X ranges. The queries on orientation and
 * distortion decide whether X is held within the machine's range. During the walk notifications
 * are off and the snapshot mode is on, and both are put back at the end.
 */
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/csewpatternstitches.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/ctracearea.h"
#include "swc/swci/csewsegmentstitches.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/usperrors.h"

#include <algorithm>
#include <cmath>

namespace USP {

namespace {

    // On false, out keeps the value it had. Callers rely on this: they preset a default and ignore
    // the result. A null parameter, a null value and a value of type 0 all count as no value.
    bool valueIn(const PARI::CParameterPtr& parameter, std::int32_t layer, bool fallThrough, double& out)
    {
        if (!parameter)
            return false;
        PARI::CVariant* value = parameter->getValue(layer, fallThrough);
        if (value == nullptr || value->getType() == 0)
            return false;
        out = value->getDouble();
        return true;
    }

    bool effective(const PARI::CParameterPtr& parameter, double& out)
    {
        return valueIn(parameter, PARI::LAYER_TEMP, true, out);
    }

    // A missing value counts as off, and any value other than 0 as on.
    bool isOn(const PARI::CParameterPtr& parameter)
    {
        double value = 0.0;
        return effective(parameter, value) && value != 0.0;
    }

    // A null element, a missing link and a link without a value all give false and leave out as it
    // was.
    bool linkValue(const AElement* element, PARI::PARAM_ID id, double& out)
    {
        RcOperandPtr link = element != nullptr ? element->getControlLink(id) : RcOperandPtr();
        return link && effective(link->getParameter(), out);
    }

    // Takes binary noise out of a difference before it is cut: 0.3 - 0.1 is slightly below 0.2 and
    // would otherwise risk becoming 199 thousandths.
    double snap(double value) { return std::round(value * 1000.0) / 1000.0; }

    // Thousandths of a millimetre, cut towards zero; the guard keeps a value
    // that is whole after snapping from falling one short.
    std::int32_t thousandths(double value)
    {
        // 1.005 * 1000 comes out just below 1005; adding 1e-7 lifts it over, so the cut gives 1005
        // and not 1004. copysign moves a negative value away from zero in the same way. A real
        // fraction is still cut: 0.8337 gives 833.
        const double scaled = value * 1000.0;
        return static_cast<std::int32_t>(std::trunc(scaled + std::copysign(1e-7, scaled)));
    }

    // Gives -1 for a null pattern or one without a type, so a comparison with a kind such as 44
    // fails without a separate check.
    std::int32_t kindOf(const AElement* pattern)
    {
        double kind = -1.0;
        return pattern != nullptr && effective(pattern->getProperty(PARI::SEW_PATTERN_TYPE), kind)
            ? static_cast<std::int32_t>(kind)
            : -1;
    }

    std::string titleOf(const AElement* element)
    {
        std::string title;
        if (element != nullptr)
            element->getTitle(title);
        return title;
    }

    void copyInto(PARI::CRwParamSet& set, const PARI::CParameterPtr& parameter)
    {
        // A null parameter adds nothing, so callers can pass the result of a lookup unchecked.
        if (parameter)
            set.addParameter(parameter.get());
    }

} // namespace

// --- queries --------------------------------------------------------------------------

bool CProcessor::hasOrientationOrDistortionX() const
{
    // An angle counts when it comes from a control link and is above 0. For distortion it is
    // enough that a value exists, whatever its size. The combination's own distortion is looked at
    // inside the loop, so it takes at least one pattern to count.
    if (!mCombination)
        return false;
    double value = 0.0;
    if (linkValue(mCombination.get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value) && value > 0.0)
        return true;
    const bool combinationDistortion = linkValue(mCombination.get(), PARI::SEW_COMBINATION_DISTORTION_X, value)
        || effective(mCombination->getProperty(PARI::SEW_COMBINATION_DISTORTION_X), value);
    for (std::int32_t i = 0; i < mCombination->getChildCount(); ++i) {
        const AElement* pattern = childOf(mCombination.get(), i);
        if (pattern == nullptr)
            continue;
        if (linkValue(pattern, PARI::SEW_PATTERN_ORIENTATION_ANGLE, value) && value > 0.0)
            return true;
        if (isOn(pattern->getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)))
            return true;
        if (linkValue(pattern, PARI::SEW_DISTORTION_X, value)
            || effective(pattern->getProperty(PARI::SEW_DISTORTION_X), value) || combinationDistortion)
            return true;
    }
    return false;
}

bool CProcessor::hasOrientationOrDistortionY() const
{
    if (!mCombination)
        return false;
    if (mCombination->hasOrientationOrDistortionY())
        return true;
    // The same test serves the combination and its patterns. The property is read when the link
    // gives no value, and a distortion of at most 0.0001 in size counts as none.
    auto distortedY = [](const AElement* element, PARI::PARAM_ID angleId, PARI::PARAM_ID distortionId) {
        double value = 0.0;
        if (linkValue(element, angleId, value) && value > 0.0)
            return true;
        return (linkValue(element, distortionId, value) || effective(element->getProperty(distortionId), value))
            && std::fabs(value) > 0.0001;
    };
    if (distortedY(mCombination.get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_DISTORTION_Y))
        return true;
    for (std::int32_t i = 0; i < mCombination->getChildCount(); ++i) {
        const AElement* pattern = childOf(mCombination.get(), i);
        if (pattern != nullptr && distortedY(pattern, PARI::SEW_PATTERN_ORIENTATION_ANGLE, PARI::SEW_DISTORTION_Y))
            return true;
    }
    return false;
}

bool CProcessor::queryCurrentElementValue(double& out) const
{
    // The cast is there to reach the creator from a const method; nothing here assigns to the
    // iterator.
    const AElement* element = const_cast<CProcessor*>(this)->mIterator.getCreator().getElement();
    RcOperandPtr operand = element != nullptr ? element->getValueOperand() : RcOperandPtr();
    return operand && operand->getValue(out);
}

bool CProcessor::getCurrentElementExtent(double& out) const
{
    CCommandCreator& creator = const_cast<CProcessor*>(this)->mIterator.getCreator();
    AElement* element = creator.getElement();
    // Only segments have an extent: an action answers with its segment's.
    if (element != nullptr && element->getType() == 4)
        element = creator.getSegment();
    // An element that is neither an action nor a segment gives false and leaves out untouched. The
    // && order keeps the extent from being asked of a null element.
    return element != nullptr && element->getType() == 3 && element->getScaledExtendY(out, 0.01);
}

// Adds the linked angles of the combination and of the pattern on which mIterator stands, which is
// not the snapshot's own walker. Angles of 30 and 15 give 45; the sum is not brought back into one
// turn, and a missing link adds 0.
double CProcessor::getPatternOrientationAngle() const
{
    if (!mCombination)
        return 0.0;
    double angle = 0.0, value = 0.0;
    if (linkValue(mCombination.get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
        angle += value;
    CProcessor* self = const_cast<CProcessor*>(this);
    if (linkValue(patternAt(self->mIterator.getPositionRecord()), PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
        angle += value;
    return angle;
}

// --- the visual stitch snapshot ---------------------------------------------------------

PARI::CParameterPtr CProcessor::makeSnapshotRepeatParameter() const
{
    PARI::CParameterPtr given = getControlInputParameter(PARI::SEW_COMBINATION_REPEAT_COUNT);
    double value = 0.0;
    if (given && effective(given, value)) {
        // The count is changed on a clone, so the control input keeps its own value. A count of 0
        // or less becomes 1, and 3.7 becomes 3.
        PARI::CParameterPtr copy(given->clone());
        copy->setTempInt(std::max<std::int32_t>(1, static_cast<std::int32_t>(value)));
        return copy;
    }
    return PARI::CParameterPtr(new PARI::CParameter(
        PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(10)));
}

void CProcessor::applySnapshotBalance(const AElement* element, CCommand& command) const
{
    // A start skip keeps the balance it came with.
    if (element == nullptr || command.getType() == eStartSkip)
        return;
    bool allowX = true, allowY = true;
    // An action whose segment balances selectively takes the balance if it is marked for it,
    // separately for X and Y. Other elements take it without a mark. Where no linked value is
    // found, the command keeps its own balance.
    if (element->getType() == 4) {
        if (element->findProperty(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X))
            allowX = isOn(element->getProperty(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED));
        if (element->findProperty(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y))
            allowY = isOn(element->getProperty(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED));
    }
    double value = 0.0;
    RcOperandPtr balanceX = element->findControlLink(PARI::SEW_BALANCE_X);
    if (allowX && balanceX && effective(balanceX->getParameter(), value))
        command.setBalanceX(static_cast<float>(value));
    RcOperandPtr balanceY = element->findControlLink(PARI::SEW_BALANCE_Y);
    if (allowY && balanceY && effective(balanceY->getParameter(), value))
        command.setBalanceY(static_cast<float>(value));
}

void CProcessor::computeStitchOffsets(const CCommand& working, double previousX, bool kind44, double kind44BalanceX,
    double kind44BalanceY, std::int32_t& x, std::int32_t& y, std::int32_t& bx, std::int32_t& by) const
{
    // x is the change of position plus the cross feed, while y is the feed alone. From 1.0 to 1.5
    // with a cross feed of 0.25 gives 500 + 250 = 750. The two parts are cut separately, so each
    // is whole before they are added.
    const double dx = snap(working.getMyX() - previousX);
    x = thousandths(dx) + thousandths(working.getMyFFX());
    y = thousandths(working.getMyFFY());
    // For kind 44 the balance values are already in thousandths and are cut without scaling. Its
    // start skip goes on to the general formula below.
    if (kind44 && working.getType() != eStartSkip) {
        bx = static_cast<std::int32_t>(std::trunc(kind44BalanceX));
        by = static_cast<std::int32_t>(std::trunc(kind44BalanceY));
        return;
    }
    // Without a parameter or a maximum the range counts as 0, which makes the balance offset 0
    // too.
    auto maximumOf = [this](PARI::PARAM_ID id) {
        PARI::CParameterPtr p = getControlInputParameter(id);
        return p && p.hasValue() && p->getMaxValue() != nullptr ? static_cast<float>(p->getMaxValue()->getDouble())
                                                                : 0.0F;
    };
    const float maxFFX = maximumOf(PARI::SEW_MACHINE_RANGE_FFX);
    const float maxY = maximumOf(PARI::SEW_MACHINE_RANGE_Y);
    // The balance is a share of the range's maximum: a maximum of 1.5 and a balance of 0.5 give
    // 750.
    bx = static_cast<std::int32_t>(std::trunc(maxFFX * 1000.0 * working.getBalanceX()));
    by = static_cast<std::int32_t>(std::trunc(maxY * 1000.0 * working.getBalanceY()));
}

// Loads the command into fill.working, which lives on from one command to the next, and returns
// true when no stitch is to be written yet. Between two passes the stop skip is held back in this
// way, so that the start skip of the next pass can be added to it and both become one sewn stitch.
bool CProcessor::takeSnapshotCommand(const CCommand& command, CSnapshotFill& fill, bool lastPass) const
{
    CCommand& working = *fill.working;
    bool noStitch = false;
    auto copy = [&working, &command]() {
        working.setType(command.getType());
        working.setMyX(command.getMyX());
        working.setMyY(command.getMyY());
        working.setMyFFX(command.getMyFFX());
        working.setMyFFY(command.getMyFFY());
    };
    switch (command.getType()) {
    case eStartSkip:
        if (!fill.skipStarted) {
            fill.skipStarted = true;
            copy();
        } else {
            // From the second start skip on, working still holds the stop skip of the pass before;
            // accumulating joins the two movements rather than replacing the first.
            working.accumulate(&command);
            working.setType(eSew);
        }
        break;
    case eStopSkip:
        // This case handles eStopSkip alone. An eStopSkipMove takes the default branch and is
        // written in every pass.
        copy();
        if (!lastPass) {
            working.setType(eSew);
            noStitch = true;
        }
        break;
    default:
        copy();
        break;
    }
    // The balance comes from the command just taken, also when its movement was joined to an
    // earlier one.
    working.setBalanceX(command.getBalanceX());
    working.setBalanceY(command.getBalanceY());
    return noStitch;
}

// Returns false and changes nothing when the element has no active tapering. The iterator does not
// advance while a segment is being filled, so all commands of one list are tapered by the element
// on which the walk stopped.
bool CProcessor::applySnapshotTapering(CCommandIterator& iterator, CSnapshotFill& fill)
{
    AElement* element = elementAt(iterator.getPositionRecord());
    if (element == nullptr || !isOn(element->findProperty(PARI::SEW_TAPERING_IS_ACTIVE)))
        return false;
    // The length sewn so far grows with each call, so this has to run once per written command and
    // in sewing order. The feed is added before tapering can alter it.
    fill.accumulatedLength += fill.working->getMyFFY();
    AElement* segment = element->getType() == 4 ? element->getParent() : element;
    double extent = 0.0;
    if (segment != nullptr && segment->getType() == 3)
        segment->getScaledExtendY(extent, 0.01);
    CCommandCreator& creator = iterator.getCreator();
    // Length and extent are passed on as 0 when the segment or its link gives no value.
    double length = 0.0;
    if (AElement* own = creator.getSegment()) {
        if (RcOperandPtr link = own->getControlLink(PARI::SEW_SEGMENT_LENGTH))
            effective(link->getParameter(), length);
    }
    creator.applyTapering(*fill.working, length, fill.accumulatedLength, extent);
    return true;
}

// Writes one segment's commands as offsets, repeated as often as asked, and returns whether every
// stitch was suitable. m is the X position reached so far in thousandths, the sum of the offsets
// written; previousX is the same idea in millimetres, taken from the commands before clamping.
bool CProcessor::fillSegmentStitches(const CSnapshotRequest& request)
{
    bool suitable = true;
    double minX = -10000.0, maxX = 10000.0;
    getOperandRange(PARI::SEW_MACHINE_RANGE_X, minX, maxX);
    CSnapshotFill fill;
    fill.working = CCommand::create(eSew, 0.0, 0.0, 0.0, minX, maxX, 0.0);
    if (!fill.working) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorMemoryEmptyCommand, "CProcessor::getVisualStitchSnapshot()");
        return false;
    }
    const auto xmin = static_cast<std::int64_t>(std::trunc(minX * 1000.0));
    const auto xmax = static_cast<std::int64_t>(std::trunc(maxX * 1000.0));
    std::int32_t m = 0;
    double previousX = 0.0;
    std::int16_t startSkipBalanceX = 0, startSkipBalanceY = 0;
    const AElement* creatorPattern = request.iterator->getCreator().getPattern();
    const PARI::CParameterPtr finalizeProperty
        = creatorPattern != nullptr ? creatorPattern->getProperty(PARI::SEW_FINALIZE_PATTERN) : PARI::CParameterPtr();
    // A pattern without the finalize property counts as finalized.
    const bool finalize = !finalizeProperty || isOn(finalizeProperty);
    // Turned or distorted stitches are not clamped to the X range further down.
    const bool freeX = hasOrientationOrDistortionX() || getPatternOrientationAngle() > 0.0;
    std::int32_t repeats = request.repeatCount;
    do {
        --repeats;
        // A count of 3 goes through 2, 1 and 0, and the third pass is the last. A count of 0 or
        // less still makes one pass, which is the last at once.
        const bool lastPass = repeats < 1;
        for (auto it = request.commands->begin(); it != request.commands->end(); ++it) {
            const CCommand& command = **it;
            const bool lastInList = std::next(it) == request.commands->end();
            // Zero stitches are dropped, except at the end of the list: that is the stop skip,
            // which has to close the segment.
            if (command.isZeroStitch() && !lastInList)
                continue;
            // A held-back stop skip leaves previousX alone, so the joined stitch that follows
            // covers the distance of both.
            if (takeSnapshotCommand(command, fill, lastPass))
                continue;
            // Tapering may change the working command, so it runs before the offsets are computed,
            // and previousX is taken after both.
            const bool tapered = applySnapshotTapering(*request.iterator, fill);
            std::int32_t x = 0, y = 0, bx = 0, by = 0;
            computeStitchOffsets(
                *fill.working, previousX, request.kind44, request.kind44BalanceX, request.kind44BalanceY, x, y, bx, by);
            previousX = fill.working->getMyX();
            const std::int32_t type = fill.working->getType();
            const bool stop = type == eStopSkip || type == eStopSkipMove;
            if (!stop) {
                // The position is rounded to a multiple of the tolerance, which must not be 0:
                // with a tolerance of 0.5, a position of 1.3 is tested as 1.5.
                const double at = std::round(fill.working->getMyX() / mStitchTolerance) * mStitchTolerance;
                bool inside = false;
                if (request.intervals != nullptr && !request.intervals->empty()) {
                    // The boundaries must be in rising order and in turn open and close an
                    // interval, so an odd number of them below the position means inside. With -2,
                    // -1, 1 and 2, the position 1.5 has three below and is inside, while 0 has two
                    // and is outside. Within 0.1 of a boundary counts as inside.
                    std::size_t below = 0;
                    for (double boundary : *request.intervals) {
                        if (std::fabs(at - boundary) <= 0.1) {
                            inside = true;
                            break;
                        }
                        if (boundary > at)
                            break;
                        ++below;
                    }
                    inside = inside || below % 2 == 1;
                }
                // A stitch is suitable only while every stitch of the
                // segment before it was.
                suitable = suitable && inside;
            }
            // The position reached is clamped, not the offset: at m = 4000 with a maximum of 4500,
            // an offset of 800 shrinks to 500. The sum is formed in 64 bits so that it cannot
            // overflow. A stop that is not tapered is left out, as it is handled below.
            if ((!stop || tapered) && !freeX)
                x = static_cast<std::int32_t>(std::clamp<std::int64_t>(m + std::int64_t { x }, xmin, xmax) - m);
            const bool hidden = command.isHiddenSegment();
            auto add = [&request](std::int32_t ax, std::int32_t ay, std::int32_t abx, std::int32_t aby, bool skip,
                           bool ok, bool hide, bool viewOnly) {
                request.segment->addStitch(
                    ax, ay, static_cast<std::int16_t>(abx), static_cast<std::int16_t>(aby), skip, ok, hide, viewOnly);
            };
            // A stop skip leads back to the position 0: at m = 300 an offset of -200 becomes -300.
            // Sideways or rotated patterns keep their offset, since they need not end where they
            // began.
            if (stop && m + x != 0 && !request.sidewaysOrRotated)
                x = -m;
            // This branch comes first, so a tapered start skip is not remembered and a tapered
            // stop does not get the closing pair of stitches.
            if (tapered) {
                add(x, y, bx, by, type != eSew, suitable, hidden, false);
                m += x;
            } else if (type == eMove) {
                add(x, y, bx, by, true, suitable, hidden, false);
                m += x;
            } else if (type == eStartSkip) {
                add(x, y, bx, by, true, suitable, hidden, false);
                startSkipBalanceX = static_cast<std::int16_t>(bx);
                startSkipBalanceY = static_cast<std::int16_t>(by);
                // The first segment's start skip is kept in the caller's array, because the
                // pattern's last segment, filled by a later call, needs it to close the pattern.
                if (request.first) {
                    request.startSkip[0] = x;
                    request.startSkip[1] = y;
                }
                // A start skip sets the position instead of adding to it, so counting begins anew
                // here.
                m = x;
            } else if (stop) {
                // Closing a finalized pattern takes two stitches: one for viewing that joins the
                // stop to the start skip, and a skip back by the start skip. With a start skip of
                // 200 and a stop of -300 they are -100 and -200. Together they move by x and y as
                // in the other branch, so m += x fits both.
                if (lastPass && request.last && finalize) {
                    add(request.startSkip[0] + x, y + request.startSkip[1], bx + startSkipBalanceX,
                        by + startSkipBalanceY, false, true, hidden, true);
                    add(-request.startSkip[0], -request.startSkip[1], 0, 0, true, true, hidden, false);
                } else {
                    add(x, y, bx, by, true, true, hidden, false);
                }
                m += x;
            } else {
                add(x, y, bx, by, false, suitable, hidden, false);
                m += x;
            }
        }
    } while (repeats > 0);
    return suitable;
}

// Needs a combination that has been processed. A negative aPatternIndex takes all patterns;
// otherwise the walk ends with the given pattern or segment. allSuitable is cleared here but not
// set, so the caller has to pass it in as true. The return value says whether a snapshot was made,
// not whether it is suitable.
bool CProcessor::getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
    SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double&, double&)
{
    if (!mCombination) {
        if (getTraceArea().isEnabled(TCSI::eTraceWarning))
            traceText(TCSI::eTraceWarning, "USP::CProcessor::getVisualStitchSnapshot()   myCombination.isNull()");
        return false;
    }
    // The timer needs a name: an unnamed object would be destroyed at the end of this statement
    // and would not time the rest of the function.
    const TCSI::CTimeTrace timer(
        getTraceArea(), TCSI::eTraceInfo, TCSI::eKindOut, "USP::CProcessor::getVisualStitchSnapshot()");
    if (!mProcessed) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorCombinationNotProcessed, "CProcessor::getVisualStitchSnapshot()");
        return false;
    }

    // Set-up.
    double combinationAngleValue = 0.0;
    effective(getControlInputParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE), combinationAngleValue);
    const float combinationAngle = static_cast<float>(combinationAngleValue);
    stitches.clear();
    mStitchSnapshot.clear();
    // A snapshot starts from no start skip, whatever an earlier one saw.
    std::int32_t startSkip[2] = { 0, 0 };
    // The walk uses its own iterator, so the position of mIterator, from which commands are
    // fetched for sewing, is not used up by a snapshot.
    CCommandIterator walker(this);
    walker.getCreator().setMode(1);
    walker.getCreator().setSecuringList(mSecuringData);
    walker.getPositionRecord().setCombination(mCombination.get());
    const bool placed = walker.rewind(aPatternIndex, aSegmentIndex, -1, true, 0);
    RcOperandPtr snapshotLink;
    // The current element's snapshot output is preferred; the processor's own serves when there is
    // no element or it has none.
    if (AElement* current = elementAt(mIterator.getPositionRecord()))
        snapshotLink = current->getStateOutput(PARI::SEW_SNAPSHOT_MODE);
    if (!snapshotLink)
        snapshotLink = getStateOutputOperand(PARI::SEW_SNAPSHOT_MODE);
    PARI::CParameterPtr snapshotMode = snapshotLink ? snapshotLink->getParameter() : PARI::CParameterPtr();
    if (snapshotMode)
        snapshotMode->setTempBool(true);
    // From here on the function must not return early: notifications and the snapshot mode are put
    // back after the walk, and its loop is therefore left by break.
    mNotificationsOn = false;
    mSecuringList.clear();
    RcCommandList commands;

    std::vector<double> intervals;
    const std::vector<double>* bounds = nullptr;
    PARI::CVariant* listValue = suitableXList ? suitableXList->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // Only a list of positions gives intervals; any other value counts as none.
    if (listValue != nullptr && listValue->isDoubleVector()) {
        // bounds points into this local copy, which has to outlive the walk. With an empty list
        // bounds stays null, and fillSegmentStitches then finds no stitch suitable.
        intervals = listValue->getDoubleVector();
        if (intervals.empty())
            allSuitable = false;
        else
            bounds = &intervals;
    } else {
        allSuitable = false;
    }

    double ffxMin = -1.08, ffxMax = 1.08, ffyMin = -6.0, ffyMax = 6.0;
    // Both limits are replaced together or not at all, so a default is not mixed with a given one.
    // They serve to detect interpolated stitches and do not cut any feed.
    auto limits = [this](PARI::PARAM_ID id, double& low, double& high) {
        PARI::CParameterPtr p = getControlInputMapParameter(id);
        if (p && p.hasValue() && p->getMinValue() != nullptr && p->getMaxValue() != nullptr) {
            low = p->getMinValue()->getDouble();
            high = p->getMaxValue()->getDouble();
        }
    };
    limits(PARI::SEW_MACHINE_RANGE_FFX, ffxMin, ffxMax);
    limits(PARI::SEW_MACHINE_RANGE_Y, ffyMin, ffyMax);
    stitches.setHasInterpolatedStitches(false);
    const std::string title = titleOf(mCombination.get());
    stitches.setTitle(title);
    mStitchSnapshot.setTitle(title);
    copyInto(stitches.getParameter(), makeSnapshotRepeatParameter());

    // The walk.
    std::int32_t patternCounter = aPatternIndex >= 0 ? aPatternIndex - 1 : aPatternIndex;
    std::int32_t segmentCounter = aSegmentIndex;
    float patternAngle = 0.0F;
    double elongation = 1.0;
    double repeatStretch = 1.0;
    std::int32_t siblingTarget = -1;
    bool kind44 = false;
    double kind44OffsetX = 0.0, kind44OffsetY = 0.0, kind44BalanceX = 0.0, kind44BalanceY = 0.0;
    bool sideways = false;
    bool rotated = false;
    std::int32_t segmentRepeatCount = 0;
    double segmentLength = 0.0;
    SWCI::CSewPatternStitches* patternList = nullptr;
    SWCI::CSewSegmentStitches* segmentList = nullptr;
    bool endReached = false;
    const CElementPointer& at = walker.getPositionRecord();
    AElement* root = mCombination.get();

    auto inputAt
        = [this](PARI::PARAM_ID id, std::int32_t pattern) { return getControlInputParameterAt(id, pattern, -1, -1); };

    // A pattern origin opens the pattern's list.
    auto openPattern = [&](AElement* element, std::int32_t p) {
        // The counter starts one below a requested pattern, so this brings it to the pattern's own
        // index: for pattern 2 it goes from 1 to 2, and for a whole combination from -1 to 0.
        ++patternCounter;
        rotated = false;
        segmentCounter = -1;
        kind44 = false;
        PARI::CRwParamSet parameters;
        double v = 0.0;
        // A factor of 3.0 asked for against an element's own 2.0 stretches the feeds by 1.5. A
        // factor of 0 is excluded before the division, and differences under 1e-13 count as equal.
        const double f = element != nullptr ? element->getElongationSizeFactor() : 0.0;
        if (effective(inputAt(PARI::SEW_ELONGATION_SIZE_FACTOR, patternCounter), v) && f > 0.0
            && std::fabs(v - f) >= 1e-13)
            elongation = v / f;
        if (element != nullptr) {
            if (PARI::CParameterPtr kind = element->getProperty(PARI::SEW_PATTERN_TYPE)) {
                copyInto(parameters, kind);
                if (kindOf(element) == 44) {
                    // The offsets come from the first pattern after this one
                    // that is not of kind 31, 32 or 35.
                    const std::int32_t count = root->getChildCount();
                    std::int32_t taken = p + 1;
                    // The search wraps around: from pattern 2 of four it tries 3, 0, 1 and then 2
                    // itself. Pattern 2 is of kind 44 and so is not passed over, which ends the
                    // search there at the latest. With no patterns the loop does not run, so there
                    // is no division by 0.
                    for (std::int32_t tried = 0; tried < count; ++tried) {
                        const std::int32_t index = (p + 1 + tried) % count;
                        const AElement* next = childOf(root, index);
                        const std::int32_t k = kindOf(next);
                        taken = index + 1;
                        if (next == nullptr || k == 31 || k == 32 || k == 35)
                            continue;
                        taken = index;
                        break;
                    }
                    // The values are cut to whole thousandths; they are divided by 1000 when they
                    // are put into a command.
                    auto offset = [&](PARI::PARAM_ID id, double& out) {
                        double value = 0.0;
                        if (effective(inputAt(id, taken), value))
                            out = static_cast<std::int32_t>(value);
                    };
                    offset(PARI::SEW_CHANGE_PATTERN_OFFSET_X, kind44OffsetX);
                    offset(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, kind44OffsetY);
                    offset(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, kind44BalanceX);
                    offset(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, kind44BalanceY);
                    const double pi = std::acos(-1.0);
                    const double theta = combinationAngle * pi / 180.0;
                    // Turns a pair by the combination's angle: at 90 degrees (100, 0) becomes (0,
                    // 100). Both results are computed before x is overwritten, since the second
                    // one needs the old x.
                    auto turn = [theta](double& x, double& y) {
                        const double nx = x * std::cos(theta) - y * std::sin(theta);
                        const double ny = y * std::cos(theta) + x * std::sin(theta);
                        x = nx;
                        y = ny;
                    };
                    turn(kind44OffsetX, kind44OffsetY);
                    turn(kind44BalanceX, kind44BalanceY);
                    kind44 = true;
                }
            }
            PARI::CParameterPtr sideway = element->getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
            if (isOn(sideway) && !kind44) {
                copyInto(parameters, sideway);
                sideways = true;
            }
        }
        double kindValue = 0.0;
        const bool patternKind44
            = effective(getStateOutputParameterAt(PARI::SEW_PATTERN_TYPE, patternCounter, -1, -1), kindValue)
            && kindValue == 44.0;
        auto magnitude = [](const PARI::CParameterPtr& parameter, std::int32_t layer, bool fall) {
            double value = 0.0;
            return valueIn(parameter, layer, fall, value) && std::fabs(value) > 0.0001;
        };
        // A rotated pattern is spared the forced return to position 0 at its stop skip. Here a
        // negative angle counts as well, as the size is tested. For kind 44 the pattern angle is
        // read from the default layer without falling through.
        rotated = magnitude(inputAt(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -1), PARI::LAYER_TEMP, true)
            || magnitude(inputAt(PARI::SEW_PATTERN_ORIENTATION_ANGLE, patternCounter),
                patternKind44 ? PARI::LAYER_DEFAULT : PARI::LAYER_TEMP, !patternKind44)
            || magnitude(getControlInputParameter(PARI::SEW_COMBINATION_DISTORTION_X), PARI::LAYER_TEMP, true)
            || magnitude(inputAt(PARI::SEW_DISTORTION_X, patternCounter), PARI::LAYER_TEMP, true);
        PARI::CParameterPtr penetration = inputAt(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, patternCounter);
        // The list gets this parameter in any case, as false when the control gives no value.
        if (penetration && penetration.hasValue())
            copyInto(parameters, penetration);
        else
            copyInto(parameters,
                PARI::CParameterPtr(
                    new PARI::CParameter(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, new PARI::CVariant(false))));
        PARI::CParameterPtr finalize = getStateOutputParameterAt(PARI::SEW_FINALIZE_PATTERN, patternCounter, -1, -1);
        if (finalize && finalize.hasValue())
            copyInto(parameters, finalize);
        stitches.setIsCompleteSnapshot(aPatternIndex < 0);
        double unusedLength = 0.0;
        const std::int32_t repeats = element != nullptr ? element->getRepeatCountSnapshot(unusedLength) : 1;
        patternList = stitches.addPattern(
            static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(repeats), parameters, titleOf(element));
        // Until a segment origin opens a new list there is nowhere to put stitches, and the walk
        // drops those it meets.
        segmentList = nullptr;
    };
    // A walk that starts at a segment meets no pattern origin: the pattern's
    // list is opened here, and the counter names the segment the walk stands on.
    if (placed && aPatternIndex >= 0 && aSegmentIndex >= 0) {
        openPattern(patternAt(at), aPatternIndex);
        // This has to follow openPattern, which resets the counter to -1. The segment origin adds
        // one: for segment 2 the counter goes from 1 to 2.
        segmentCounter = aSegmentIndex - 1;
    }

    // The bound keeps a walk that finds no end from running forever; normally a null command or
    // the end of the requested part stops it.
    for (std::int32_t guard = 0; guard < 1000000; ++guard) {
        RcCommandPtr command = walker.getNextCommand(true, false);
        if (!command)
            break;
        walker.correctDistortion(*command);
        // at refers to the walker's own record, so these numbers belong to the command just
        // fetched and must be read before the next fetch.
        const std::int32_t p = at.getPatternNumber();
        const std::int32_t s = at.getSegmentNumber();
        const std::int32_t a = at.getActionNumber();
        AElement* pattern = p >= 0 ? childOf(root, p) : nullptr;
        AElement* segment = pattern != nullptr && s >= 0 ? childOf(pattern, s) : nullptr;
        const bool segmentEnd = a >= 0 && segment != nullptr && a >= segment->getChildCount() - 1;
        // With vertical mirroring the segments run backwards, and segment 0 is then the last.
        const bool endingSegment
            = pattern != nullptr && (mirroredVertically(pattern, true) ? s == 0 : s + 1 == pattern->getChildCount());
        const bool patternEnd = segmentEnd && endingSegment;
        const bool lastPattern = p >= 0 && pattern != nullptr && p + 1 == root->getChildCount();
        const bool atEnd = (aPatternIndex >= 0 && patternEnd) || (aSegmentIndex >= 0 && segmentEnd)
            || (aPatternIndex == -1 && lastPattern && patternEnd);
        // Reaching the end does not stop the walk at once, because the last action can yield
        // several commands. They are all taken, and the first command from another place ends the
        // walk.
        if (atEnd)
            endReached = true;
        else if (endReached)
            break;
        // The feed is stretched before the range check and the rotation, so both work with the
        // feed that will be shown.
        command->setMyFFY(command->getMyFFY() * elongation * repeatStretch);
        AElement* element = elementAt(at);

        if (command->getType() == ePatternOrigin) {
            openPattern(element, p);
        } else if (command->getType() == eSegmentOrigin) {
            ++segmentCounter;
            double angle = 0.0;
            patternAngle = valueIn(inputAt(PARI::SEW_PATTERN_ORIENTATION_ANGLE, patternCounter),
                               kind44 ? PARI::LAYER_DEFAULT : PARI::LAYER_TEMP, !kind44, angle)
                ? static_cast<float>(angle)
                : 0.0F;
            // The call also fills segmentLength, which the stretch below needs. With a length of
            // 4.4 and a count of 4, each feed is multiplied by 1.1; without a dynamic feed range
            // the factor stays 1.
            const std::int32_t n = element != nullptr ? element->getRepeatCountSnapshot(segmentLength) : 0;
            repeatStretch = element != nullptr && element->hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) && n > 0
                    && segmentLength > 0.0
                ? segmentLength / n
                : 1.0;
            if (patternList != nullptr && element != nullptr) {
                segmentRepeatCount = kind44 ? 1 : n;
                siblingTarget = -1;
                bool taken = true;
                std::int32_t index = s;
                double sibling = 0.0;
                // A sibling index picks one segment out of several, and that one is listed at
                // index 0. With vertical mirroring it is counted from the other end: of three
                // segments, 0 becomes 2.
                if (effective(inputAt(PARI::SEW_PATTERN_SIBLING_INDEX, patternCounter), sibling) && pattern != nullptr
                    && pattern->getChildCount() > 1) {
                    std::int32_t target = static_cast<std::int32_t>(sibling);
                    if (isOn(inputAt(PARI::SEW_PATTERN_MIRROR_VERTICAL, patternCounter)))
                        target = pattern->getChildCount() - target - 1;
                    siblingTarget = target;
                    taken = target == s;
                    index = 0;
                }
                if (taken) {
                    segmentList = patternList->addSegment(static_cast<std::uint16_t>(index), 1, titleOf(element));
                }
            }
        } else {
            // After a sibling was listed, segmentList still points to it while later segments pass
            // by. The comparison with siblingTarget keeps their stitches out. Securing stitches
            // are left out too.
            if (segmentList == nullptr || (siblingTarget >= 0 && siblingTarget != segmentCounter)
                || command->isSecuringStitch())
                continue;
            // This sets a flag for the whole snapshot; the stitch itself is kept as it is.
            if (command->getMyFFX() < ffxMin || command->getMyFFX() > ffxMax || command->getMyFFY() < ffyMin
                || command->getMyFFY() > ffyMax)
                stitches.setHasInterpolatedStitches(true);
            // The rotation comes before the balance, so the balance is not turned with the stitch.
            // For kind 44 the feeds are replaced after it, because its offsets were already turned
            // by the combination's angle in openPattern.
            const double angle = static_cast<double>(patternAngle + combinationAngle);
            command->setMyOrientationAngle(angle);
            command->setSecondOrientationAngle(angle);
            CCommandIterator::rotate(*command);
            if (!kind44) {
                applySnapshotBalance(element, *command);
            } else if (command->getType() != eStartSkip) {
                command->setMyFFX(static_cast<float>(kind44OffsetX / 1000.0));
                command->setMyFFY(static_cast<float>(kind44OffsetY / 1000.0));
            }
            mSecuringList.push_back(command);
            commands.push_back(command);
            // The stop skip is already in the list at this point, which makes it the last command
            // fillSegmentStitches sees.
            if (command->getType() == eStopSkip || command->getType() == eStopSkipMove) {
                CSnapshotRequest request;
                request.kind44BalanceX = kind44BalanceX;
                request.kind44BalanceY = kind44BalanceY;
                const std::int32_t count = pattern != nullptr ? pattern->getChildCount() : 0;
                // In a mirrored pattern of three segments the first one sewn is 2 and the last is
                // 0.
                const std::int32_t first = mirroredVertically(pattern, true) ? count - 1 : 0;
                const std::int32_t last = mirroredVertically(pattern, false) ? 0 : count - 1;
                RcOperandPtr siblingLink
                    = pattern != nullptr ? pattern->getControlLink(PARI::SEW_PATTERN_SIBLING_INDEX) : RcOperandPtr();
                double siblingValue = 0.0;
                request.first = s == first;
                // A segment chosen by sibling index is the sole one listed, so it also closes the
                // pattern. The value read is not used; what counts is that there is one.
                request.last = s == last || (siblingLink && siblingLink->getValue(siblingValue));
                request.sidewaysOrRotated = sideways || rotated;
                request.kind44 = kind44;
                request.repeatCount = segmentRepeatCount;
                request.intervals = bounds;
                // The request points to locals of this function and is good for this one call.
                request.iterator = &walker;
                request.commands = &commands;
                request.segment = segmentList;
                request.startSkip = startSkip;
                // The call stands to the left of && on purpose: the other way round, one
                // unsuitable segment would keep all later ones from being written.
                allSuitable = fillSegmentStitches(request) && allSuitable;
                commands.clear();
                // Another stop skip within the same segment then gets a single pass, not the
                // repeats again.
                segmentRepeatCount = 0;
            }
        }
    }

    // The origin keeps the first stitch within 4.5 mm of the centre.
    stitches.setOrigin(0, 0);
    SWCI::RcSewPatternStitchesPtr firstPattern;
    SWCI::CSewCombinationStitches::PatternIterator patterns;
    stitches.beginPatterns(patterns);
    if (stitches.nextPattern(patterns, firstPattern) && firstPattern) {
        SWCI::RcSewSegmentStitchesPtr firstSegment;
        SWCI::CSewPatternStitches::SegmentIterator segments;
        firstPattern->beginSegments(segments);
        if (firstPattern->nextSegment(segments, firstSegment) && firstSegment) {
            SWCI::CSewSegmentStitches::StitchIterator at;
            firstSegment->beginStitches(at);
            if (const auto* stitch = firstSegment->nextStitch(at)) {
                // A first offset of 6000 moves the origin by -1500 and one of -5200 by 700, so the
                // stitch lands on the limit. Without a stitch the origin stays at 0.
                const std::int32_t x = stitch->getXOffset();
                stitches.setOrigin(x < -4500 ? -4500 - x : (x > 4500 ? 4500 - x : 0), 0);
            }
        }
    }
    // Undoes what was set before the walk. If the mode stayed on, it would still be set after the
    // snapshot is done.
    if (snapshotMode)
        snapshotMode->setTempBool(false);
    mNotificationsOn = true;
    return true;
}

} // namespace USP
