#include "trace/tcsi/tcsiassert.h"

namespace TCSI {

namespace {
// Per thread, so that an assertion raised while reporting one (for example
// by the event pool the report is posted from) is dropped instead of
// recursing, while other threads still get theirs through.
thread_local bool tlsReporting = false;
} // namespace

void assertFailed(const char* file, std::int32_t line)
{
    if (tlsReporting)
        return;
    tlsReporting = true;
    (void)file;
    (void)line;
    tlsReporting = false;
}

} // namespace TCSI
