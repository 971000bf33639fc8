/*
 * Imposes limits around a nested command and copies effective limits into session variables. The
 * imposing commands send their contribution, start the nested command and rely on their shared
 * base to withdraw it at the end.
 */
#include "machine/ccvi/ccmdccvlimit.h"

#include "messaging/cmdi/ccmdsession.h"
#include "trace/tcsi/tracetypes.h"

namespace CCVI {

// ---- CCmdCCVLimit ----------------------------------------------------------------

void CCmdCCVLimit::doExecute()
{
    if (nested() == nullptr) {
        notifySuccessful();
        return;
    }
    // Imposed before the nested command starts, so that it runs under the limit from its first
    // step.
    impose(mName, mValue, mMax, mValue);
    runNested();
}

// ---- CCmdCCVLimitVariable --------------------------------------------------------

void CCmdCCVLimitVariable::doExecute()
{
    if (nested() == nullptr) {
        notifySuccessful();
        return;
    }
    const bool applied = apply();
    // Observing starts even if no value was applied, and before the nested command runs, so that a
    // variable set by that command still takes effect.
    if (CMDI::CCmdSession* session = getSession())
        startObserving(*session->getVariableContext(true));
    if (!applied)
        trace("Could not set Limit. Variable " + mVariable + " not Set.", TCSI::eTraceWarning);
    runNested();
}

// Reads the variable afresh on each call; without a session, context or value, whatever was
// imposed before stays in place.
bool CCmdCCVLimitVariable::apply()
{
    CMDI::CCmdSession* session = getSession();
    CMDI::CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    double value = 0.0;
    if (!isRunning() || variables == nullptr || !variables->getVariable(mVariable, value))
        return false;
    impose(mName, value, mMax, 0.0);
    return true;
}

void CCmdCCVLimitVariable::onVariableChanged(const std::string& name, double)
{
    if (isRunning() && name == mVariable)
        apply();
}

// ---- CCmdCCVLimitToVariable ------------------------------------------------------

CCmdCCVLimitToVariable::CCmdCCVLimitToVariable() = default;

CCmdCCVLimitToVariable::~CCmdCCVLimitToVariable() = default;

void CCmdCCVLimitToVariable::doExecute()
{
    // Stores the current limit first, so the variable is filled before success is reported, also
    // for a permanent command.
    if (!store(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit(mName, mMax))) {
        notifyFailed();
        return;
    }
    // The receiver outlives the success report and keeps updating the variable until onCancel; a
    // second execution reuses it.
    if (mPermanent && mReceiver == nullptr) {
        mReceiver = std::make_unique<CLimitReceiver>(*this);
        mReceiver->registerLimit(mName);
    }
    notifySuccessful();
}

void CCmdCCVLimitToVariable::onCancel()
{
    if (mReceiver != nullptr)
        mReceiver->unregisterLimit(mName);
    mReceiver.reset();
}

void CCmdCCVLimitToVariable::CLimitReceiver::onMessage(const CMsgCCVLimit& message)
{
    // Registration is by name alone, so the message must also match in being a maximum or a
    // minimum.
    if (message.mMax == mCommand.mMax)
        mCommand.store(message.mValue);
}

bool CCmdCCVLimitToVariable::store(double value)
{
    CMDI::CCmdSession* session = getSession();
    if (session == nullptr)
        return false;
    session->getVariableContext(true)->setVariable(mVariable, value);
    return true;
}

} // namespace CCVI
