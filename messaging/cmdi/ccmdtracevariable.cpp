#include "messaging/cmdi/ccmdtracevariable.h"

#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/ccmdtrace.h"
#include "trace/tcsi/tracetypes.h"

#include <cstdio>

namespace CMDI {

void CCmdTraceVariable::doExecute()
{
    CCmdSession* session = getSession();
    CCmdSession::CVariableContext* variables = session != nullptr ? session->getVariableContext(false) : nullptr;
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(mVariable, value)) {
        trace("Context contains no variable: " + mVariable, TCSI::eTraceError);
        notifyFailed();
        return;
    }
    // A longer text is cut at the end of the field.
    char text[kMaxText + 1];
    if (CCmdTrace::isWholeNumber(value))
        std::snprintf(text, sizeof text, "%s %d %s", mText.c_str(), static_cast<int>(value), mTextAfter.c_str());
    else
        std::snprintf(text, sizeof text, "%s %.2f %s", mText.c_str(), static_cast<double>(static_cast<float>(value)),
            mTextAfter.c_str());
    trace(text, CCmdTrace::levelOf(mLevel));
    mOutput.send(session->getId(), std::string(text));
    notifySuccessful();
}

} // namespace CMDI
