#include "messaging/cmdi/casyncrunner.h"

#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "oxf/OMChart.h"

namespace CMDI {

using Runner = ICmd::CAsyncRunner;

namespace {

    constexpr std::uint32_t kMaxTimerTicks = 65535;

} // namespace

// ROOT { running (initial), checkTimeout }
struct Runner::Chart : OMChart<Runner, Chart>, MMU::CPagedAllocation<Runner::Chart> {
    using OMChart::OMChart;

    class CAsyncRunner_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CAsyncRunner_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evCMDIDoExecute::kId) {
                o().doExecute();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evCMDIWaitForTimeout::kId) {
                // A command that has ended meanwhile wants no timeout.
                if (!o().mCommand.isRunning())
                    return OMTakeResult::Consumed;
                const std::int32_t ms = static_cast<evCMDIWaitForTimeout&>(ev).getMilliseconds();
                return go(chart().checkTimeout, [this, ms] { o().startTimer(ms); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CAsyncRunner_checkTimeout : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evCMDICancelTimeout::kId)
                return go(chart().running, [this] { o().stopTimer(); });
            // A second timeout request leaves the running timer alone. A start
            // meets an armed timeout only when a running command is started
            // again (the cancel of a report is queued ahead of the next
            // start); it runs rather than leave the command without work.
            if (ev.getId() == evCMDIDoExecute::kId) {
                o().doExecute();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CAsyncRunner_ROOT root { *this };
    CAsyncRunner_running running { *this, root, OMInitial };
    CAsyncRunner_checkTimeout checkTimeout { *this, root };
};

void Runner::CTimeout::onMessage(const MSGI::CMsgTimer&) { mRunner.onTimerExpired(); }

Runner::CAsyncRunner(ICmd& command, OMThread* thread)
    : OMReactive(thread)
    , mCommand(command)
{
    mChart.make(*this);
}

Runner::~CAsyncRunner() = default;

bool Runner::isCheckingTimeout() const { return mChart->checkTimeout.isActive(); }

void Runner::cancelTimeout()
{
    if (!isCheckingTimeout())
        return;
    if (!gen(new evCMDICancelTimeout()))
        reportAssertion("icmd", 110);
}

void Runner::doExecute()
{
    if (mCommand.applyVariables())
        mCommand.doExecute();
    else
        mCommand.notifyFailed();
}

bool Runner::startTimer(std::int32_t milliseconds)
{
    if (!mTimeout)
        mTimeout = std::make_unique<CTimeout>(*this);
    mRemainingMs = static_cast<std::uint32_t>(milliseconds > 0 ? milliseconds : 0);
    armNextPeriod();
    return true;
}

void Runner::armNextPeriod()
{
    // A message timer counts at most 65,535 ticks; a longer timeout runs as
    // several periods, one after the other.
    const std::uint32_t tick = MSGI::CTimerCBMgr::getInstance().getTickLength();
    const std::uint32_t longest = kMaxTimerTicks * (tick != 0 ? tick : 1);
    const std::uint32_t period = mRemainingMs < longest ? mRemainingMs : longest;
    mRemainingMs -= period;
    mTimeout->startTimerOnce(period);
}

void Runner::stopTimer()
{
    mRemainingMs = 0;
    if (mTimeout)
        mTimeout->stopTimer();
}

void Runner::onTimerExpired()
{
    if (mRemainingMs > 0 && isCheckingTimeout()) {
        armNextPeriod();
        return;
    }
    cancelTimeout();
    if (mCommand.isRunning())
        mCommand.onTimeout();
}

} // namespace CMDI
