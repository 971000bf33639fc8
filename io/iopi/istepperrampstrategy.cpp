/*
 * Holds what ramp strategies share: streaming, reference counting, look-up by name, walks over the
 * links between strategies, and helpers that emit steps and pauses. Reading runs in a fixed order:
 * attributes, check, then binding of names. The link walks know a strategy's neighbours through
 * collectLinks alone, so a class that leaves out a link hides it from both the cycle test and the
 * unbound list. Time is a falling budget: apply subtracts from it, and a walk begun at 0 ends at
 * minus the time taken.
 */
#include "io/iopi/istepperrampstrategy.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/cstepperrampactualtimecalculator.h"
#include "io/iopi/iopitrace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <set>

namespace IOPI {

// A callback that keeps this default asserts, but the walk goes on and its steps are still
// counted.
void IStepperRampStrategy::IStepperRampCB::invertDirection() { ZEL_ASSERT(false); }

void IStepperRampStrategy::IStepperRampCB::beginNested(std::int32_t repeat)
{
    // Inner repeat counts are dropped: beginNested(3) followed by beginNested(1) reports
    // beginBlock(3) and nothing more.
    if (mNesting++ == 0)
        beginBlock(repeat);
}

void IStepperRampStrategy::IStepperRampCB::endNested()
{
    --mNesting;
    ZEL_ASSERT(mNesting >= 0);
    // An end without a begin puts the depth back to 0; left at -1, the next outermost block would
    // not reach beginBlock.
    if (mNesting < 0) {
        mNesting = 0;
        return;
    }
    if (mNesting == 0)
        endBlock();
}

void IStepperRampStrategy::readFrom(SERI::IInputStreamer& streamer)
{
    mReading = true;
    streamAttributes(streamer);
    if (streamer.isGood())
        checkRead(streamer);
    mReading = false;
    // Nothing holds the strategy while it is read: a look-up that finds it
    // must not delete it when it lets go again.
    OSSI::incrementCount16(mRefCount);
    resolveReferences(*this);
    OSSI::decrementCount16(mRefCount);
}

void IStepperRampStrategy::writeTo(SERI::IOutputStreamer& streamer)
{
    mReading = false;
    streamAttributes(streamer);
}

void IStepperRampStrategy::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("StrategyName", &mStrategyName);
    sink.addSimpleAttribute(name);
}

std::uint16_t IStepperRampStrategy::getActualTime(std::int32_t steps, std::int32_t limit) const
{
    CStepperRampActualTimeCalculator calculator;
    return calculator.calculate(this, steps, limit);
}

void IStepperRampStrategy::applyDry(std::int32_t& steps, std::int32_t& timeUs) const { apply(steps, timeUs, nullptr); }

std::int32_t IStepperRampStrategy::getTime(std::int32_t& steps) const
{
    std::int32_t timeUs = 0;
    apply(steps, timeUs, nullptr);
    // Steps of 100, 200 and 300 µs take timeUs from 0 to -600, so the answer is 600.
    return -timeUs;
}

void IStepperRampStrategy::resolveReferences(IStepperRampStrategy&) {}

CStepperRampStrategyRef IStepperRampStrategy::findStrategy(const std::string& name)
{
    return hasName(name) ? CStepperRampStrategyRef(this) : CStepperRampStrategyRef();
}

void IStepperRampStrategy::collectLinks(std::vector<CLink>&) const {}

void IStepperRampStrategy::addRef() { OSSI::incrementCount16(mRefCount); }

void IStepperRampStrategy::release()
{
    // A release without a reference would wrap the count.
    ZEL_ASSERT(mRefCount != 0);
    if (mRefCount == 0)
        return;
    // The result of the atomic decrement decides, so when several holders let go at once a single
    // one of them deletes.
    if (OSSI::decrementCount16(mRefCount) == 0)
        delete this;
}

void IStepperRampStrategy::refuseInput(SERI::IInputStreamer& streamer, const std::string& text) const
{
    traceText(TCSI::eTraceError, std::string(getClassName()) + " " + mStrategyName + ": " + text);
    streamer.setState(SERI::IStreamer::eBadFormat);
}

CStepperRampStrategyRef IStepperRampStrategy::lookUp(IStepperRampStrategy& root, const std::string& name) const
{
    CStepperRampStrategyRef found = root.findStrategy(name);
    // The strategy itself is compared separately, because leadsTo looks at link targets and not at
    // its starting point. Refusing before the name is bound keeps a loop such as A to B to A from
    // being closed.
    if (found && (found.get() == this || leadsTo(*found, this))) {
        traceText(TCSI::eTraceError,
            std::string(getClassName()) + " " + mStrategyName + ": " + name
                + " leads back to this strategy and is not bound");
        return {};
    }
    return found;
}

namespace {

    // Visits every link reachable from the strategy, depth-first, each
    // strategy once, in the order the strategies list them, until visit answers
    // true; answers whether it did.
    template <class Visit> bool visitLinks(const IStepperRampStrategy& from, Visit visit)
    {
        // One strategy can be reached by several paths, for example as a child and through a name.
        // The set has its links visited once and ends the walk even if the links form a loop.
        std::set<const IStepperRampStrategy*> seen;
        std::vector<const IStepperRampStrategy*> open { &from };
        std::vector<IStepperRampStrategy::CLink> links;
        while (!open.empty()) {
            const IStepperRampStrategy* next = open.back();
            open.pop_back();
            if (!seen.insert(next).second)
                continue;
            links.clear();
            next->collectLinks(links);
            for (const IStepperRampStrategy::CLink& link : links) {
                if (visit(*next, link))
                    return true;
            }
            // Pushed in reverse because the stack pops the last entry first: with links A and B, A
            // and what lies below it are opened before B.
            for (auto link = links.rbegin(); link != links.rend(); ++link) {
                if (link->target != nullptr)
                    open.push_back(link->target);
            }
        }
        return false;
    }

} // namespace

bool leadsTo(const IStepperRampStrategy& from, const IStepperRampStrategy* target)
{
    return visitLinks(from, [target](const IStepperRampStrategy&, const IStepperRampStrategy::CLink& link) {
        return link.target != nullptr && link.target == target;
    });
}

std::vector<std::string> findUnboundReferences(const IStepperRampStrategy& tree)
{
    std::vector<std::string> unbound;
    visitLinks(tree, [&unbound](const IStepperRampStrategy& owner, const IStepperRampStrategy::CLink& link) {
        // A link without a name is a child and is skipped; answering false keeps the walk going to
        // the end, so the list is complete.
        if (link.target == nullptr && link.name != nullptr)
            unbound.push_back(owner.getStrategyName() + ": " + *link.name);
        return false;
    });
    return unbound;
}

void emitStep(
    std::uint16_t stepUs, std::int32_t& steps, std::int32_t& timeUs, IStepperRampStrategy::IStepperRampCB* callback)
{
    // Neither value stops at 0: a 100 µs step from a time of 0 leaves -100.
    --steps;
    timeUs -= stepUs;
    if (callback != nullptr)
        callback->addStep(stepUs);
}

void addDelayBlock(std::int32_t delayUs, IStepperRampStrategy::IStepperRampCB& callback)
{
    // No empty block is opened, so a delay of 0 leaves no mark in the callback.
    if (delayUs <= 0)
        return;
    callback.beginNested(1);
    // A delay of 25000 gives 10000, 10000 and 5000; left then falls to -5000 and ends the loop.
    for (std::int32_t left = delayUs; left > 0; left -= 10000)
        callback.addDelay(std::min(left, 10000));
    callback.endNested();
}

std::int32_t usableMaxRepeat(IStepperRampStrategy::IStepperRampCB& callback)
{
    return std::max(callback.getMaxRepeat(), 1);
}

} // namespace IOPI
