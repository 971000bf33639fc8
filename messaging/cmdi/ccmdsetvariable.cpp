/*
 * Both commands write a variable of the session's context: setting makes the context when it is
 * absent, incrementing fails unless context and variable already exist.
 */
#include "messaging/cmdi/ccmdsetvariable.h"

#include "trace/tcsi/tracetypes.h"

namespace CMDI {

void CCmdSetVariable::doExecute()
{
    getSession()->getVariableContext(true)->setVariable(mName, mValue);
    notifySuccessful();
}

void CCmdIncrementVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr) {
        trace("No Variable-Context available. Missing CCmdSetVariable", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    double value = 0.0;
    if (!variables->getVariable(mName, value)) {
        trace("Variable not found!", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    // A negative mValue subtracts: n at 3 with -1 becomes 2.
    variables->setVariable(mName, value + mValue);
    notifySuccessful();
}

} // namespace CMDI
