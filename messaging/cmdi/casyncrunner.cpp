#include "messaging/cmdi/casyncrunner.h"

#include "messaging/cmdi/cmdiassert.h"
#include "messaging/cmdi/cmdievents.h"
#include "messaging/msgi/ctimercbmgr.h"

namespace CMDI {

using Runner = ICmd::CAsyncRunner;

namespace {

constexpr std::uint32_t kMaxTimerTicks = 65535;

} // namespace

CAsyncRunner_ROOT::CAsyncRunner_ROOT(Runner& o) : OMComponentState(o) {}

CAsyncRunner_running::CAsyncRunner_running(Runner& o, OMState* parent) : OMLeafState(o, parent), o_(o) {}

OMTakeResult CAsyncRunner_running::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evCMDIDoExecute::kId) {
        o_.doExecute();
        return OMTakeResult::Consumed;
    }
    if (ev.getId() == evCMDIWaitForTimeout::kId) {
        // A command that has ended meanwhile wants no timeout.
        if (o_.mCommand.isRunning()) {
            const std::int32_t ms = static_cast<evCMDIWaitForTimeout&>(ev).getMilliseconds();
            o_.changeState(*this, *o_.checkTimeout_, [this, ms] { o_.startTimer(ms); });
        }
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

CAsyncRunner_checkTimeout::CAsyncRunner_checkTimeout(Runner& o, OMState* parent)
    : OMLeafState(o, parent), o_(o)
{
}

OMTakeResult CAsyncRunner_checkTimeout::handleEvent(OMEvent& ev)
{
    if (ev.getId() == evCMDICancelTimeout::kId) {
        o_.changeState(*this, *o_.running_, [this] { o_.stopTimer(); });
        return OMTakeResult::Consumed;
    }
    // A second timeout request leaves the running timer alone; a start
    // request waits for nothing either: it is dropped like every other event
    // (the cancel of the last report is queued ahead of the next start).
    if (ev.getId() == evCMDIDoExecute::kId) {
        o_.doExecute();
        return OMTakeResult::Consumed;
    }
    return OMTakeResult::NotConsumed;
}

void Runner::CTimeout::onMessage(const MSGI::CMsgTimer&)
{
    mRunner.onTimerExpired();
}

Runner::CAsyncRunner(ICmd& command, OMThread* thread) : OMReactive(thread), mCommand(command)
{
    root_ = std::make_unique<CAsyncRunner_ROOT>(*this);
    running_ = std::make_unique<CAsyncRunner_running>(*this, root_.get());
    checkTimeout_ = std::make_unique<CAsyncRunner_checkTimeout>(*this, root_.get());
    root_->setDefaultChild(running_.get());
    setRootState(root_.get());
}

Runner::~CAsyncRunner() = default;

bool Runner::isCheckingTimeout() const
{
    return checkTimeout_->isActive();
}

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
