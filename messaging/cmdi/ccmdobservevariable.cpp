#include "messaging/cmdi/ccmdobservevariable.h"

#include "messaging/cmdi/cmditrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace CMDI {

// ---- CCmdObserveVariable ----------------------------------------------------------

void CCmdObserveVariable::prepare()
{
    mObservable.reset();
    mObservable = std::make_unique<TCSI::CObservableFloat>(mVariable, CMDI::getTraceArea(), 0.0f);
}

void CCmdObserveVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(mVariable, value)) {
        trace("Context contains no variable: " + mVariable, TCSI::eTraceError);
        notifyFailed();
        return;
    }
    if (mObservable)
        mObservable->value = static_cast<float>(value);
    startObserving(*variables);
    notifySuccessful();
}

void CCmdObserveVariable::onVariableChanged(const std::string& name, double value)
{
    if (name == mVariable && mObservable)
        mObservable->value = static_cast<float>(value);
}

// ---- CCmdWaitVariable ----------------------------------------------------------------

namespace {

    // Whole milliseconds of the value, within the timer's range.
    std::int32_t toMilliseconds(double value)
    {
        if (!(value < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(value);
    }

} // namespace

void CCmdWaitVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(mVariable, value)) {
        trace("Context contains no variable: " + mVariable, TCSI::eTraceError);
        notifyFailed();
        return;
    }
    // Less than a whole millisecond is no wait either.
    const std::int32_t ms = value > 0.0 ? toMilliseconds(value) : 0;
    if (ms <= 0) {
        notifySuccessful();
        return;
    }
    startObserving(*variables);
    startTimeout(ms);
}

void CCmdWaitVariable::onVariableChanged(const std::string& name, double value)
{
    if (!isRunning() || name != mVariable)
        return;
    const std::int32_t ms = value > 0.0 ? toMilliseconds(value) : 0;
    if (ms <= 0)
        onTimeout();
    else
        startTimeout(ms);
}

void CCmdWaitVariable::onTimeout()
{
    stopObserving();
    notifySuccessful();
}

} // namespace CMDI
