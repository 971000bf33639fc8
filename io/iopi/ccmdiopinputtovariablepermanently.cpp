/*
 * Keeps a session variable up to date from an input for as long as the command stays active. The
 * first command stores the input's value as it is, while the second adds up the input's movements
 * and keeps the total within a range. Both read once in doExecute() and then work out a period,
 * from which a cyclic timer drives further reads through onMessage(); the first can use interrupts
 * instead. If the period comes from a variable, onVariableChanged() switches the mode while
 * running. mRunning guards against a second start, and onCancel() clears it.
 */
#include "io/iopi/ccmdiopinputtovariablepermanently.h"

#include "io/iopi/ianaloginput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/imachineposition.h"
#include "io/iopi/iopicmdhelpers.h"
#include "io/iopi/iopievents.h"
#include "messaging/cmdi/ccmdsession.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <limits>

namespace IOPI {

namespace {

    // The period PollingTimeMs gives; a variable of that name is followed.
    bool pollingPeriod(
        CMDI::ICmd& command, CMDI::CVariableObserver& observer, const std::string& text, std::int32_t& period)
    {
        // The text is tried as a variable name before it is parsed as a number, so a variable wins
        // if both would fit. Only then is the context observed; a literal period stays fixed for
        // the run.
        CMDI::CCmdSession::CVariableContext* variables = command.getSession()->getVariableContext(false);
        if (variables != nullptr && variables->getVariableAsInt(text, period)) {
            observer.startObserving(*variables);
            return true;
        }
        if (parseInteger(text, period))
            return true;
        command.trace("PollingTimeMs-Variable: " + text + " not defined!", TCSI::eTraceWarning);
        return false;
    }

    std::uint32_t toMs(double value)
    {
        // Converting a double beyond the target's range is undefined, hence the cap: 250.9 gives
        // 250 and 5e9 gives 4294967295. Callers pass positive values only.
        const double ms = std::trunc(value);
        return ms >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())
            ? std::numeric_limits<std::uint32_t>::max()
            : static_cast<std::uint32_t>(ms);
    }

    template <class T> T* bindStarted(IIOPoint* point, T* (*cast)(IIOPoint*))
    {
        // Null for a point of another kind, which tells STiedInput::bind() to try the next one.
        T* bound = cast(point);
        startAndEnable(bound);
        return bound;
    }

} // namespace

// ---- CInterruptReceiver -------------------------------------------------------

class CCmdIOPInputToVariablePermanently::CInterruptReceiver : public OMReactive, public IInterruptCB {
public:
    // Events posted to the receiver are handled on the given thread, which moves the reading off
    // the thread that raised the interrupt.
    CInterruptReceiver(CCmdIOPInputToVariablePermanently& command, OMThread* thread)
        : OMReactive(thread)
        , mCommand(command)
    {
        mChart.make(*this);
    }
    ~CInterruptReceiver() override = default;

    // On the input's thread: only posts (a refused post is one update lost;
    // the next interrupt reads the input anew).
    void onInterrupt() override { (void)gen(new evIOPIOnInterrupt()); }

private:
    struct Chart;

    // The command owns the receiver through mInterrupts, so this reference stays valid for the
    // receiver's life.
    CCmdIOPInputToVariablePermanently& mCommand;
    OMChartPtr<Chart> mChart;
};

// ROOT { state_Running (initial) }
struct CCmdIOPInputToVariablePermanently::CInterruptReceiver::Chart : OMChart<CInterruptReceiver, Chart> {
    using OMChart::OMChart;

    class CInterruptReceiver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CInterruptReceiver_state_Running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Reads the input now rather than taking a value from the event, so several queued
            // interrupts each store the latest state.
            if (ev.getId() == evIOPIOnInterrupt::kId)
                return go(*this, [this] { o().mCommand.pollInput(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Has to be declared before state_Running, whose initializer uses it; members are built in
    // declaration order.
    CInterruptReceiver_ROOT root { *this };
    CInterruptReceiver_state_Running state_Running { *this, root, OMInitial };
};

// ---- CCmdIOPInputToVariablePermanently ----------------------------------------

CCmdIOPInputToVariablePermanently::CCmdIOPInputToVariablePermanently() = default;

// Takes the receiver off the input, which would otherwise keep a pointer to a destroyed object.
CCmdIOPInputToVariablePermanently::~CCmdIOPInputToVariablePermanently() { stopInterruptMode(); }

void STiedInput::bind(const std::string& name)
{
    if (isBound())
        return;
    IIOPoint* point = findIOPoint(name);
    if (point == nullptr)
        return;
    // Tried in the order digital, analog, position, and the first match ends the search, so at
    // most one of the three pointers is set.
    digital = bindStarted(point, &asDigitalInput);
    if (digital == nullptr)
        analog = bindStarted(point, &asAnalogInput);
    if (digital == nullptr && analog == nullptr)
        position = bindStarted(point, &asMachinePosition);
}

void CCmdIOPInputToVariablePermanently::prepare() { mInput.bind(mName); }

bool CCmdIOPInputToVariablePermanently::pollInput()
{
    std::int32_t value = 0;
    bool read = false;
    if (mInput.digital != nullptr)
        read = mInput.digital->getValue(value);
    else if (mInput.analog != nullptr)
        read = mInput.analog->getValue(value, 1);
    else if (mInput.position != nullptr)
        read = mInput.position->getPosition(value);
    // Passing through the unsigned type makes negative readings large: -1 is stored as 4294967295.
    // A failed read leaves the variable untouched.
    if (read)
        setSessionVariable(*this, mVariable, static_cast<double>(static_cast<std::uint32_t>(value)));
    return read;
}

void CCmdIOPInputToVariablePermanently::doExecute()
{
    // Executing again while active succeeds without starting a second timer.
    if (mRunning) {
        notifySuccessful();
        return;
    }
    mRunning = true;
    std::int32_t period = 0;
    // Doubles as the test for an unbound input, since pollInput() then returns false.
    if (!pollInput()) {
        trace("Invalid IOP-Input " + mName + " or failed to read", TCSI::eTraceWarning);
        // Not running: a retry reads again rather than succeed on nothing.
        mRunning = false;
        notifyFailed();
        return;
    }
    if (!pollingPeriod(*this, *this, mPollingTimeMs, period)) {
        mRunning = false;
        notifyFailed();
        return;
    }
    // A positive period polls and a negative one waits for interrupts. With 0 the variable keeps
    // this one reading, unless an observed period changes later.
    if (period > 0)
        startTimerCyclic(static_cast<std::uint32_t>(period));
    else if (period < 0)
        startInterruptMode();
    notifySuccessful();
}

void CCmdIOPInputToVariablePermanently::startInterruptMode()
{
    // Only a digital input can deliver interrupts here; an analog or position input with a
    // negative period gets no further updates. An existing receiver is kept.
    if (mInput.digital == nullptr || mInterrupts)
        return;
    OMThread* thread = getSession() != nullptr ? getSession()->getThread() : OMThread::current();
    mInterrupts = std::make_unique<CInterruptReceiver>(*this, thread);
    // Started before registering, so that the chart is already running when the first interrupt
    // posts its event.
    mInterrupts->startBehavior();
    // A refused registration drops the receiver, so a set mInterrupts always means a registered
    // one and a digital input.
    if (!mInput.digital->registerInterruptCB(mInterrupts.get()))
        mInterrupts.reset();
}

void CCmdIOPInputToVariablePermanently::stopInterruptMode()
{
    if (!mInterrupts)
        return;
    // First off the input, so that no interrupt reaches the receiver.
    mInput.digital->unregisterInterruptCB(mInterrupts.get());
    mInterrupts.reset();
}

// The result is ignored: after a failed read the variable keeps its last value and the timer runs
// on.
void CCmdIOPInputToVariablePermanently::onMessage(const MSGI::CMsgTimer&) { pollInput(); }

void CCmdIOPInputToVariablePermanently::onVariableChanged(const std::string& name, double value)
{
    if (!mRunning || name != mPollingTimeMs)
        return;
    // Stopped whatever the new value is, so a changed period replaces the old timer. Zero ends
    // both modes, but observing continues and a later change can start either again.
    stopTimer();
    if (value > 0.0) {
        stopInterruptMode();
        startTimerCyclic(toMs(value));
    } else if (value < 0.0) {
        startInterruptMode();
    } else {
        stopInterruptMode();
    }
}

void CCmdIOPInputToVariablePermanently::onCancel()
{
    // Observing ends first, so that no change of the period can restart what the next lines stop.
    stopObserving();
    stopTimer();
    mRunning = false;
    stopInterruptMode();
}

// ---- CCmdIOPInputTiesVariablePermanently --------------------------------------

void CCmdIOPInputTiesVariablePermanently::prepare()
{
    // Keeps the limits already read; preparing again changes nothing once an input is bound.
    if (mInput.isBound())
        return;
    mInput.bind(mName);
    if (mInput.digital != nullptr) {
        mRawMin = mInput.digital->getRangeMin();
        mRawMax = mInput.digital->getRangeMax();
    } else if (mInput.analog != nullptr) {
        mRawMin = mInput.analog->getRangeMin();
        mRawMax = mInput.analog->getRangeMax();
    } else if (mInput.position != nullptr) {
        // Positions take their limits from constants, where the other two kinds are asked for
        // theirs.
        mRawMin = kPositionMin;
        mRawMax = kPositionMax;
    }
}

bool CCmdIOPInputTiesVariablePermanently::read(std::int32_t& value)
{
    if (mInput.digital != nullptr)
        return mInput.digital->getValue(value);
    if (mInput.analog != nullptr)
        return mInput.analog->getValue(value, 3);
    if (mInput.position != nullptr)
        return mInput.position->getPosition(value);
    return false;
}

void CCmdIOPInputTiesVariablePermanently::pollInput()
{
    std::int32_t value = 0;
    if (!read(value))
        return;
    if (value != mLastRaw) {
        // Computed in 64 bits, because the span of a full 32-bit range does not fit in 32. Both
        // limits count, so 0 to 99 gives 100.
        const std::int64_t extent = static_cast<std::int64_t>(mRawMax) - mRawMin + 1;
        const std::int64_t half = extent / 2;
        std::int64_t delta = static_cast<std::int64_t>(value) - mLastRaw;
        // Takes the shorter way round a wrapping counter. With an extent of 100, going from 95 to
        // 3 gives -92, then 8; going from 3 to 95 gives 92, which exceeds 50 and becomes -8.
        // Exactly half counts as forward.
        if (delta < 0)
            delta += extent;
        if (delta > half)
            delta -= extent;
        // Despite its name this is the running total. Movement past a limit is dropped: with a
        // maximum of 100, 98 plus 5 gives 100, and one step back gives 99 at once.
        mInitialValue += static_cast<double>(delta);
        if (mInitialValue > mRangeMax)
            mInitialValue = mRangeMax;
        else if (mInitialValue < mRangeMin)
            mInitialValue = mRangeMin;
    }
    // Written even when the input has not moved, so a value set from elsewhere is replaced at the
    // next poll.
    setSessionVariable(*this, mVariable, mInitialValue);
    mLastRaw = value;
}

void CCmdIOPInputTiesVariablePermanently::doExecute()
{
    if (mRunning) {
        notifySuccessful();
        return;
    }
    mRunning = true;
    // Sets the starting point, so only movement after this read counts and the input's absolute
    // value never enters the total.
    if (!read(mLastRaw)) {
        trace("Invalid IOP-Input " + mName + " or failed to read", TCSI::eTraceWarning);
        // Not running: a retry reads again rather than succeed on nothing.
        mRunning = false;
        notifyFailed();
        return;
    }
    // Publishes the starting value at once, plus any movement since the read above.
    pollInput();
    std::int32_t period = 0;
    if (!pollingPeriod(*this, *this, mPollingTimeMs, period)) {
        mRunning = false;
        notifyFailed();
        return;
    }
    // There is no interrupt mode here: a period of zero or below leaves the variable without
    // cyclic updates.
    if (period > 0)
        startTimerCyclic(static_cast<std::uint32_t>(period));
    notifySuccessful();
}

void CCmdIOPInputTiesVariablePermanently::onMessage(const MSGI::CMsgTimer&) { pollInput(); }

void CCmdIOPInputTiesVariablePermanently::onVariableChanged(const std::string& name, double value)
{
    if (!mRunning || name != mPollingTimeMs)
        return;
    stopTimer();
    // Otherwise polling pauses while observing goes on. Movement during the pause is then counted
    // as a single step by the next poll, taken the shorter way round.
    if (value > 0.0)
        startTimerCyclic(toMs(value));
}

void CCmdIOPInputTiesVariablePermanently::onCancel()
{
    stopObserving();
    stopTimer();
    // Allows a new execution, which reads a fresh starting point but continues from the total
    // reached so far.
    mRunning = false;
}

} // namespace IOPI
