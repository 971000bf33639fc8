#include "messaging/cmdi/ccmdtimetovariable.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tracetypes.h"

namespace CMDI {

void CCmdTimeToVariable::prepare()
{
    OSSI::readHighResCounter(mStart);
    mStarted = true;
}

void CCmdTimeToVariable::doExecute()
{
    OSSI::readHighResCounter(mNow);
    // Started without prepare: the time counts from now.
    if (!mStarted) {
        mStart = mNow;
        mStarted = true;
    }
    const std::int32_t elapsedUs = OSSI::getCounterDifferenceUs(mStart, mNow);
    getSession()->getVariableContext(true)->setVariable(mName, static_cast<double>(elapsedUs / 1000));
    notifySuccessful();
}

void CCmdSendVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(mName, value)) {
        trace("VariableName: " + mName + " not defined!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    mSender.send(mName, value);
    notifySuccessful();
}

} // namespace CMDI
