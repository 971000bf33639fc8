/*
 * Looks the controller up anew for each assertion, so a report made without one is dropped.
 */
#include "trace/tcsi/tcsiassert.h"

#include "trace/tcsi/itracecontroller.h"

namespace TCSI {

void reportAssertion(std::uint32_t threadId, const char* file, std::int32_t line)
{
    if (ITraceController* controller = getTraceController())
        controller->assertionFailed(threadId, file, line);
}

} // namespace TCSI
