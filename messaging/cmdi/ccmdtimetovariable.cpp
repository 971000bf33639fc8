#include "messaging/cmdi/ccmdtimetovariable.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/tracetypes.h"

namespace CMDI {

void CCmdTimeToVariable::prepare()
{
    OSSI::getTimeSinceStart(mStart);
    mStarted = true;
}

void CCmdTimeToVariable::doExecute()
{
    OSSI::getTimeSinceStart(mNow);
    // Started without prepare: the time counts from now.
    if (!mStarted) {
        mStart = mNow;
        mStarted = true;
    }
    // Seconds and microseconds apart: a 32-bit count of microseconds would
    // wrap after 35 minutes.
    OSSI::CTimeStamp elapsed;
    OSSI::getTimeDifference(mStart, mNow, elapsed);
    const std::int64_t ms = std::int64_t { elapsed.seconds } * 1000 + elapsed.us / 1000;
    getSession()->getVariableContext(true)->setVariable(mName, static_cast<double>(ms));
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
