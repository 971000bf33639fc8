#include "trace/tcsi/tcsiassert.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/tcsi/itracecontroller.h"

namespace TCSI {

namespace {
// Per thread, so that an assertion raised while one is being reported (for
// example by the event pool the report is posted from, or inside the abort
// hook) is dropped instead of recursing, while assertions of other threads
// at the same moment are still reported.
thread_local bool tlsReporting = false;
} // namespace

void assertFailed(const char* file, std::int32_t line)
{
    if (tlsReporting)
        return;
    tlsReporting = true;
    const std::uint32_t threadId = OSSI::getCurrentThreadId();
    if (ITraceController* controller = getTraceController())
        controller->assertionFailed(threadId, file != nullptr ? file : "", line);
    // The hook is taken out atomically: it runs once even when several
    // threads assert at the same time.
    OSSI::runAbortHook(0);
    tlsReporting = false;
}

} // namespace TCSI
