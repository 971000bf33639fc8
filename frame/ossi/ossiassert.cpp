#include "frame/ossi/ossiassert.h"

#include "frame/ossi/iosservicemgr.h"

#include <atomic>

namespace OSSI {

namespace {

    constinit std::atomic<AssertionReporter> gReporter { nullptr };

} // namespace

void assertFailed(const char* file, std::int32_t line)
{
    // No guard here: the trace controller drops an assertion raised while it
    // posts one, and the hook is taken out before it runs, so an assertion
    // inside the hook is reported without running it again.
    const std::uint32_t threadId = getCurrentThreadId();
    if (AssertionReporter reporter = gReporter.load(std::memory_order_acquire))
        reporter(threadId, file != nullptr ? file : "", line);
    // The hook is taken out atomically: it runs once even when several
    // threads assert at the same time.
    runAbortHook(0);
}

void setAssertionReporter(AssertionReporter reporter) { gReporter.store(reporter, std::memory_order_release); }

AssertionReporter getAssertionReporter() { return gReporter.load(std::memory_order_acquire); }

} // namespace OSSI
