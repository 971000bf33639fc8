/*
 * Writes a script's text on the trace and sends the same text as script output, and registers this
 * command together with those that trace and log variables.
 */
#include "messaging/cmdi/ccmdtrace.h"

#include "messaging/cmdi/ccmdlogvariables.h"
#include "messaging/cmdi/ccmdtracevariable.h"
#include "messaging/cmdi/ccmdtracevariables.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <limits>

namespace CMDI {

std::int32_t CCmdTrace::levelOf(const std::string& level)
{
    if (level == "Warning")
        return TCSI::eTraceWarning;
    if (level == "Error")
        return TCSI::eTraceError;
    return TCSI::eTraceInfo;
}

bool CCmdTrace::isWholeNumber(double value)
{
    // NaN fails the comparisons and gives false; 12 passes, 12.5 fails at trunc and 2147483648 at
    // the upper bound.
    return value >= static_cast<double>(std::numeric_limits<std::int32_t>::min())
        && value <= static_cast<double>(std::numeric_limits<std::int32_t>::max()) && value == std::trunc(value);
}

void CCmdTrace::doExecute()
{
    trace(mText, levelOf(mLevel));
    // Without a session the output goes out under id 0.
    mOutput.send(getSession() != nullptr ? getSession()->getId() : 0, mText);
    notifySuccessful();
}

void registerTraceCommands()
{
    CCmdTrace::registerCreator();
    CCmdTraceVariable::registerCreator();
    CCmdTraceVariables::registerCreator();
    CCmdLogVariables::registerCreator();
}

} // namespace CMDI
