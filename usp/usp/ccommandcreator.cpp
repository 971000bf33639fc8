/*
 * Turns the current element of a sewing tree (combination, pattern, segment, action) into commands
 * that a caller pulls one at a time. setElement takes over a new element, works out where the
 * pattern sits in X and arms the securing and concatenation state. getNext then delivers, in order
 * of priority, a held-back trigger, the next command of a running securing run, the closing half
 * of a concatenation, or a fresh command from makeCommand. Needle X, accumulated Y and accumulated
 * feed carry over from command to command, so elements have to be set in sewing order. A processor
 * and an element position supply the machine range, the operator settings and the place in the
 * walk; getNext yields nothing without a position.
 */
#include "usp/usp/ccommandcreator.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/elementwalk.h"
#include "usp/usp/ielementposition.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>

namespace USP {

namespace {

    constexpr double kNoRangeMin = -10000.0;
    constexpr double kNoRangeMax = 10000.0;

    // Leaves out untouched when it returns false, so callers can preload a default and ignore the
    // result. A missing parameter, a missing value and a value of type 0 all count as "no value",
    // which is different from a stored 0.0.
    bool valueOf(const PARI::CParameterPtr& parameter, double& out)
    {
        if (!parameter)
            return false;
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        if (value == nullptr || value->getType() == 0)
            return false;
        out = value->getDouble();
        return true;
    }

    // An absent or empty parameter reads as false, the same as a stored 0.0. Where absence has to
    // mean something else, as for SEW_FINALIZE_PATTERN in setElement, the caller tests the pointer
    // itself.
    bool isTrue(const PARI::CParameterPtr& parameter)
    {
        double value = 0.0;
        return valueOf(parameter, value) && value != 0.0;
    }

    // Rounds to three decimals, halves away from zero: 1.2346 becomes 1.235 and -0.0005 becomes
    // -0.001.
    double round3(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

CCommandCreator::CCommandCreator(bool combinationMode)
    : mCombinationMode(combinationMode)
{
    reset(combinationMode);
}

// Delegates to the assignment operator, so a new member has to be added to that list alone to be
// carried by both ways of copying.
CCommandCreator::CCommandCreator(const CCommandCreator& other) { *this = other; }

// The securing list is shared through its pointer, not duplicated, so the copied mSmsc.at still
// points into the list that the copy holds. Element, pattern, segment, position and processor are
// plain pointers: both objects refer to the same ones afterwards.
CCommandCreator& CCommandCreator::operator=(const CCommandCreator& other)
{
    if (this == &other)
        return *this;
    const RcCommandList* oldList = mSecuringData.get();
    // Every member; the securing iterator is re-based when the list is the
    // same one, which it always is within one processor.
    mPatternStartX = other.mPatternStartX;
    mOrientationAngle = other.mOrientationAngle;
    mConcatenationFFX = other.mConcatenationFFX;
    mConcatenationFFY = other.mConcatenationFFY;
    mTargetFFX = other.mTargetFFX;
    mTargetFFY = other.mTargetFFY;
    mConcatenationDone = other.mConcatenationDone;
    mConcatenationCommand = other.mConcatenationCommand;
    mConcatenationStarted = other.mConcatenationStarted;
    mConcatenationInProgress = other.mConcatenationInProgress;
    mFinalizeStart = other.mFinalizeStart;
    mOpenStart = other.mOpenStart;
    mCurrentX = other.mCurrentX;
    mAccumulatedFFY = other.mAccumulatedFFY;
    mAccumulatedY = other.mAccumulatedY;
    mStepLimit = other.mStepLimit;
    mStepCount = other.mStepCount;
    mMode = other.mMode;
    mSkipAsMove = other.mSkipAsMove;
    mCombinationMode = other.mCombinationMode;
    mResetXAtStartSkip = other.mResetXAtStartSkip;
    mSegmentCount = other.mSegmentCount;
    mSegmentIndex = other.mSegmentIndex;
    mProcessor = other.mProcessor;
    mSmsc = other.mSmsc;
    mScale = other.mScale;
    mPatternMinX = other.mPatternMinX;
    mPatternMaxX = other.mPatternMaxX;
    mFfxRangeMin = other.mFfxRangeMin;
    mFfxRangeMax = other.mFfxRangeMax;
    mElement = other.mElement;
    mPosition = other.mPosition;
    mLastCommand = other.mLastCommand;
    mPattern = other.mPattern;
    mSegment = other.mSegment;
    mSecuringData = other.mSecuringData;
    mPendingTrigger = other.mPendingTrigger;
    mGeometry = other.mGeometry;
    mSkipCounting = other.mSkipCounting;
    (void)oldList;
    return *this;
}

// Returns the walk to its starting state but keeps the processor and the securing list.
// clearSecuring rewinds that list instead of emptying it, so the securing pattern need not be set
// again.
void CCommandCreator::reset(bool combinationMode)
{
    mCurrentX = 0.0;
    // With a limit of 1, canMakeCommand allows one ordinary pass; further calls succeed while a
    // securing run or an open concatenation still has commands to give.
    mStepLimit = 1;
    mStepCount = 0;
    mCombinationMode = combinationMode;
    mSkipAsMove = false;
    mAccumulatedFFY = 0.0;
    mAccumulatedY = 0.0;
    mScale = 1.0;
    mPatternMinX = -10.0;
    mPatternMaxX = 10.0;
    clearConcatenation();
    clearSecuring();
    mSegmentIndex = -1;
    mSegmentCount = 0;
    mElement = nullptr;
    mPattern = nullptr;
    mSegment = nullptr;
    mPosition = nullptr;
    mLastCommand = RcCommandPtr();
    mGeometry = CPatternGeometry();
    mSkipCounting = CSkipCounting();
}

void CCommandCreator::setProcessor(CProcessor* processor)
{
    ZEL_ASSERT(processor != nullptr);
    mProcessor = processor;
}

// The list is shared with the caller. The state is cleared after the assignment because the
// iterator must come from the new list, not the old one.
void CCommandCreator::setSecuringList(const std::shared_ptr<RcCommandList>& list)
{
    mSecuringData = list;
    clearSecuring();
}

// Drops a running securing run together with its counters and its trigger, then rewinds to the
// first securing command. Without a list the iterator is left alone, which is why
// nextSecuringCommand tests the list pointer before it compares the iterator.
void CCommandCreator::clearSecuring()
{
    mSmsc.active = false;
    mSmsc.pendingAtStart = 0;
    mSmsc.pendingAtEnd = 0;
    mSmsc.startedInCombinationMode = true;
    mSmsc.baseX = 0.0;
    mSmsc.trigger = RcCommandPtr();
    if (mSecuringData)
        mSmsc.at = mSecuringData->begin();
}

// Clears mFinalizeStart and mOpenStart as well, so no concatenation can open until setElement
// meets a new pattern and raises one of them again.
void CCommandCreator::clearConcatenation()
{
    mConcatenationFFX = mConcatenationFFY = 0.0;
    mTargetFFX = mTargetFFY = 0.0;
    mConcatenationDone = false;
    mConcatenationCommand = RcCommandPtr();
    mConcatenationStarted = false;
    mConcatenationInProgress = false;
    mFinalizeStart = false;
    mOpenStart = false;
}

void CCommandCreator::clearResumeState()
{
    clearConcatenation();
    clearSecuring();
}

// Replaces the contents in place, so other holders of the shared list see the new commands too.
// The assignment can invalidate mSmsc.at, hence the rewind straight after it.
void CCommandCreator::setSecuringData(const RcCommandList& list)
{
    if (!mSecuringData)
        mSecuringData = std::make_shared<RcCommandList>();
    *mSecuringData = list;
    clearSecuring();
}

void CCommandCreator::setDefaultSecuringData()
{
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandList list;
    // The feeds add up to zero: 0.125, -0.125, 0.125, -0.125 and finally 0 after the fifth stitch.
    // The fabric therefore ends where the securing began, and the stitches around it keep their
    // place. X is 0 because nextSecuringCommand adds the run's base X.
    for (double ffy : { 0.125, -0.25, 0.25, -0.25, 0.125 }) {
        RcCommandPtr command = CCommand::create(eSew, 0.0, 0.0, ffy, minX, maxX, 0.0);
        if (command)
            list.push_back(command);
    }
    if (!mSecuringData)
        mSecuringData = std::make_shared<RcCommandList>();
    *mSecuringData = list;
    clearSecuring();
}

// Hands out a copy of the list, so adding or removing entries does not disturb the iterator of a
// running securing run. Without a list the result is empty.
RcCommandList CCommandCreator::getSecuringData() const
{
    return mSecuringData ? RcCommandList(*mSecuringData) : RcCommandList();
}

// Lowest must not exceed highest: setCurrentX passes both to std::clamp, which requires ordered
// bounds.
void CCommandCreator::setPatternXRange(double lowest, double highest)
{
    mPatternMinX = lowest;
    mPatternMaxX = highest;
}

// Holds X inside the pattern's range, whereas clampX applies the wider-purpose fixed limit of plus
// or minus kCurrentXLimit that the stitch arithmetic uses.
void CCommandCreator::setCurrentX(double x) { mCurrentX = std::clamp(x, mPatternMinX, mPatternMaxX); }

double CCommandCreator::clampX(double x) const { return std::clamp(x, -kCurrentXLimit, kCurrentXLimit); }

// Not a pure read: the limited value is written back, so later steps are measured from the X that
// the caller was given.
double CCommandCreator::getCurrentX()
{
    mCurrentX = clampX(mCurrentX);
    return mCurrentX;
}

// Keeps the creator's own copy and the pattern element's copy in step. Without a pattern the value
// is still stored here.
void CCommandCreator::setPatternStartX(double x)
{
    mPatternStartX = x;
    if (mPattern != nullptr)
        mPattern->setPatternStartX(x);
}

void CCommandCreator::setFirstLastAbsoluteX(double first, double last)
{
    if (mPattern == nullptr)
        return;
    mPattern->setFirstAbsoluteX(static_cast<float>(first));
    mPattern->setLastAbsoluteX(static_cast<float>(last));
}

// Index 1, not 0, because makeCommand treats the child at index 0 as the start skip; the first
// action that can sew comes right after it.
bool CCommandCreator::isFirstActionOfSegment(const AElement* element)
{
    return element != nullptr && element->getType() == 4 && indexInParent(element) == 1;
}

// Also moves the pattern start to the command's X, since both halves of the concatenation are
// placed relative to it. An empty command changes nothing.
void CCommandCreator::setConcatenationCommand(const RcCommandPtr& command)
{
    if (!command)
        return;
    setPatternStartX(command->getMyX());
    mConcatenationCommand = command;
}

void CCommandCreator::setFabricFeedXRange(double minX, double maxX)
{
    mFfxRangeMin = minX;
    mFfxRangeMax = maxX;
}

// The step limit holds back ordinary commands only. A started securing run or an open
// concatenation may go on past it, as either would otherwise be cut off halfway.
bool CCommandCreator::canMakeCommand() const
{
    return mElement != nullptr && (mStepCount < mStepLimit || mSmsc.active || mConcatenationInProgress);
}

bool CCommandCreator::patternHasType(const AElement* pattern, std::int32_t type) const
{
    double kind = 0.0;
    return pattern != nullptr && valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE), kind)
        && static_cast<std::int32_t>(kind) == type;
}

// A negative index asks about the current pattern; an index from 0 up asks about that child of the
// pattern's parent. If the pattern has no parent, the index is ignored and the current pattern is
// tested.
bool CCommandCreator::isCurrentPatternType44(std::int32_t index) const
{
    const AElement* pattern = mPattern;
    if (index >= 0 && mPattern != nullptr && mPattern->getParent() != nullptr)
        pattern = childOf(mPattern->getParent(), index);
    return patternHasType(pattern, 44);
}

// Under vertical mirroring the segments are sewn from the other end: with three segments, index 2
// is then the first and index 0 the last. A pattern that carries SEW_PATTERN_SIBLING_INDEX counts
// as being at its first segment whatever the property's value, since its presence alone is tested.
bool CCommandCreator::isAtFirstSegment() const
{
    if (mPattern != nullptr && mPattern->getProperty(PARI::SEW_PATTERN_SIBLING_INDEX))
        return true;
    const bool mirrored = mPattern != nullptr && mirroredVertically(mPattern, true);
    return mirrored ? mSegmentIndex == mSegmentCount - 1 : mSegmentIndex == 0;
}

// The repeat test comes first: a segment that still has to be repeated is not the last one, even
// when its index or the sibling property says so.
bool CCommandCreator::isAtLastSegment() const
{
    if (mSegment != nullptr && mSegment->needsRepeat())
        return false;
    if (mPattern != nullptr && mPattern->getProperty(PARI::SEW_PATTERN_SIBLING_INDEX))
        return true;
    const bool mirrored = mPattern != nullptr && mirroredVertically(mPattern, true);
    return mirrored ? mSegmentIndex == 0 : mSegmentIndex == mSegmentCount - 1;
}

// Both outputs are set before the processor is asked, so a caller gets the wide default range when
// there is no processor.
void CCommandCreator::getRange(double& minX, double& maxX) const
{
    minX = kNoRangeMin;
    maxX = kNoRangeMax;
    if (mProcessor != nullptr)
        mProcessor->getOperandRange(PARI::SEW_MACHINE_RANGE_X, minX, maxX);
}

bool CCommandCreator::insertSecuring() const
{
    return mProcessor != nullptr && isTrue(mProcessor->getControlInputParameter(PARI::SEW_INSERT_SECURING_STITCHES));
}

// Adds the pattern's and the combination's orientation angle and brings the sum down to at most
// 360: 270 plus 180 gives 450, then 90. A sum of exactly 360 stays 360, and negative sums pass
// through unchanged.
double CCommandCreator::processorOrientationAngle() const
{
    double angle = 0.0, value = 0.0;
    if (mProcessor != nullptr) {
        if (mProcessor->getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
            angle += value;
        if (mProcessor->getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
            angle += value;
    }
    while (angle > 360.0)
        angle -= 360.0;
    return angle;
}

// Element types run 1 for a combination, 2 for a pattern, 3 for a segment and 4 for an action. The
// position is taken over even when the element is null or already current; in those cases nothing
// else changes, so setting the same element again does not restart its securing or concatenation.
void CCommandCreator::setElement(AElement* element, IElementPosition* position)
{
    mPosition = position;
    if (element == nullptr || element == mElement)
        return;
    const std::int32_t type = element->getType();
    // A segment that arrives before its pattern first sets its parent, so that mPattern, the
    // segment count and the placement exist before the segment is handled.
    if (type == 3 && mPattern == nullptr && element->getParent() != nullptr)
        setElement(element->getParent(), position);
    mElement = element;
    if (type == 2) {
        mPattern = element;
        mSegmentCount = element->getChildCount();
        mSegmentIndex = -1;
    } else if (type == 3) {
        // Must follow the recursive call above, because setting the pattern puts mSegmentIndex
        // back to -1.
        mSegment = element;
        mSegmentIndex = indexInParent(element);
    }
    if (type == 4) {
        mSkipAsMove = isTrue(element->findProperty(PARI::SEW_ACTION_SKIP));
        double target = 0.0;
        // The same target keeps the count that is already running; a different target, or counting
        // that was off, starts again from 0. The value is truncated, so 3.7 counts as 3.
        if (valueOf(element->getProperty(PARI::SEW_SKIP_STITCHES_COUNT), target) && target != 0.0) {
            const auto wanted = static_cast<std::int32_t>(target);
            if (!mSkipCounting.on || mSkipCounting.target != wanted)
                mSkipCounting = CSkipCounting { true, wanted, 0 };
        } else {
            mSkipCounting.on = false;
        }
    } else if (type == 2) {
        // Clearing has to come before the flags are raised, because it lowers both of them.
        // Exactly one is raised afterwards: a missing or true property selects the finalized
        // start, a property that is present but not true selects the open one.
        clearConcatenation();
        const PARI::CParameterPtr finalize = element->getProperty(PARI::SEW_FINALIZE_PATTERN);
        if (!finalize || isTrue(finalize))
            mFinalizeStart = true;
        else
            mOpenStart = true;
        // Likewise before the counters are set, since it zeroes them.
        clearSecuring();
        if (!mCombinationMode) {
            if (insertSecuring())
                mSmsc.pendingAtStart = 1;
        } else if (!patternHasType(element, 44)) {
            // In a combination, a pattern other than type 44 is secured on the side where a type
            // 31 pattern stands one or two places away. For index 3 that means indices 1 and 2 for
            // the start, 4 and 5 for the end. Both sides can be pending at once; the end count
            // then waits for its own run.
            const AElement* combination = element->getParent();
            const std::int32_t index = indexInParent(element);
            auto kindAt
                = [&](std::int32_t i) { return combination != nullptr && patternHasType(childOf(combination, i), 31); };
            if (kindAt(index - 1) || kindAt(index - 2))
                mSmsc.pendingAtStart = 1;
            if (kindAt(index + 1) || kindAt(index + 2))
                mSmsc.pendingAtEnd = 1;
        }
        mGeometry.ascender = element->getAscender();
        mGeometry.descender = element->getDescender();
        mGeometry.patternHeight = mGeometry.ascender + mGeometry.descender;
        const PARI::CParameterPtr shifted = element->getProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
        mGeometry.shiftedBaseline = static_cast<bool>(shifted);
        mGeometry.shiftedBaselineOn = isTrue(shifted);
        mGeometry.lastTaperingX = 0.0;
        // Runs last in this branch because the lower bound of the placement depends on the
        // ascender, height and baseline values stored just above. The baseline position itself
        // comes from the combination, so that element has to be set before its patterns.
        placePattern();
    } else if (type == 1) {
        double baseline = 0.0;
        mGeometry.baselinePosition
            = valueOf(element->getProperty(PARI::SEW_BASELINE_POSITION), baseline) ? baseline : 0.0;
    } else if (type == 3) {
        if (element->hasReferencedExtent())
            placeReferencedSegment();
        // Read after the placement, so the first tapered stitch measures its Y from where the
        // segment really begins.
        mGeometry.lastTaperingX = mCurrentX;
    }
}

namespace {

    // A segment's value: its control link, else its own property.
    bool segmentValue(const AElement* segment, PARI::PARAM_ID id, double& out)
    {
        if (segment == nullptr)
            return false;
        // A link that exists but yields no value is not an error; the lookup goes on to the
        // property, and out keeps the caller's default if that is empty too.
        if (RcOperandPtr link = segment->getControlLink(id)) {
            if (link->getValue(out))
                return true;
        }
        return valueOf(segment->getProperty(id), out);
    }

    // A missing operand, or one without a value, counts as 0.
    double operandValue(const RcOperandPtr& operand)
    {
        double value = 0.0;
        return operand && operand->getValue(value) ? value : 0.0;
    }

} // namespace

// The chosen rule for a referenced extent: the translator moves the segment
// by its value times the referenced X extent from the referenced X offset.
void CCommandCreator::placeReferencedSegment()
{
    if (mSegment == nullptr)
        return;
    // An offset of 2, an extent of 4 and a translator value of 0.5 give X = 4. Without a
    // translator the segment starts at the offset itself.
    const double offset = operandValue(mSegment->getRefOffX());
    const double extent = operandValue(mSegment->getRefExtX());
    const double t = operandValue(mSegment->getTranslatorX());
    mCurrentX = clampX(round3(offset + t * extent));
}

// The chosen tapering geometry: a wedge whose half-width is the remaining
// length times the tangent of the tapering angle, ending on the centre line
// at the segment's end (a positive angle) or starting there at its start (a
// negative one). X is held inside the wedge and rounded to 0.01.
bool CCommandCreator::applyTapering(CCommand& command, double segmentLength, double accumulatedLength, double extentY)
{
    double angle = 0.0, centre = 0.0;
    segmentValue(mSegment, PARI::SEW_SEGMENT_TAPERING_ANGLE, angle);
    segmentValue(mSegment, PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, centre);
    if (std::fabs(angle) < 0.1)
        return false;
    // A segment without a length of its own uses its Y extent. The floor of 0.001, here and below,
    // keeps the half-width positive even when more has been sewn than the length says; a negative
    // one would hand std::clamp reversed bounds.
    const double length = std::max(segmentLength > 0.0 ? segmentLength : extentY, 0.001);
    const double done = std::max(accumulatedLength, 0.001);
    const double remaining = std::max(angle > 0.0 ? length - done : done, 0.001);
    const double pi = std::acos(-1.0);
    // The angle is capped at 89.9 degrees because the tangent grows without limit towards 90 and
    // turns negative beyond it.
    const double halfWidth = remaining * std::tan(std::min(std::fabs(angle), 89.9) * pi / 180.0);
    const double x
        = std::round((centre + std::clamp(command.getMyX() - centre, -halfWidth, halfWidth)) * 100.0) / 100.0;
    command.setMyX(x);
    command.setMyY(x - mGeometry.lastTaperingX);
    mGeometry.lastTaperingX = x;
    return true;
}

void CCommandCreator::taperCommand(CCommand& command)
{
    if (mMode == 1 || mPattern == nullptr || !isTrue(mPattern->findProperty(PARI::SEW_TAPERING_IS_ACTIVE)))
        return;
    // The feed summed up by this creator is the default; a value held by the segment replaces it.
    // makeCommand adds a stitch's feed before it calls here, so the stitch being tapered is
    // already part of that sum.
    double length = 0.0, accumulated = mAccumulatedFFY, extent = 0.0;
    segmentValue(mSegment, PARI::SEW_SEGMENT_LENGTH, length);
    segmentValue(mSegment, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, accumulated);
    if (mSegment != nullptr)
        mSegment->getScaledExtendY(extent, 0.01);
    applyTapering(command, length, accumulated, extent);
}

double CCommandCreator::placementLowerBound() const
{
    if (!mGeometry.shiftedBaselineOn)
        return mPatternMinX;
    // The baseline sits at its position above the range's lower bound; the
    // part of the pattern below its baseline hangs under it.
    const double below = mGeometry.patternHeight - mGeometry.ascender;
    return mPatternMinX + std::max(0.0, mGeometry.baselinePosition - below);
}

// The chosen placement rule: the pattern's width (its X extremes, or its
// SEW_PATTERN_EXTREMA_X centred) times the scale sits in the pattern X range
// at (t + 1) times half the free room from the lower bound, or for a
// negative scale from the upper bound, t being the translator's value; a
// pattern wider than the range is scaled down to fit. The pattern's first
// and last absolute X are its placed start and its start plus its width.
void CCommandCreator::placePattern()
{
    if (mPattern == nullptr)
        return;
    double minX = 0.0, maxX = 0.0;
    if (!mPattern->getExtremaX(minX, maxX))
        return;
    double extrema = 0.0;
    // An explicit width counts only when it differs from the measured one by more than rounding
    // noise. It is then laid out symmetrically: 6 becomes -3 to 3.
    if (valueOf(mPattern->getProperty(PARI::SEW_PATTERN_EXTREMA_X), extrema) && extrema > 0.0
        && std::fabs(extrema - (maxX - minX)) > 1e-13) {
        minX = -extrema / 2.0;
        maxX = extrema / 2.0;
    }
    double scale = 1.0;
    if (RcOperandPtr scaler = mPattern->getScalerX())
        scaler->getValue(scale);
    double t = 0.0;
    if (RcOperandPtr translator = mPattern->getTranslatorX())
        translator->getValue(t);
    const double lower = placementLowerBound();
    const double range = std::max(0.0, mPatternMaxX - lower);
    const double width = maxX - minX;
    double scaled = std::fabs(width * scale);
    // The sign of the scale survives the fit, so a mirrored pattern stays mirrored. A width of 40
    // in a range of 20 gets a scale of 0.5 or -0.5 and leaves no free room.
    if (scaled > range && width > 0.0) {
        scale = (scale < 0 ? -1.0 : 1.0) * range / width;
        scaled = range;
    }
    double room = std::max(0.0, range - scaled);
    // Less than 0.1 of free room counts as none, and the translator then has no effect.
    if (room < 0.1)
        room = 0.0;
    const double shift = (t + 1.0) * room / 2.0;
    // Start is where the pattern's own X = 0 lands, not its edge; subtracting minX times the scale
    // turns the edge position into that origin.
    const double start = round3(scale < 0.0 ? mPatternMaxX - shift - minX * scale : lower + shift - minX * scale);
    mCurrentX = clampX(start);
    if (mCombinationMode)
        setFirstLastAbsoluteX(mCurrentX, clampX(start + scaled));
}

// Builds the command for the current element and moves the needle state on by one step. An
// action's type follows from its place among its siblings: of five children, index 0 is the start
// skip, 1 to 3 sew and 4 is the stop skip. An only child is a start skip, because index 0 is
// tested first.
RcCommandPtr CCommandCreator::makeCommand()
{
    std::int32_t type = 0;
    AElement* element = mElement;
    if (element != nullptr) {
        switch (element->getType()) {
        case 1:
            type = eCombinationOrigin;
            break;
        case 2:
            type = ePatternOrigin;
            break;
        case 3:
            type = eSegmentOrigin;
            break;
        case 4: {
            const std::int32_t index = indexInParent(element);
            const std::int32_t count = element->getParent() != nullptr ? element->getParent()->getChildCount() : 1;
            type = index == 0 ? eStartSkip : (index == count - 1 ? eStopSkip : eSew);
            break;
        }
        default:
            break;
        }
    }
    const bool action = element != nullptr && element->getType() == 4;
    double dx = stepXOf(element);
    double ffy = stepYOf(element);
    const double ffx = stepFFXOf(element);
    // In a combination the scale belongs to the whole pattern, outside one to the single segment.
    AElement* scaleOwner = mCombinationMode ? mPattern : mSegment;
    RcOperandPtr scalerX = scaleOwner != nullptr ? scaleOwner->getScalerX() : RcOperandPtr();
    RcOperandPtr scalerY = scaleOwner != nullptr ? scaleOwner->getScalerY() : RcOperandPtr();
    double scaleY = 1.0;
    if (scalerY && scalerY->getValue(scaleY))
        ffy *= scaleY;
    if (action && mSegment != nullptr && isTrue(element->getProperty(PARI::SEW_ACTION_ALLOW_ADJUST_Y))) {
        double filled = ffy;
        if (mSegment->needsFillGapY(filled, mMode == 1))
            ffy = filled;
    }
    double scaleX = 1.0;
    // mScale keeps its previous value when there is no scaler or it yields nothing; the
    // zero-stitch test further down reads mScale, not the local value.
    const bool hasScaleX = scalerX && scalerX->getValue(scaleX);
    if (hasScaleX)
        mScale = scaleX;
    mCurrentX = clampX(mCurrentX);
    double y = 0.0;
    if (type == eStopSkip) {
        // The stop skip's step takes the needle back; the next pass starts
        // its sum afresh.
        y = -mAccumulatedY;
        mAccumulatedY = 0.0;
        // The resting X is 0 if the pattern range contains it, otherwise the bound nearest to 0: a
        // range of 2 to 6 gives 2, and -6 to -2 gives -2.
        mCurrentX = mPatternMinX > 0 ? mPatternMinX : (mPatternMaxX < 0 ? mPatternMaxX : 0.0);
        mCurrentX = clampX(mCurrentX);
    } else if (type == eStartSkip && mResetXAtStartSkip) {
        mCurrentX = clampX(mPatternMinX > 0 ? mPatternMinX : (mPatternMaxX < 0 ? mPatternMaxX : 0.0));
    } else {
        // Y is taken from the limited X, so it is the distance the needle really moves. The sum in
        // mAccumulatedY therefore matches what the stop skip has to take back.
        const double newX = clampX(mCurrentX + dx * (hasScaleX ? scaleX : 1.0));
        y = newX - mCurrentX;
        mCurrentX = newX;
        mAccumulatedY += y;
    }
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandPtr command = CCommand::create(type, mCurrentX, y, ffy, minX, maxX, ffx);
    if (!command)
        return command;
    // Adds the feed that the created command reports, not the value passed in, and does so ahead
    // of the tapering, which needs the length including this stitch.
    mAccumulatedFFY += command->getMyFFY();
    if (action && mSegment != nullptr && isTrue(mSegment->getProperty(PARI::SEW_HIDDEN_SEGMENT)))
        command->setHiddenSegment(true);
    if (action)
        taperCommand(*command);
    // The fabric feed X follows the scale unless the sewable range is narrow.
    bool narrow = false;
    if (mProcessor != nullptr) {
        PARI::CParameterPtr sewable = mProcessor->getStateOutputParameter(PARI::SEW_RANGE_SEWABLE);
        if (sewable && sewable->getMinValue() != nullptr && sewable->getMaxValue() != nullptr)
            narrow = sewable->getMaxValue()->getDouble() - sewable->getMinValue()->getDouble() < 1.08;
    }
    // The command already holds the unscaled ffx from its creation, so a narrow range or a missing
    // scale simply leaves that value. With a range of 20 and a baseline position of 5, a pattern
    // that has the shifted-baseline property switched off gets its feed multiplied by 0.75 as
    // well.
    if (!narrow && hasScaleX) {
        double scaledFFX = ffx * scaleX;
        const double range = mPatternMaxX - mPatternMinX;
        if (mGeometry.shiftedBaseline && !mGeometry.shiftedBaselineOn && mGeometry.baselinePosition > 0.0
            && range > 0.0)
            scaledFFX *= (range - mGeometry.baselinePosition) / range;
        command->setMyFFX(scaledFFX);
    }
    // Distortion is the sum of the pattern's and the combination's share in each direction; a
    // share without a value adds nothing.
    if (mPattern != nullptr) {
        double d = 0.0, total = 0.0;
        if (valueOf(mPattern->findProperty(PARI::SEW_DISTORTION_X), d))
            total += d;
        AElement* combination = mPattern->getParent();
        if (combination != nullptr && valueOf(combination->getProperty(PARI::SEW_COMBINATION_DISTORTION_X), d))
            total += d;
        command->setDistortionX(static_cast<float>(total));
        total = 0.0;
        if (valueOf(mPattern->findProperty(PARI::SEW_DISTORTION_Y), d))
            total += d;
        if (combination != nullptr && valueOf(combination->getProperty(PARI::SEW_COMBINATION_DISTORTION_Y), d))
            total += d;
        command->setDistortionY(static_cast<float>(total));
    }
    if (action) {
        command->setElementIndex(indexInParent(element));
        for (PARI::PARAM_ID id :
            { PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH, PARI::SEW_ACTION_CONSIDER_SKIP_STITCHES_COUNT,
                PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC }) {
            if (PARI::CParameterPtr p = element->getProperty(id))
                command->addParameter(p);
        }
        if (element->getProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC)) {
            // A scale this close to zero leaves no stitch to sew, so all offsets and feeds are
            // wiped. This has to stay behind the tapering, feed scaling and distortion steps,
            // which would otherwise fill the values in again.
            if (std::fabs(mScale) < 0.01) {
                command->setZeroStitch(true);
                command->setMyX(0.0);
                command->setBalanceX(0.0f);
                command->setBalanceY(0.0f);
                command->setDistortionX(0.0f);
                command->setDistortionY(0.0f);
                command->setMyFFX(0.0);
                command->setMyFFY(0.0);
            } else {
                command->setZeroStitch(false);
            }
        }
        mLastCommand = command;
    }
    return command;
}

// Gives callers a harmless zero-length sew command in place of a missing one, so that the walk can
// continue. The result is empty only if both are missing.
RcCommandPtr CCommandCreator::emergencyOr(const RcCommandPtr& command, const RcCommandPtr& emergency)
{
    if (command)
        return command;
    if (!emergency) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext() pCommandForEmergencyOnly.isNull() !!!!");
        ZEL_ASSERT(false);
        return RcCommandPtr();
    }
    traceText(TCSI::eTraceWarning, "CCommandCreator::getNext()  pCommandForEmergencyOnly used instead of pC");
    return emergency;
}

// Prepares the run but delivers nothing; nextSecuringCommand does that. The caller sets the
// pending counters beforehand, since they decide how many rounds are sewn. Silent passes and fade
// or break updates do not make the processor save its iterator.
void CCommandCreator::startSecuring(const RcCommandPtr& trigger, double baseX, bool silent, bool updatingFadeAndBreak)
{
    mSmsc.active = true;
    if (!silent && !updatingFadeAndBreak && mProcessor != nullptr)
        mProcessor->saveIterator();
    // The trigger is held back as a clone and comes out after the run. A break mode set on it at
    // the end of the run does not reach the caller's command.
    mSmsc.trigger = trigger ? trigger->clone() : RcCommandPtr();
    if (mSecuringData)
        mSmsc.at = mSecuringData->begin();
    mSmsc.baseX = baseX;
}

// Delivers one securing command per call. The pending counter is the number of rounds: five
// commands with pendingAtStart at 2 give ten securing commands, and the trigger follows on the
// next getNext call.
RcCommandPtr CCommandCreator::nextSecuringCommand(bool silent, bool updatingFadeAndBreak, const RcCommandPtr& emergency)
{
    if (!mSecuringData || mSmsc.at == mSecuringData->end()) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNextSecuringCommand()  mySMSC.iter == mySecuringData.end()");
        // A securing pattern without stitches (a segment repeated 0 times)
        // sews nothing: its run ends, and the command that started it
        // follows at once.
        mSmsc.pendingAtStart = 0;
        mSmsc.pendingAtEnd = 0;
        endSecuringRun(silent);
        RcCommandPtr trigger = mPendingTrigger;
        mPendingTrigger = RcCommandPtr();
        return trigger;
    }
    const CCommand& source = **mSmsc.at;
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    // The list stores X relative to the run's base X, so one list serves runs at different needle
    // positions.
    RcCommandPtr command = CCommand::create(
        source.getType(), mSmsc.baseX + source.getMyX(), source.getMyY(), source.getMyFFY(), minX, maxX, 0.0);
    if (command) {
        // Inside the wedge that holds the pattern's own stitches.
        taperCommand(*command);
        command->setSecuringStitch(true);
    }
    ++mSmsc.at;
    if (mSmsc.at != mSecuringData->end())
        return command;
    // The run has ended.
    if (mSmsc.pendingAtStart > 0) {
        --mSmsc.pendingAtStart;
        if (mSmsc.pendingAtStart > 0) {
            mSmsc.at = mSecuringData->begin();
            return command;
        }
    } else if (mSmsc.pendingAtEnd > 0) {
        --mSmsc.pendingAtEnd;
        if (mSmsc.pendingAtEnd > 0) {
            mSmsc.at = mSecuringData->begin();
            return command;
        }
        // After an end run the held-back trigger takes over the break mode of the last securing
        // command.
        if ((!mCombinationMode || mSmsc.startedInCombinationMode) && mSmsc.trigger)
            mSmsc.trigger->setBreakMode(mSecuringData->empty() ? 1 : mSecuringData->back()->getBreakMode());
    }
    (void)updatingFadeAndBreak;
    (void)emergency;
    endSecuringRun(silent);
    return command;
}

// The pattern's request for securing is withdrawn only in a real pass: not when silent, not in
// mode 1 and not while the chain function is active.
void CCommandCreator::endSecuringRun(bool silent)
{
    double chain = 0.0;
    const bool chainActive = mPattern != nullptr
        && valueOf(mPattern->findProperty(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE), chain) && chain != 0.0;
    if (!chainActive && mMode != 1 && !silent && mPattern != nullptr)
        mPattern->clearSecuringStitchRequest();
    // The triggering command follows the last securing command.
    mSmsc.active = false;
    mPendingTrigger = mSmsc.trigger;
    mSmsc.trigger = RcCommandPtr();
}

// Rewrites the given command in place as the first half of the concatenation; produceConcatenation
// supplies the second. When finalizing, this half keeps the command's feed and the second gets
// none. Otherwise the feed is put aside for the second half and this one feeds nothing.
void CCommandCreator::openConcatenation(const RcCommandPtr& command, bool finalize, bool silent)
{
    mConcatenationStarted = true;
    mConcatenationInProgress = true;
    if (finalize) {
        mTargetFFX = command->getMyFFX();
        mTargetFFY = command->getMyFFY();
        mConcatenationFFX = mConcatenationFFY = 0.0;
    } else {
        mConcatenationFFX = command->getMyFFX();
        mConcatenationFFY = command->getMyFFY();
        mTargetFFX = mTargetFFY = 0.0;
        // An open start has no earlier start X to return to, so the current X becomes the pattern
        // start, and Y below comes out as 0. When finalizing from X = 2 to a start of 0, Y is -2.
        mPatternStartX = mCurrentX;
        if (!silent && mProcessor != nullptr)
            mProcessor->saveIterator();
    }
    // Has to be read before the type is overwritten in the next step.
    const bool wasStopSkip = command->getType() == eStopSkip;
    command->setType(eSew);
    command->setConstructorFlag(true);
    command->setMyX(mPatternStartX);
    command->setMyY(finalize ? mPatternStartX - mCurrentX : 0.0);
    command->setMyFFX(mTargetFFX);
    command->setMyFFY(mTargetFFY);
    if (wasStopSkip)
        command->setElementIndex(-2);
    command->setType44(isCurrentPatternType44(-1));
    // Kept in a member so that the second half carries the same angle, even if the operands change
    // between the two calls.
    mOrientationAngle = processorOrientationAngle();
    command->setMyOrientationAngle(mOrientationAngle);
    mConcatenationCommand = command->clone();
}

// Lowering the start flags first makes this happen once per pattern. The stop skip goes to X 0
// with Y equal to minus the pattern start, undoing the first half's offset. If securing is wanted,
// the stop skip becomes the trigger and the first securing command is returned in its place.
RcCommandPtr CCommandCreator::produceConcatenation(
    bool silent, bool updatingFadeAndBreak, const RcCommandPtr& emergency)
{
    mFinalizeStart = mOpenStart = false;
    mConcatenationInProgress = false;
    mConcatenationStarted = false;
    mConcatenationDone = true;
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandPtr command
        = CCommand::create(eStopSkip, 0.0, -mPatternStartX, mConcatenationFFY, minX, maxX, mConcatenationFFX);
    if (mPattern != nullptr)
        setFirstLastAbsoluteX(mPatternStartX, mPatternStartX);
    if (!command) {
        traceText(TCSI::eTraceError,
            "CCommandCreator::getNext()  pC.isNull on else path of -- trigger Securing "
            "stitch in combi mode before stopSkip");
        return emergencyOr(command, emergency);
    }
    command->setConstructorFlag(true);
    command->setMyOrientationAngle(mOrientationAngle);
    command->setType44(isCurrentPatternType44(-1));
    const bool wanted = insertSecuring() && !silent;
    if (!wanted || isCurrentPatternType44(-1))
        return command;
    // On the second action, unless that is also the last one, the securing counts as a start run;
    // anywhere else it counts as an end run and passes its break mode on to the stop skip.
    if (mPosition != nullptr && mPosition->isOnSecondAction() && !mPosition->isOnLastAction(false))
        ++mSmsc.pendingAtStart;
    else
        ++mSmsc.pendingAtEnd;
    startSecuring(command, mPatternStartX, silent, updatingFadeAndBreak);
    RcCommandPtr first = nextSecuringCommand(silent, updatingFadeAndBreak, emergency);
    if (!first)
        traceText(TCSI::eTraceError,
            "CCommandCreator::getNext()  recursive call returned pCommand.isNull() !!!!  "
            "position: // diese securingStitches kommen OnTheFly rein....");
    return emergencyOr(first, emergency);
}

// The order of the checks matters: a held-back trigger comes before a running securing run, that
// before an open concatenation, and all three before the step limit, so work already begun is
// completed first. An empty result without an error means that no further step is allowed.
RcCommandPtr CCommandCreator::getNext(bool silent, bool updatingFadeAndBreak)
{
    if (mPosition == nullptr) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()   myElementPosition = 0 !!!! ");
        ZEL_ASSERT(false);
        return RcCommandPtr();
    }
    std::int32_t patternIndex = -1, segmentIndex = -1, actionIndex = -1;
    mPosition->getPosition(patternIndex, segmentIndex, actionIndex);
    RcCommandPtr emergency = CCommand::create(eSew, 0.0, 0.0, 0.0, kNoRangeMin, kNoRangeMax, 0.0);
    if (!emergency)
        traceText(TCSI::eTraceError,
            "CCommandCreator::getNext()  USP::RcCommandPtr pCommandForEmergencyOnly = "
            "USP::CCommand::create(USP::eSew,0.0,0.0,0.0,-10000,10000,0.0);  failed");
    // The trigger of a finished securing run comes next.
    if (mPendingTrigger) {
        RcCommandPtr trigger = mPendingTrigger;
        mPendingTrigger = RcCommandPtr();
        return trigger;
    }
    // Finalizing is the default. The processor's control input overrides it, and in a silent pass
    // in combination mode the pattern's own property has the last word.
    bool finalize = true;
    if (mProcessor != nullptr) {
        double value = 0.0;
        if (valueOf(mProcessor->getControlInputParameter(PARI::SEW_FINALIZE_PATTERN), value))
            finalize = value != 0.0;
        if (silent && mPattern != nullptr && mProcessor->isCombinationMode()
            && valueOf(mPattern->getProperty(PARI::SEW_FINALIZE_PATTERN), value))
            finalize = value != 0.0;
    }
    if (mSmsc.active) {
        RcCommandPtr command = nextSecuringCommand(silent, updatingFadeAndBreak, emergency);
        if (!command) {
            traceText(TCSI::eTraceError,
                std::string("CCommandCreator::getNext()  pC.isNull on mySMSC.getMyActive()"
                            "    aSilent = ")
                    + (silent ? "1" : "0") + "    aUpdatingFadeAndBreak = " + (updatingFadeAndBreak ? "1" : "0"));
        }
        return emergencyOr(command, emergency);
    }
    if (!mCombinationMode && mProcessor != nullptr && mProcessor->isGroupWalkMode())
        mSmsc.pendingAtStart = 0;
    const bool startFlag = mFinalizeStart || mOpenStart;
    if (startFlag && mConcatenationInProgress)
        return produceConcatenation(silent, updatingFadeAndBreak, emergency);
    if (!canMakeCommand())
        return RcCommandPtr();
    mCurrentX = clampX(mCurrentX);
    RcCommandPtr command = makeCommand();
    const bool action = mElement != nullptr && mElement->getType() == 4;
    // The concatenation replaces a command that makeCommand has already built, so needle X and the
    // sums have moved on by then. The next call finds the flag and mConcatenationInProgress set
    // and goes to produceConcatenation.
    if (action && startFlag && !mConcatenationInProgress && !mConcatenationStarted) {
        if (!command) {
            traceText(TCSI::eTraceError,
                "CCommandCreator::getNext()  pC.isNull on CONCATENATION STITCH   >>>>>>> "
                "START CS  --> hier muss der CS berechnet und ausgelöst werden.  next "
                "pC->getType() will fail!!!!");
            ZEL_ASSERT(false);
            return emergencyOr(command, emergency);
        }
        const bool first = isAtFirstSegment() && command->getType() == eStartSkip && finalize;
        const bool last = isAtLastSegment() && (mCombinationMode || insertSecuring());
        if (first || last)
            openConcatenation(command, finalize, silent);
    }
    // Securing waits while a concatenation is open, because a run started here would separate its
    // two halves.
    if (command && action && insertSecuring() && mPattern != nullptr && !mSmsc.active && !mConcatenationInProgress) {
        const bool firstAction = isAtFirstSegment() && indexInParent(mElement) == 0;
        const bool closing = command->getType() == eStopSkip && isAtLastSegment();
        if (!mCombinationMode && (mSmsc.pendingAtStart > 0 || firstAction || closing)) {
            mSmsc.startedInCombinationMode = false;
            // Counted before the run starts, so that a stop skip gets an end run and with it the
            // break mode handover. If nothing is pending by then, one start round is set.
            if (command->getType() == eStopSkip && actionIndex != 0)
                ++mSmsc.pendingAtEnd;
            if (mSmsc.pendingAtStart == 0 && mSmsc.pendingAtEnd == 0)
                mSmsc.pendingAtStart = 1;
            startSecuring(command, mCurrentX, silent, updatingFadeAndBreak);
        } else if (mCombinationMode && (mSmsc.pendingAtStart > 0 || mSmsc.pendingAtEnd > 0)
            && (firstAction || closing)) {
            traceText(TCSI::eTraceInfo, "trigger Securing stitch in combi mode before stopSkip");
            mSmsc.startedInCombinationMode = true;
            startSecuring(command, mCurrentX, silent, updatingFadeAndBreak);
        }
    }
    // Securing commands and their triggers return earlier and are not counted; only passes through
    // makeCommand use up the step limit.
    ++mStepCount;
    if (mSmsc.active) {
        // Recurses one level at most: the run is active now, so the inner call ends in the
        // securing branch. The command built above is not lost, as startSecuring holds its clone.
        RcCommandPtr first = getNext(silent, updatingFadeAndBreak);
        if (!first)
            traceText(TCSI::eTraceError,
                "CCommandCreator::getNext()  recursive call returned pCommand.isNull() "
                "!!!!   position: if( mySMSC.getMyActive() )");
        return emergencyOr(first, emergency);
    }
    // A start run that has not come by the first sewn stitch is dropped.
    if (command && command->getType() == eSew)
        mSmsc.pendingAtStart = 0;
    // Turns sewing into plain movement for actions marked with SEW_ACTION_SKIP. It comes after the
    // checks on eSew and eStopSkip above, which need the original types; a start skip keeps its
    // type.
    if (command && mSkipAsMove) {
        if (command->getType() == eSew)
            command->setType(eMove);
        else if (command->getType() == eStopSkip)
            command->setType(eStopSkipMove);
    }
    if (!command) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()  pC.isNull at very end of the methode");
        return emergencyOr(command, emergency);
    }
    return command;
}

} // namespace USP
