/*
 * Turns a combination tree into sewing commands and hands out running commands one at a time,
 * splitting those whose fabric feed exceeds the fitter's limits. getNextCommand() gets a raw
 * command from the iterator through fetchRawCommand(), and fitWith() cuts it; while
 * mPendingCommand is set, later calls deliver more of it instead of moving the iterator. The
 * remainder in mFitter sums the feed already delivered, so it has to start from zero for a new raw
 * command. Apart from this, the two compile methods walk the first segment of the first pattern,
 * checked by frontPart(), and build a whole list that scaleList() shrinks to the allowed ranges.
 */
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/irepeatcondition.h"
#include "usp/usp/usptrace.h"
#include "usp/uspi/usperrors.h"

#include <cmath>

namespace USP {

namespace {

    // False leaves out as it was, so a caller puts its default there first: repeats starts at 1.0
    // and stays so when the segment has no count. A value of type 0 counts as missing.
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

    std::string titleOf(const AElement* element)
    {
        std::string title;
        if (element != nullptr)
            element->getTitle(title);
        return title;
    }

    // m has reached the target a with the tolerance.
    bool reached(double m, double a, double tolerance) { return a < 0 ? m < a + tolerance : m > a - tolerance; }

} // namespace

void CProcessor::configureRangeFitter(
    double minX, double maxX, double minFFX, double maxFFX, double minFFY, double maxFFY)
{
    configureFitter(mFitter, minX, maxX, minFFX, maxFFX, minFFY, maxFFY);
}

void CProcessor::configureFitter(
    CRangeFitter& fitter, double minX, double maxX, double minFFX, double maxFFX, double minFFY, double maxFFY)
{
    fitter.minX = minX;
    fitter.maxX = maxX;
    fitter.minFFX = minFFX;
    fitter.maxFFX = maxFFX;
    fitter.minFFY = minFFY;
    fitter.maxFFY = maxFFY;
    // A new remainder has all sums at zero. Configuring while a command is being split therefore
    // makes that command count its feed from the beginning again.
    fitter.remainder = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, minX, maxX, 0.0);
    fitter.configured = true;
}

// Keeps feed counted for an earlier command from being taken as part of the next one. Without a
// remainder there is nothing to clear, as fitWith() creates it on first use.
void CProcessor::resetRemainder()
{
    if (!mFitter.remainder)
        return;
    mFitter.remainder->setMyY(0.0);
    mFitter.remainder->setMyFFX(0.0);
    mFitter.remainder->setMyFFY(0.0);
}

// Works out one piece. On entry c is a copy with the full feeds and m holds what earlier pieces
// delivered; on return c holds the feeds of this piece and m includes them. True means that both
// directions have reached their targets.
bool CProcessor::fitOne(const CRangeFitter& fitter, CCommand& c, CCommand& m, bool& inRange)
{
    bool done = true;
    const std::int32_t type = c.getType();
    const double a = c.getMyFFX();
    if (std::fabs(a) >= 0.01) {
        const double limit = a < 0 ? fitter.minFFX : fitter.maxFFX;
        // Judged on the full feed and not on the piece, so the last piece of a split command still
        // reports out of range.
        inRange = inRange && std::fabs(a) <= std::fabs(limit);
        // The comparison follows the sign of the target: -2.0 is reached below -1.99, and 2.0
        // above 1.99. This absorbs the rounding of the added fractions. A finished direction gives
        // 0.0 while the other goes on.
        if (reached(m.getMyFFX(), a, 0.01)) {
            c.setMyFFX(0.0);
            done = true;
        } else {
            std::int32_t n = 1;
            if (std::fabs(a) > std::fabs(limit)) {
                // The piece count is the ratio rounded up, except that an excess of up to 0.001
                // costs no extra piece. A feed of 5.0 with a limit of 2.0 gives 2.5, so n is 3 and
                // a piece feeds about 1.667. Since c starts from the full feed at each call, n
                // stays 3 and the third call reaches 5.0.
                const double ratio = a / limit;
                n = static_cast<std::int32_t>(std::floor(ratio));
                if (ratio - n > 0.001)
                    ++n;
                c.setForceStitchInStitch(true);
            }
            c.setMyFFX(a / n);
            m.setMyFFX(m.getMyFFX() + a / n);
            done = reached(m.getMyFFX(), a, 0.01);
        }
    }
    const double b = c.getMyFFY();
    if (std::fabs(b) >= 0.01) {
        const double limit = b < 0 ? fitter.minFFY : fitter.maxFFY;
        inRange = inRange && std::fabs(b) <= std::fabs(limit);
        if (reached(m.getMyFFY(), b, 0.05)) {
            c.setMyFFY(0.0);
        } else {
            std::int32_t n = 1;
            if (std::fabs(b) > std::fabs(limit)) {
                const double ratio = b / limit;
                n = static_cast<std::int32_t>(std::floor(ratio));
                if (ratio - n > 0.001)
                    ++n;
                c.setForceStitchInStitch(true);
            }
            c.setMyFFY(b / n);
            m.setMyFFY(m.getMyFFY() + b / n);
            // Both directions must be finished. If FFX needs three pieces and FFY two, the third
            // piece has FFY 0.0 and is the one that completes the command.
            done = done && reached(m.getMyFFY(), b, 0.05);
        }
    }
    // Only the last piece keeps the type and Y of the full command; those before it are moves with
    // Y 0.0. Three pieces are thus two moves and then the real command. Clearing m readies it for
    // the next one.
    if (done) {
        c.setType(type);
        c.setPartial(false);
        m.setMyY(0.0);
        m.setMyFFX(0.0);
        m.setMyFFY(0.0);
    } else {
        c.setType(eMoveDualLayered);
        c.setPartial(true);
        c.setMyY(0.0);
    }
    return done;
}

void CProcessor::fitCommandInRanges(RcCommandPtr& source, RcCommandPtr& output) { fitWith(mFitter, source, output); }

// The source is cleared together with its last piece, which makes getNextCommand() fetch a new
// one. A null source or a failed clone leaves the output and the history untouched.
void CProcessor::fitWith(CRangeFitter& fitter, RcCommandPtr& source, RcCommandPtr& output)
{
    if (!source)
        return;
    bool inRange = true;
    // The full command keeps its own feeds; the output is the next piece.
    RcCommandPtr piece = source->clone();
    if (!piece)
        return;
    if (!fitter.remainder)
        fitter.remainder = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, fitter.minX, fitter.maxX, 0.0);
    // Without a remainder no sums can be kept, so the command goes out whole and counts as in
    // range.
    const bool done = fitter.remainder ? fitOne(fitter, *piece, *fitter.remainder, inRange) : true;
    output = piece;
    if (done)
        source = RcCommandPtr();
    // The oldest entry moves first, otherwise history1 would be copied through all three. A piece
    // in range is entered as null, so a set entry marks one that was out of range.
    fitter.history3 = fitter.history2;
    fitter.history2 = fitter.history1;
    mLastFitInRange = inRange;
    if (inRange) {
        fitter.history1 = RcCommandPtr();
        traceText(TCSI::eTraceInfo, "coord  fitCommandInRanges(...)   OFF-------");
    } else {
        fitter.history1 = output->clone();
        traceText(TCSI::eTraceInfo, "coord  fitCommandInRanges(...)   ON--iiiiii");
    }
}

RcCommandPtr CProcessor::fetchRawCommand()
{
    double mode = 0.0;
    RcRepeatConditionPtr condition = repeatConditionOf(patternAt(mIterator.getPositionRecord()));
    // The request stays pending until the mode is 3.0 and the repeat condition of the current
    // pattern is fulfilled. Then commands are dropped up to and including the one that ends the
    // pattern.
    if (mResyncRequest && getOperandValue(PARI::SEW_LENGTH_CONTROL_MODE, mode) && mode == 3.0 && condition
        && condition->isFulfilled()) {
        mResyncRequest = false;
        // The bound ends the loop even if the iterator never reports an end.
        for (std::int32_t guard = 0; guard < 100000; ++guard) {
            RcCommandPtr dropped = mIterator.getNextSewCommand(false);
            if (!dropped || mIterator.patternEnded())
                break;
        }
    }
    // The copies trail the iterator: from the second call on, the first stands before the command
    // fetched now and the second where the first stood a call ago. The older copy must therefore
    // be written before the newer one is overwritten.
    if (mLookAheadA && mLookAheadB) {
        *mLookAheadB = *mLookAheadA;
        *mLookAheadA = mIterator;
    } else {
        mLookAheadA = std::make_unique<CCommandIterator>(mIterator);
        mLookAheadB = std::make_unique<CCommandIterator>(mIterator);
        std::int32_t p = -1, s = -1, a = -1;
        // At the first fetch there is no earlier place to remember, so both copies go to the
        // current pattern and segment with action -1.
        mIterator.getPosition(p, s, a);
        mLookAheadA->rewind(p, s, -1, true, 0);
        mLookAheadB->rewind(p, s, -1, true, 0);
    }
    return mIterator.getNextSewCommand(false);
}

RcCommandPtr CProcessor::getNextCommand(bool)
{
    double angle = 0.0, value = 0.0;
    if (getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
        angle += value;
    if (getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
        angle += value;
    // Sums above 360 are folded: 300 and 120 give 60. Exactly 360 stays as it is, and so does a
    // negative sum.
    while (angle > 360.0)
        angle -= 360.0;
    mIterator.setRotationAngle(angle);
    // Taken before the iterator can move, as notifyScopeChange() compares it with the place
    // afterwards.
    const CElementPointer before = mIterator.getPositionRecord();
    bool fitted = true;
    if (mPendingCommand) {
        fitCommandInRanges(mPendingCommand, mCurrentCommand);
    } else {
        mPendingCommand = fetchRawCommand();
        resetRemainder();
        if (mPendingCommand)
            fitCommandInRanges(mPendingCommand, mCurrentCommand);
        else
            fitted = false;
    }
    notifyScopeChange(before, mIterator.getPositionRecord());
    // A clone, so that later changes to the command handed out do not reach this record of it.
    mPreviousCommand = mCurrentCommand ? mCurrentCommand->clone() : RcCommandPtr();
    // Nothing came: the last command is not handed out a second time.
    return fitted ? mCurrentCommand : RcCommandPtr();
}

// Does the checks shared by both compile methods. The pattern and segment are plain pointers into
// the tree, so the caller must hold the combination while it uses them. A refusal names the titles
// found so far in its error text.
bool CProcessor::frontPart(const RcElementPtr& combination, bool securing, AElement*& pattern, AElement*& segment,
    double& rangeXMin, double& rangeXMax, double& rangeYMin, double& rangeYMax)
{
    rangeXMin = rangeYMin = -1000.0;
    rangeXMax = rangeYMax = 1000.0;
    // The securing ranges are machine-wide: the latest published values.
    auto rangeFrom = [](PARI::PARAM_ID id, double& lo, double& hi) {
        // Anyone may publish them, with limits of any type.
        PARI::CParameterPtr p = PARI::getParameter(id);
        double min = 0.0;
        double max = 0.0;
        // Both limits are read into locals first: if one is unreadable, both defaults stay instead
        // of a mixed range.
        if (p && p->getMinValue() != nullptr && p->getMaxValue() != nullptr && p->getMinValue()->readDouble(min)
            && p->getMaxValue()->readDouble(max)) {
            lo = min;
            hi = max;
        }
    };
    rangeFrom(PARI::SEW_PATTERN_SECURING_RANGE_X, rangeXMin, rangeXMax);
    rangeFrom(PARI::SEW_PATTERN_SECURING_RANGE_Y, rangeYMin, rangeYMax);
    auto refuse = [this](const std::string& text) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorSecuringCombination, text.c_str());
        return false;
    };
    const std::string securingHead = "CProcessor::compileToSecuringData() --> ";
    const std::string dualHead = "CProcessor::compileToDualLayeredCommands()   ";
    if (!combination) {
        return refuse(securing ? securingHead + "\"pCombination.isNull()\""
                               : "CProcessor::compileToDualLayeredCommands()  pCombination.isNull() == true");
    }
    const std::string combinationTitle = titleOf(combination.get());
    pattern = childOf(combination.get(), 0);
    if (pattern == nullptr) {
        return refuse(securing ? securingHead + "\"pPattern == 0\" --> combinationTitle: " + combinationTitle
                               : dualHead + combinationTitle);
    }
    segment = childOf(pattern, 0);
    if (segment == nullptr) {
        return refuse(securing ? securingHead + "\"pSegment == 0\" --> combinationTitle: " + combinationTitle
                    + "  patternTitle: " + titleOf(pattern)
                               : dualHead + titleOf(pattern));
    }
    // The first action only gives the start position and no command, so a segment with fewer than
    // two would compile to nothing.
    if (segment->getChildCount() < 2) {
        return refuse(securing ? securingHead + "\"ActionCount < 2\" --> combinationTitle: " + combinationTitle
                    + "  patternTitle: " + titleOf(pattern) + "  segmentTitle: " + titleOf(segment)
                               : dualHead + titleOf(segment));
    }
    return true;
}

namespace {

    // Scale X and Y from the sums against the pattern ranges; applied when
    // either is below 1.
    void scaleList(RcCommandList& commands, double xSum, double feedSum, double rangeX, double rangeY, double& scaleX,
        double& scaleY)
    {
        scaleX = 1.0;
        scaleY = 1.0;
        // A sum of 12 against a range of 9 gives 0.75, and a sum within the range keeps 1.0. The
        // inner test matters when the range itself is negative, where a sum of zero would
        // otherwise be a divisor.
        if (xSum > rangeX)
            scaleX = xSum > 0 ? rangeX / xSum : 0.0;
        if (feedSum > rangeY)
            scaleY = feedSum > 0 ? rangeY / feedSum : 0.0;
        if (scaleX >= 1.0 && scaleY >= 1.0)
            return;
        for (RcCommandPtr& command : commands) {
            // X and Y share the X scale, and only the feed FFY takes the other one.
            command->setMyX(command->getMyX() * scaleX);
            command->setMyY(command->getMyY() * scaleX);
            command->setMyFFY(command->getMyFFY() * scaleY);
        }
    }

} // namespace

// The list gets one command for each action after the first, in each repeat. A refusal by
// frontPart() leaves the list alone, while a failed creation leaves it partly filled; the scales
// are set only on success.
bool CProcessor::compileToDualLayeredCommands(
    RcElementPtr combination, RcCommandList& commands, double& scaleX, double& scaleY)
{
    AElement* pattern = nullptr;
    AElement* segment = nullptr;
    double rxMin = 0, rxMax = 0, ryMin = 0, ryMax = 0;
    if (!frontPart(combination, false, pattern, segment, rxMin, rxMax, ryMin, ryMax))
        return false;
    double breakValue = 0.0;
    const bool hasBreak = valueOf(pattern->getProperty(PARI::SEW_BREAK_AT_END), breakValue);
    double repeats = 1.0;
    valueOf(segment->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT), repeats);
    const std::int32_t r = static_cast<std::int32_t>(repeats);
    const std::int32_t n = segment->getChildCount();
    const std::int32_t total = r * (n - 1);
    double fade = 1.0;
    const std::int32_t e = getOperandValue(PARI::ZEL_FADE_DISTANCE_TO_STOP, fade) ? static_cast<std::int32_t>(fade) : 1;
    commands.clear();
    double minX = -10000.0, maxX = 10000.0;
    getOperandRange(PARI::SEW_MACHINE_RANGE_X, minX, maxX);
    double xSum = 0.0, previousStep = 0.0, feedSum = 0.0;
    std::int32_t countdown = total;
    for (std::int32_t repeat = 0; repeat < r; ++repeat) {
        for (std::int32_t j = 0; j < n; ++j) {
            AElement* action = childOf(segment, j);
            const double step = stepXOf(action);
            const double feed = stepYOf(action);
            const double cross = stepFFXOf(action);
            // Each repeat starts again from the first action, so xSum ends as the sum of one
            // repeat, while feedSum runs on over all of them.
            if (j == 0) {
                xSum = step;
                previousStep = step;
                continue;
            }
            // The command takes the position before its own step is added. Steps of 1.0, 0.5 and
            // -0.5 give X 1.0 and then 1.5.
            RcCommandPtr command = CCommand::create(eSew, xSum, previousStep, feed, minX, maxX, cross);
            if (!command) {
                if (mErrorManager != nullptr)
                    mErrorManager->doError(
                        USPI::eErrorMemoryEmptyCommand, "CProcessor::compileToDualLayeredCommands()");
                return false;
            }
            previousStep = step;
            xSum += step;
            feedSum += feed;
            double tension = 0.0;
            if (action != nullptr && valueOf(action->getProperty(PARI::SEW_THREAD_TENSION), tension))
                command->setMyThreadTension(static_cast<float>(tension));
            // The countdown is 1 at the last command. With e at 3 the last two commands get the
            // flag, and with the default of 1 none does.
            if (hasBreak && countdown < e && breakValue != 0.0)
                command->setBreakFlag(true);
            if (repeat == r - 1 && j == n - 1)
                command->setBreakMode(hasBreak ? static_cast<std::int32_t>(breakValue) : 0);
            --countdown;
            commands.push_back(command);
        }
    }
    scaleList(commands, xSum, feedSum, rxMax - rxMin, ryMax - ryMin, scaleX, scaleY);
    return true;
}

bool CProcessor::compileToSecuringData(RcElementPtr combination)
{
    AElement* pattern = nullptr;
    AElement* segment = nullptr;
    double rxMin = 0, rxMax = 0, ryMin = 0, ryMax = 0;
    if (!frontPart(combination, true, pattern, segment, rxMin, rxMax, ryMin, ryMax))
        return false;
    double breakValue = 0.0;
    const bool hasBreak = valueOf(pattern->getProperty(PARI::SEW_BREAK_AT_END), breakValue);
    double repeats = 1.0;
    valueOf(segment->findProperty(PARI::SEW_SEGMENT_REPEAT_COUNT), repeats);
    const std::int32_t r = static_cast<std::int32_t>(repeats);
    const std::int32_t n = segment->getChildCount();
    const std::int32_t total = r * (n - 1);
    double fade = 1.0;
    const std::int32_t e = getOperandValue(PARI::ZEL_FADE_DISTANCE_TO_STOP, fade) ? static_cast<std::int32_t>(fade) : 1;
    RcCommandList commands;
    double minX = -10000.0, maxX = 10000.0;
    getOperandRange(PARI::SEW_MACHINE_RANGE_X, minX, maxX);
    double xSum = 0.0, feedSum = 0.0;
    std::int32_t countdown = total;
    for (std::int32_t repeat = 0; repeat < r; ++repeat) {
        AElement* first = childOf(segment, 0);
        xSum = stepXOf(first);
        for (std::int32_t j = 1; j < n; ++j) {
            AElement* action = childOf(segment, j);
            const double step = stepXOf(action);
            const double feed = stepYOf(action);
            xSum += step;
            // Here X already includes the action's own step: 1.0, 0.5 and -0.5 give 1.5 and then
            // 1.0, the reverse of the dual-layered list. The cross feed is fixed at 0.0.
            RcCommandPtr command = CCommand::create(eSew, xSum, step, feed, minX, maxX, 0.0);
            if (!command) {
                if (mErrorManager != nullptr)
                    mErrorManager->doError(USPI::eErrorMemoryEmptyCommand, "CProcessor::compileToSecuringData()");
                return false;
            }
            feedSum += feed;
            if (hasBreak && countdown < e && breakValue != 0.0)
                command->setBreakFlag(true);
            if (repeat == r - 1 && j == n - 1)
                command->setBreakMode(hasBreak ? static_cast<std::int32_t>(breakValue) : 0);
            --countdown;
            commands.push_back(command);
        }
    }
    double scaleX = 1.0, scaleY = 1.0;
    scaleList(commands, xSum, feedSum, rxMax - rxMin, ryMax - ryMin, scaleX, scaleY);
    // The list is built locally and passed on only when complete, so a failure above leaves the
    // creator's present securing data in place.
    mIterator.getCreator().setSecuringData(commands);
    return true;
}

} // namespace USP
