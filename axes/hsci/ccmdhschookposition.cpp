#include "axes/hsci/ccmdhschookposition.h"

#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace HSCI {

namespace {

    // False without a session.
    bool setVariable(CMDI::ICmd& command, const std::string& name, std::int32_t value)
    {
        CMDI::CCmdSession* session = command.getSession();
        if (session == nullptr)
            return false;
        session->getVariableContext(true)->setVariable(name, value);
        return true;
    }

} // namespace

// ---- CCmdHSCHookPositionToVariable -----------------------------------------------

CCmdHSCHookPositionToVariable::CCmdHSCHookPositionToVariable() = default;

CCmdHSCHookPositionToVariable::~CCmdHSCHookPositionToVariable() = default;

void CCmdHSCHookPositionToVariable::doExecute()
{
    // Listening before asking: a sensor may answer on this thread at once.
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CHookPositionReceiver<CCmdHSCHookPositionToVariable>>(*this);
    else
        mReceiver->attachToChannel();
    send(0);
    if (mTimeoutMs >= 0) {
        if (mTimeoutMs < kShortestTimeoutMs)
            mTimeoutMs = kShortestTimeoutMs;
        startTimeout(mTimeoutMs);
    }
}

void CCmdHSCHookPositionToVariable::onPosition(std::int32_t position)
{
    if (!isRunning())
        return;
    stopWaiting();
    if (setVariable(*this, mVariable, position))
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdHSCHookPositionToVariable::onTimeout()
{
    if (!isRunning())
        return;
    stopWaiting();
    notifyFailed();
}

void CCmdHSCHookPositionToVariable::onCancel() { stopWaiting(); }

void CCmdHSCHookPositionToVariable::stopWaiting()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

// ---- CCmdHSCHookPositionToVariablePermanently --------------------------------------

CCmdHSCHookPositionToVariablePermanently::CCmdHSCHookPositionToVariablePermanently() = default;

// The timer and the receiver go before the sender they use.
CCmdHSCHookPositionToVariablePermanently::~CCmdHSCHookPositionToVariablePermanently()
{
    stopObserving();
    mTimer.reset();
    mReceiver.reset();
}

void CCmdHSCHookPositionToVariablePermanently::doExecute()
{
    if (mReceiver != nullptr) {
        notifySuccessful();
        return;
    }
    // Listening before asking: a sensor may answer on this thread at once.
    // From here on the positions reach the variable, however often it runs
    // and however this first run ends.
    mReceiver = std::make_unique<CHookPositionReceiver<CCmdHSCHookPositionToVariablePermanently>>(*this);
    mTimer = std::make_unique<CPollTimer>(*this);
    send(0);
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    double period = 0.0;
    const bool fromVariable = variables != nullptr && variables->getVariable(mPollingTimeMs, period);
    if (!fromVariable) {
        std::int32_t number = 0;
        int used = 0;
        if (std::sscanf(mPollingTimeMs.c_str(), "%" SCNd32 "%n", &number, &used) != 1) {
            trace("PollingTimeMs-Variable: " + mPollingTimeMs + " not defined!", TCSI::eTraceError);
            notifyFailed();
            return;
        }
        period = number;
    }
    if (fromVariable)
        startObserving(*variables);
    poll(period);
    notifySuccessful();
}

void CCmdHSCHookPositionToVariablePermanently::onVariableChanged(const std::string& name, double value)
{
    if (name != mPollingTimeMs || mTimer == nullptr)
        return;
    mTimer->stopTimer();
    poll(value);
}

void CCmdHSCHookPositionToVariablePermanently::poll(double periodMs)
{
    // Beyond 32 bits or not a number is no period.
    if (!(periodMs >= 1.0) || periodMs > 2147483647.0)
        return;
    mTimer->startTimerCyclic(static_cast<std::uint32_t>(periodMs));
}

void CCmdHSCHookPositionToVariablePermanently::onPosition(std::int32_t position)
{
    setVariable(*this, mVariable, position);
}

// ---- CCmdHSCStart -------------------------------------------------------------------

void CCmdHSCStart::doExecute()
{
    send(mEnable ? 1 : -1);
    notifySuccessful();
}

} // namespace HSCI
