/*
 * Tests the system mode against a mode set, or a name against the registered subsystems. The sets
 * are filled when a command joins its session, so that has to happen before it executes.
 * Announcements arrive through a receiver and repeat the test, either to end a waiting check or to
 * rewrite a variable.
 */
#include "machine/maci/ccmdmaccheckmode.h"

#include "frame/sym/csystemmgr.h"
#include "machine/maci/cmaccmdsupport.h"
#include "messaging/cmdi/ccmdsession.h"

namespace MACI {

template <class Derived, bool Reversed>
bool CCmdMACCheckMode<Derived, Reversed>::matches(std::int32_t runMode, std::int32_t subMode) const
{
    // With Reversed true, a mode outside the set gives false != true and so matches.
    return isInModeSet(mSet, runMode, subMode) != Reversed;
}

template <class Derived, bool Reversed> void CCmdMACCheckMode<Derived, Reversed>::doExecute()
{
    // Listening first: a change meanwhile is not missed.
    if (mTimeoutMs != 0 && !mReceiver)
        mReceiver = std::make_unique<CModeReceiver>(*this);
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    currentSystemMode(runMode, subMode);
    if (matches(runMode, subMode)) {
        this->notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        this->notifyFailed();
        return;
    }
    // A negative value starts no timer, and the command waits for a matching announcement.
    if (mTimeoutMs > 0)
        this->startTimeout(mTimeoutMs);
}

// The template's bodies are in this file, so each kind has to be instantiated here to link.
template class CCmdMACCheckMode<CCmdMACCheckSystemMode, false>;
template class CCmdMACCheckMode<CCmdMACCheckNotSystemMode, true>;

void CCmdMACCheckSystemModeToVariable::onSessionSet()
{
    // A new filter, so nothing from an earlier session remains in the set.
    mSet = SYMI::CSystemModeFilter();
    mSet.setRunModes(mRunMode);
    mSet.setSubModes(mSubMode);
}

void CCmdMACCheckSystemModeToVariable::doExecute()
{
    if (mPermanent && !mReceiver)
        mReceiver = std::make_unique<CModeReceiver>(*this);
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    currentSystemMode(runMode, subMode);
    write(runMode, subMode);
    notifySuccessful();
}

void CCmdMACCheckSystemModeToVariable::onModeChanged(std::int32_t runMode, std::int32_t subMode)
{
    // Also after the command succeeded, until it is cancelled.
    if (mPermanent && getSession() != nullptr)
        write(runMode, subMode);
}

void CCmdMACCheckSystemModeToVariable::write(std::int32_t runMode, std::int32_t subMode)
{
    if (CMDI::CCmdSession* session = getSession())
        session->getVariableContext(true)->setVariable(mVariable, isInModeSet(mSet, runMode, subMode) ? 1.0 : 0.0);
}

void CCmdMACCheckSubSystemRegistered::doExecute()
{
    // Without a manager the command fails and getInstance is not called.
    if (SYM::CSystemMGR::hasInstance() && SYM::CSystemMGR::getInstance()->isSubSystemRegistered(mName))
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace MACI
