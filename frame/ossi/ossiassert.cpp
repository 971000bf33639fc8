#include "frame/ossi/ossiassert.h"

#include "frame/ossi/iosservicemgr.h"

#include <atomic>

namespace OSSI {

namespace {

    constinit std::atomic<AssertionReporter> gReporter { nullptr };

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
    const std::uint32_t threadId = getCurrentThreadId();
    if (AssertionReporter reporter = gReporter.load(std::memory_order_acquire))
        reporter(threadId, file != nullptr ? file : "", line);
    // The hook is taken out atomically: it runs once even when several
    // threads assert at the same time.
    runAbortHook(0);
    tlsReporting = false;
}

void setAssertionReporter(AssertionReporter reporter) { gReporter.store(reporter, std::memory_order_release); }

AssertionReporter getAssertionReporter() { return gReporter.load(std::memory_order_acquire); }

} // namespace OSSI
