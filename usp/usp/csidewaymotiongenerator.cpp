/*
 * Keeps the needle's sideways travel within a window by trading each action's needle offset (X)
 * for fabric feed (FFX), with Npx as the running needle position. normalizeSideWayMotion drives
 * it: it measures the list, then either scales the offsets when the step is zero or runs passes
 * that shift overflowing actions by steps. A CPass carries the overshoot and running sum between
 * the helpers of those passes. At the end adjustSideWayMotion asks the tree editor to move the
 * last action so that the offsets add up to zero. All methods edit the caller's elements in place,
 * so a failed run leaves its changes behind.
 */
#include "usp/usp/csidewaymotiongenerator.h"

#include "parameters/pari/cvariant.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "usp/usp/aelement.h"
#include "usp/usp/cargument.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/ielementtreeeditor.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace USP {

namespace {
    // Sums and steps smaller than this count as zero. The sums are rounded to 0.001 first, so a
    // real remainder lies far above it.
    constexpr double kTolerance = 1e-13;
    // A shift repeats at most this often: a tiny step must not hold the
    // caller's thread.
    constexpr int kMaxShiftRepeats = 100000;
    // From the 21st pass on the first action is moved each pass; a list that
    // never settles fails here.
    constexpr std::int32_t kMaxPasses = 100;

    // Asked before trace text is built inside a loop, so that a disabled trace costs no formatting
    // per action.
    bool traceOn() { return getTraceArea().isEnabled(TCSI::eTraceInfo); }

    // The state one pass of the normalisation works on.
    struct CPass {
        CElementVector& actions;
        double lower;
        double upper;
        // Signed: negative below the lower limit, positive above the upper one. For the last
        // action it holds the feed still missing instead.
        double over = 0.0;
        // The needle position reached so far in this pass. Shifts correct it together with the
        // action, so that later actions are judged from the moved position.
        double sum = 0.0;
        // Cleared before each action and gathered into the caller's changed flag after it.
        bool shifted = false;
        AElement& at(std::int32_t i) const { return *actions.getAt(i); }
    };

    // X loses what FFX gains, so the sum of both, the stitch on the fabric, stays the same. With X
    // = -3, FFX = 0 and e = -1 the result is X = -2, FFX = -1, still -3 together.
    void shiftAction(CPass& pass, AElement& action, double e)
    {
        action.setNpx(action.getNpx() - e);
        action.setX(static_cast<float>(action.getX() - e));
        action.setFFX(static_cast<float>(action.getFFX() + e));
        pass.over -= e;
        pass.sum -= e;
        pass.shifted = true;
    }

    bool spreadDone(const CPass& pass, bool up) { return up ? pass.over <= 0.005 : pass.over >= -0.005; }

    // Moves the amount into the fabric feed of earlier actions whose feed is
    // free, as long as the needle stays within +-width/2 from there to k.
    bool spreadBackwards(CPass& pass, std::int32_t k, double a, double width, bool up)
    {
        // The limits here are symmetric about 0, whatever the window's own centre is.
        const double half = width / 2.0;
        for (std::int32_t j = k; j >= 1; --j) {
            AElement& current = pass.at(j);
            const double moved = current.getNpx() - a;
            const bool inside = up ? moved >= -half : moved <= half;
            if (inside) {
                // Action 0 is never used as the earlier action that takes the feed.
                if (j == 1)
                    return false;
                AElement& previous = pass.at(j - 1);
                const double feed = previous.getFFX();
                // A feed of up to 0.005 counts as free and is overwritten below. One that already
                // runs the same way is passed over and the search goes on; one that runs the
                // opposite way ends it.
                if (std::fabs(feed) <= 0.005) {
                    const double start = previous.getNpx() - a;
                    const bool fits = std::fabs(previous.getX() - a) < width && (up ? start > -half : start < half);
                    if (fits) {
                        double position = start;
                        // Replays the positions from j to k before anything is written, so a move
                        // that would push one of them out leaves the elements untouched.
                        for (std::int32_t m = j; m <= k; ++m) {
                            position = CSideWayMotionGenerator::roundTo(position + pass.at(m).getX(), 0.01);
                            if (std::fabs(position) > half)
                                return false;
                        }
                        previous.setNpx(previous.getNpx() - a);
                        previous.setX(static_cast<float>(previous.getX() - a));
                        previous.setFFX(static_cast<float>(a));
                        current.setNpx(current.getNpx() - a);
                        pass.over -= a;
                        pass.sum -= a;
                        pass.shifted = true;
                    }
                } else if (up ? feed < -0.005 : feed > 0.005) {
                    return false;
                }
            } else if (j < 2) {
                return false;
            }
            if (spreadDone(pass, up))
                return true;
        }
        // The overshoot is not used up; shift then moves action k once more and tries again.
        return false;
    }

    // Down for a negative overshoot (amount < 0), up for a positive one.
    void shift(CPass& pass, std::int32_t k, double a, bool remainder, bool up)
    {
        double e = a;
        // Uses the remainder as the stride so that the repeats end exactly on the target: for 5
        // over with a = 2, e becomes 1 and five moves reach 0. A remainder near zero would never
        // get there, so the full amount is used instead.
        if (remainder && (up ? a < pass.over : a > pass.over)) {
            e = pass.over - std::trunc(pass.over / a) * a;
            if (std::fabs(e) < 0.001)
                e = a;
        }
        for (int repeat = 0; repeat < kMaxShiftRepeats; ++repeat) {
            shiftAction(pass, pass.at(k), e);
            // Without the remainder the last move may go past the limit into the window: 2.5 over
            // with e = 1 leaves 1.5, 0.5, then -0.5 and stops.
            if (up ? pass.over < 0.005 : pass.over > -0.005)
                return;
            if (spreadBackwards(pass, k, e, pass.upper - pass.lower, up))
                return;
        }
    }

    // An action beyond the window: reset when one step is wider than the
    // window, else shifted by one step.
    void fixOverflow(CPass& pass, std::int32_t i, double step, bool up)
    {
        // Such a step would throw the needle out on the other side: in a window from -1 to 1, a
        // step of 3 takes 1.5 to -1.5. The action goes to position 0 instead and the feed takes
        // the overshoot.
        if (std::fabs(step) > std::fabs(pass.upper - pass.lower)) {
            AElement& action = pass.at(i);
            action.setNpx(0.0);
            action.setX(0.0F);
            action.setFFX(static_cast<float>(pass.over));
            pass.over = 0.0;
            pass.sum = 0.0;
            pass.shifted = true;
            return;
        }
        shift(pass, i, step, false, up);
    }

    bool parameterValue(const PARI::CParameterPtr& parameter, double& value)
    {
        // False when the parameter has no effective value or the value can't be read as a number;
        // callers then go on without it.
        return parameter.hasValue(PARI::LAYER_TEMP, true)
            && parameter->getValue(PARI::LAYER_TEMP, true)->readDouble(value);
    }
} // namespace

// The editor may be null; adjustSideWayMotion then reports the total without moving anything.
CSideWayMotionGenerator::CSideWayMotionGenerator(IElementTreeEditor* editor)
    : mEditor(editor)
{
}

double CSideWayMotionGenerator::roundTo(double x, double step)
{
    // Adding half a step away from zero before truncating treats both signs alike: -0.3 with step
    // 0.25 gives trunc(-1.7) * 0.25 = -0.25. The step must not be zero.
    if (x >= 0.0)
        return std::trunc((x + step / 2.0) / step) * step;
    return std::trunc((x - step / 2.0) / step) * step;
}

// Turns all feed into needle motion. X 1 with FFX 2, then X -1 with FFX 0.5, become X 3 at
// position 3 and X -0.5 at position 2.5.
bool CSideWayMotionGenerator::rollFeedXIntoPositionX(CElementVector& actions)
{
    double sum = 0.0;
    for (AElement* action : actions) {
        action->setX(action->getFFX() + action->getX());
        sum += action->getX();
        action->setNpx(sum);
        action->setFFX(0.0F);
    }
    return true;
}

bool CSideWayMotionGenerator::adjustSideWayMotion(CElementVector& actions, double* total)
{
    if (actions.empty())
        return false;
    double sum = 0.0;
    for (AElement* action : actions)
        sum += action->getX();
    const double t = roundTo(sum, 0.001);
    RcElementPtr last = actions.getAt(actions.size() - 1);
    // Already balanced; total is not written in this case.
    if (std::fabs(t) < kTolerance || !last)
        return true;
    if (mEditor != nullptr) {
        TArgumentMap arguments;
        arguments["SelectElement"] = new CArgument("SelectElement", last.get());
        mEditor->apply("select element", arguments, 1);
        // The same map serves both commands, so the move also receives SelectElement.
        const auto add = [&arguments](const char* name, auto value) { arguments[name] = new CArgument(name, value); };
        add("SingleElementMove", true);
        add("Resolution", 0.001);
        add("OldPositionX", static_cast<double>(last->getX()));
        add("OldFeedY", static_cast<double>(last->getY()));
        // Takes the whole remainder off the last action: with a sum of 0.3 and a last X of 1.2 the
        // new X is 0.9. Y is passed unchanged as old and new, so the forward feed is kept.
        add("NewPositionX", static_cast<double>(last->getX()) - t);
        add("NewFeedY", static_cast<double>(last->getY()));
        mEditor->apply("track point selection", arguments, 1);
    }
    if (total != nullptr)
        *total = t;
    return true;
}

// Returns true when the motion already fits the width and nothing was touched; false after the
// list has been reworked. The range includes the start at 0, so an empty list fits any width that
// isn't negative.
bool CSideWayMotionGenerator::limitSideWayMotion(
    CElementVector& actions, const PARI::CParameterPtr& parameter, double width)
{
    double running = 0.0;
    double min = 0.0;
    double max = 0.0;
    for (AElement* action : actions) {
        running += action->getX();
        min = std::min(min, running);
        max = std::max(max, running);
    }
    const double span = max - min;
    if (min >= -width / 2.0 && max <= width / 2.0)
        return true;
    if (actions.empty())
        return false;
    double shiftBy = 0.0;
    double value = 0.0;
    // The value chooses the side on which the spare width is left. For a range of 0 to 5 in width
    // 6, value 0 shifts by -2.5 (centred), 1 by -3 (against the lower limit) and -1 by -2 (against
    // the upper one).
    if (parameterValue(parameter, value))
        shiftBy = -span / 2.0 - value * (width - span) / 2.0;
    const std::int32_t n = actions.size();
    if (std::fabs(max + min) > 0.001) {
        AElement& first = *actions.getAt(0);
        first.setX(static_cast<float>(first.getX() + shiftBy));
        first.setNpx(first.getX());
        double sum = 0.0;
        for (std::int32_t i = 0; i + 1 < n; ++i) {
            AElement& action = *actions.getAt(i);
            sum += action.getX();
            action.setNpx(sum);
        }
        AElement& last = *actions.getAt(n - 1);
        // Cancels the sum of all earlier offsets, so the needle ends at position 0.
        last.setX(static_cast<float>(-sum));
        last.setNpx(0.0);
    }
    // Every segment ends where it started; the next action takes up the
    // difference.
    double sinceEnd = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        AElement& action = *actions.getAt(i);
        const AElement* parent = action.getParent();
        const bool endsSegment
            = parent != nullptr && parent->getChildIndex(&action) + 1 == parent->getChildCount() && i + 1 < n;
        if (!endsSegment) {
            sinceEnd += action.getX();
            continue;
        }
        const float old = action.getX();
        action.setX(static_cast<float>(-sinceEnd));
        action.setNpx(0.0);
        AElement& next = *actions.getAt(i + 1);
        // The pair keeps its sum. After an offset of 2, an end action of 1 becomes -2 and a
        // following 0.5 becomes 3.5; both pairs add up to 1.5.
        next.setX(static_cast<float>(next.getX() - (action.getX() - old)));
        next.setNpx(next.getX());
        sinceEnd = next.getX();
        // The next action's offset is already in sinceEnd, so the loop must not add it again.
        ++i;
    }
    return false;
}

// With keepFeed false the feed is first rolled into X. min and max follow X and feed together,
// while Npx follows X alone. An empty list leaves min at 1000 and max at -1000.
bool CSideWayMotionGenerator::analyzeAndFixOverall(
    CElementVector& actions, bool keepFeed, double& tx, double& tf, double& min, double& max) const
{
    tx = 0.0;
    tf = 0.0;
    min = 1000.0;
    max = -1000.0;
    double position = 0.0;
    for (AElement* action : actions) {
        if (!keepFeed) {
            action->setX(action->getX() + action->getFFX());
            action->setFFX(0.0F);
        }
        position += action->getFFX() + action->getX();
        min = std::min(min, position);
        max = std::max(max, position);
        tx += action->getX();
        action->setNpx(tx);
        tf += action->getFFX();
    }
    tx = roundTo(tx, 0.001);
    tf = roundTo(tf, 0.001);
    min = roundTo(min, 0.001);
    max = roundTo(max, 0.001);
    return true;
}

bool CSideWayMotionGenerator::checkPositions(CElementVector& actions, double lower, double upper, double& tf) const
{
    double tx = 0.0;
    tf = 0.0;
    bool inside = true;
    const std::int32_t n = actions.size();
    for (std::int32_t i = 0; i < n; ++i) {
        AElement& action = *actions.getAt(i);
        tx += action.getX();
        action.setNpx(tx);
        // The last action is exempt, since adjustSideWayMotion moves it afterwards to close the
        // sum. The slack of 0.06 is wider than the 0.005 at which the passes start to correct.
        if (i + 1 < n && (tx < lower - 0.06 || tx > upper + 0.06))
            inside = false;
        tf += action.getFFX();
    }
    tf = roundTo(tf, 0.001);
    return inside;
}

void CSideWayMotionGenerator::traceActions(CElementVector& actions, const char* title) const
{
    if (!traceOn())
        return;
    double accumulated = 0.0;
    std::int32_t k = 0;
    for (AElement* action : actions) {
        // The position on the fabric, from offset and feed together; the needle position printed
        // beside it is the stored Npx, which may come from an earlier step.
        accumulated += action->getFFX() + action->getX();
        char line[256];
        std::snprintf(line, sizeof line,
            "   aEV ----> k = %4d   needlePositionX = %3.3f   accumulatedX = %3.3f   usdOffsetX =  %3.3f   usdFeedX = "
            "%3.3f   usdFeedY = %3.3f   ",
            k++, static_cast<double>(action->getNpx()), accumulated, static_cast<double>(action->getX()),
            static_cast<double>(action->getFFX()), static_cast<double>(action->getY()));
        traceText(TCSI::eTraceInfo, std::string(line) + title);
    }
}

// Returns true when the list already fits, was scaled, or settled within the passes. changed is
// written only on the stepped path, so the caller must set it beforehand.
bool CSideWayMotionGenerator::normalizeSideWayMotion(CElementVector& actions, bool* changed,
    const PARI::CParameterPtr& parameter, double lower, double upper, double step, double, bool keepFeed, double)
{
    const double callerLower = lower;
    const double callerUpper = upper;
    double value = 0.0;
    if (parameterValue(parameter, value) && parameter->getMinValue() != nullptr
        && parameter->getMaxValue() != nullptr) {
        // The parameter's limits can only narrow the caller's window, never widen it.
        lower = std::max(lower, parameter->getMinValue()->getDouble());
        upper = std::min(upper, parameter->getMaxValue()->getDouble());
    }
    traceActions(actions, "Vor analyzeAndFixOverall");
    double tx = 0.0;
    double tf = 0.0;
    double min = 0.0;
    double max = 0.0;
    analyzeAndFixOverall(actions, keepFeed, tx, tf, min, max);
    traceActions(actions, "Nach analyzeAndFixOverall");
    // Tests against the caller's limits, not the narrowed ones. An empty list normally leaves here
    // too, because its min of 1000 and max of -1000 satisfy both comparisons.
    if (std::fabs(tx) < kTolerance && min >= callerLower && max <= callerUpper)
        return true;
    const std::int32_t n = actions.size();
    if (n == 0)
        return false;

    if (std::fabs(step) < kTolerance) {
        const double d = upper - min;
        if (d <= 0.0)
            return false;
        const double f = (lower - max) / d;
        double running = 0.0;
        double newMin = 0.0;
        double newMax = 0.0;
        for (AElement* action : actions) {
            action->setX(static_cast<float>(action->getX() * f));
            running += action->getX();
            newMin = std::min(newMin, running);
            newMax = std::max(newMax, running);
        }
        // Centres the scaled range on 0: a range of 0 to 4 gives half = 2 and becomes -2 to 2. The
        // last action gets back what the first one lost, so the sum of the offsets is kept.
        const double half = (newMax + newMin) / 2.0;
        AElement& first = *actions.getAt(0);
        AElement& last = *actions.getAt(n - 1);
        first.setX(static_cast<float>(first.getX() - half));
        last.setX(static_cast<float>(last.getX() + half));
        return true;
    }

    if (changed != nullptr)
        *changed = false;
    // The net offset before any shift. As the needle is to end where it began, the fabric feed has
    // to supply this amount in the end.
    const double tx0 = tx;
    const double width = upper - lower;
    double lastOver = 0.0;
    std::int32_t passes = 0;
    std::int32_t visited = 0;
    bool ok = false;
    CPass pass { actions, lower, upper };
    for (;;) {
        ++passes;
        const bool force = passes > 20;
        bool settled = false;
        pass.sum = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            ++visited;
            if (traceOn())
                traceText(TCSI::eTraceInfo,
                    "USP::CSideWayMotionGenerator::normalizeSideWayMotion(...)  k = " + std::to_string(i));
            AElement& action = *actions.getAt(i);
            pass.shifted = false;
            if (i + 1 < n) {
                pass.sum += action.getX();
                action.setNpx(pass.sum);
                // Rounding keeps small float errors from building up over a long list and tripping
                // the 0.005 limits below.
                pass.sum = roundTo(pass.sum, 0.005);
                // A window this small leaves no room to step in, so positions are compared with 0
                // instead of its limits.
                const bool narrow = std::fabs(width) < 0.01;
                const bool low = narrow ? pass.sum < -0.005 : pass.sum < lower - 0.005;
                const bool high = narrow ? pass.sum > 0.005 : pass.sum > upper + 0.005;
                if (low) {
                    pass.over = pass.sum - lower;
                    // The step is negated to match the negative overshoot. With lower = -3, sum =
                    // -4 and step 2, over is -1 and the action moves up to -2.
                    fixOverflow(pass, i, -step, false);
                    lastOver = pass.over;
                } else if (high) {
                    pass.over = pass.sum - upper;
                    fixOverflow(pass, i, step, true);
                    lastOver = pass.over;
                }
            } else {
                double feed = 0.0;
                // The feed is balanced only once all earlier positions lie in the window;
                // otherwise another pass follows.
                if (checkPositions(actions, lower, upper, feed)) {
                    settled = true;
                    const double diff = tx0 - feed;
                    if (std::fabs(diff) > 0.01) {
                        pass.sum = 0.0;
                        pass.over = diff;
                        // Moves the missing feed into the last action, at most one step at a time:
                        // with tx0 = 6 and a feed of 5, its X drops by 1 and its FFX rises by 1.
                        if (diff < 0.0)
                            shift(pass, i, -std::min(std::fabs(diff), step), true, false);
                        else
                            shift(pass, i, std::min(diff, step), true, true);
                    }
                }
            }
            if (changed != nullptr && pass.shifted)
                *changed = true;
        }
        if (force) {
            // In forced passes the overshoot left by the latest correction decides, and settled is
            // no longer looked at.
            if (std::fabs(lastOver) < 0.1) {
                ok = true;
                break;
            }
            AElement& first = *actions.getAt(0);
            // Moves the start by half the leftover, and so all positions after it: a first X of 1
            // with 0.6 left becomes 0.7. The loop gives up when that start would leave the window.
            const double v = first.getX() - lastOver / 2.0;
            if (lower < v && v < upper && passes < kMaxPasses) {
                first.setX(static_cast<float>(v));
                continue;
            }
            ok = false;
            break;
        }
        if (settled) {
            ok = true;
            break;
        }
    }
    double unused = 0.0;
    // Runs after a failure too, so the closing move is requested whether or not the passes
    // settled.
    adjustSideWayMotion(actions, &unused);
    traceText(TCSI::eTraceInfo,
        "CSideWayMotionGenerator::normalizeSideWayMotion(...)  loopCounter = " + std::to_string(passes)
            + "  total actions checked = " + std::to_string(visited));
    traceActions(actions, " Quer Quer Quer");
    return ok;
}

} // namespace USP
