/*
 * Runs the polling of one input as a statechart and reports its value through a callback. start(),
 * stop() and deinitialize() just post events, and the chart acts on them later. Entering Running
 * enables the input and reports a first value; each period then calls poll(), which leaves reading
 * and comparing to the subclass. initialize() has to come first, since it starts the input and the
 * chart.
 */
#include "io/uhd/cinputpoller.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopoint.h"
#include "io/uhd/uhdevents.h"
#include "io/uhd/uhdtrace.h"
#include "io/uhdi/iinputpollercb.h"
#include "oxf/OMChart.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/tcsi/ctracearea.h"

#include <string>

namespace UHD {

// ROOT { Working { Idle (initial), Running { Polling (period) } }, Deinitialized }
struct CInputPoller::Chart : OMChart<CInputPoller, Chart> {
    using OMChart::OMChart;

    class CInputPoller_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CInputPoller_Working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled here for Idle and Running alike; coming from Running, its exit action still
            // disables the input.
            if (ev.getId() == evUHDDeinit::kId)
                return go(chart().deinitialized);
            return OMTakeResult::NotConsumed;
        }
    };

    class CInputPoller_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUHDStart::kId)
                return go(chart().running);
            return OMTakeResult::NotConsumed;
        }
    };

    class CInputPoller_Running : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().enterRunning(); }
        void exitAction() override { o().leaveRunning(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUHDStop::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CInputPoller_Polling : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return o().mPollingRateMs; }
        OMTakeResult onTimeout() override
        {
            o().poll();
            // Re-entering the leaf begins the next period once poll() has returned, and the period
            // is taken from mPollingRateMs again.
            return go(*this);
        }
    };

    // Handles no event, so a poller that got here cannot be started again.
    class CInputPoller_Deinitialized : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CInputPoller_ROOT root { *this };
    CInputPoller_Working working { *this, root, OMInitial };
    CInputPoller_Idle idle { *this, working, OMInitial };
    CInputPoller_Running running { *this, working };
    CInputPoller_Polling polling { *this, running, OMInitial };
    CInputPoller_Deinitialized deinitialized { *this, root };
};

CInputPoller::CInputPoller(std::uint32_t pollingRateMs, UHDI::IInputPollerCB* callback, IOPI::IIOPoint* input,
    OMThread* thread, const CReportLines& lines)
    : OMReactive(thread)
    , mPollingRateMs(pollingRateMs)
    , mLines(lines)
    , mInput(input)
    , mCallback(callback)
{
    if (thread == nullptr)
        OSSI::assertFailed(mLines.source, mLines.nullThread);
    if (input == nullptr)
        OSSI::assertFailed(mLines.source, mLines.nullInput);
    if (callback == nullptr)
        OSSI::assertFailed(mLines.source, mLines.nullCallback);
    mChart.make(*this);
}

CInputPoller::~CInputPoller()
{
    // Leaves the working states on the way out, the input switched off.
    if (isBehaviorStarted() && !isTerminated() && !mChart->deinitialized.isActive()) {
        // Dispatched directly, because a queued event would be handled too late for this object.
        // The subclass part is already destroyed, so the exit path must not need its overrides;
        // leaveRunning() uses mInput alone, which therefore has to outlive the poller.
        evUHDDeinit deinit;
        dispatchNow(deinit);
    }
}

void CInputPoller::initialize(SYMI::CConfirmationTokenPtr token)
{
    std::int32_t line = 0;
    const char* refused = checkSettings(line);
    if (refused != nullptr)
        OSSI::assertFailed(mLines.source, line);
    bool ok = refused == nullptr && mInput != nullptr;
    if (ok) {
        const bool started = mInput->startup();
        // startBehavior() stands first so that the chart starts even when startup() returned
        // false; the token fails in that case all the same.
        ok = startBehavior() && started;
    }
    if (!ok && token)
        token->fail();
}

void CInputPoller::start()
{
    if (!gen(new evUHDStart()))
        OSSI::assertFailed(mLines.source, mLines.startNotPosted);
}

void CInputPoller::stop()
{
    if (!gen(new evUHDStop()))
        OSSI::assertFailed(mLines.source, mLines.stopNotPosted);
}

void CInputPoller::deinitialize()
{
    const bool posted = gen(new evUHDDeinit());
    ZEL_ASSERT(posted);
}

void CInputPoller::readFrom(SERI::IInputStreamer& streamer)
{
    IComplexType::readFrom(streamer);
    if (!streamer.isGood())
        return;
    std::int32_t line = 0;
    // Refused settings are traced and mark the stream as badly formatted, whereas initialize()
    // asserts on them; the line number goes unused here.
    if (const char* refused = checkSettings(line)) {
        traceText(TCSI::eTraceError, std::string(getClassName()) + ": " + refused);
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
}

// Follows the events already handled, so it can still be false right after start().
bool CInputPoller::isRunning() const { return mChart->running.isActive(); }

bool CInputPoller::isDeinitialized() const { return mChart->deinitialized.isActive(); }

const char* CInputPoller::checkSettings(std::int32_t& line) const
{
    if (mPollingRateMs != 0)
        return nullptr;
    line = mLines.periodZero;
    return "PollingRate 0";
}

void CInputPoller::enterRunning()
{
    // Comes before the first read so that a subclass can open its mayPoll() gate before any tick.
    onEnterRunning();
    mInput->enable();
    if (!readInput(mLastValue))
        OSSI::assertFailed(mLines.source, mLines.firstReadFailed);
    // Reported without asking isChange(): the callback gets a starting value, and later ticks are
    // compared with it.
    mCallback->onInputValue(mLastValue);
}

void CInputPoller::leaveRunning() { mInput->disable(); }

void CInputPoller::poll()
{
    if (!mayPoll())
        return;
    std::int32_t value = 0;
    const bool read = readInput(value);
    if (!read)
        OSSI::assertFailed(mLines.source, mLines.tickReadFailed);
    if (!read || !isChange(value))
        return;
    // Moves only with a report, so slow drift adds up. With a dead band of 5 and readings of 100,
    // 103 and 106, 103 is dropped and 106 is reported, being 6 away from 100; storing every
    // reading would hide both steps.
    mLastValue = value;
    mCallback->onInputValue(value);
}

} // namespace UHD
