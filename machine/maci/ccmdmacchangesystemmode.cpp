/*
 * Turns the wanted names into a pair of numbers, sends the request and leaves the end to later
 * messages. An announcement of the wanted pair succeeds, while a refusal of it starts the timer
 * whose timeouts send again. The names are resolved anew each time, so a kept part follows the
 * mode that is current then.
 */
#include "machine/maci/ccmdmacchangesystemmode.h"

#include "frame/symi/erunmodes.h"
#include "machine/maci/cmaccmdsupport.h"

namespace MACI {

namespace {
    bool keeps(const std::string& name) { return name.empty() || name == "*"; }
} // namespace

bool CCmdMACChangeSystemMode::resolve(std::int32_t& runMode, std::int32_t& subMode)
{
    // Filled with the current pair first, so a kept part needs no further step.
    currentSystemMode(runMode, subMode);
    TCSI::CTraceArea& area = traceAreaOf(*this);
    if (!keeps(mRunMode) && !SYMI::convertRunModeName(mRunMode, runMode, area))
        return false;
    return keeps(mSubMode) || SYMI::convertSubModeName(mSubMode, subMode, area);
}

void CCmdMACChangeSystemMode::doExecute()
{
    mRetries = 0;
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    if (!resolve(runMode, subMode)) {
        notifyFailed();
        return;
    }
    std::int32_t currentRun = 0;
    std::int32_t currentSub = 0;
    currentSystemMode(currentRun, currentSub);
    if (runMode == currentRun && subMode == currentSub) {
        notifySuccessful();
        return;
    }
    // Listens before sending, so an answer given at once is not missed.
    if (!mReceiver)
        mReceiver = std::make_unique<CModeReceiver>(*this);
    send(runMode, subMode);
}

void CCmdMACChangeSystemMode::onModeChanged(std::int32_t runMode, std::int32_t subMode)
{
    if (!isRunning())
        return;
    std::int32_t wantedRun = 0;
    std::int32_t wantedSub = 0;
    if (resolve(wantedRun, wantedSub) && wantedRun == runMode && wantedSub == subMode)
        notifySuccessful();
}

void CCmdMACChangeSystemMode::onModeRefused(std::int32_t runMode, std::int32_t subMode)
{
    if (!isRunning())
        return;
    std::int32_t wantedRun = 0;
    std::int32_t wantedSub = 0;
    // Refusals of repeated requests find mRetries above 0 and leave the timer to onTimeout.
    if (resolve(wantedRun, wantedSub) && wantedRun == runMode && wantedSub == subMode && mRetries == 0)
        startTimeout(kRetryMs);
}

void CCmdMACChangeSystemMode::onTimeout()
{
    if (++mRetries >= kTries) {
        notifyFailed();
        return;
    }
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    if (!resolve(runMode, subMode)) {
        notifyFailed();
        return;
    }
    send(runMode, subMode);
    startTimeout(kRetryMs);
}

} // namespace MACI
