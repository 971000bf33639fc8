#pragma once

#include "oxf/OMReactive.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>
#include <cstdint>

namespace SPDI {

// A port callback posts its event only while none of its kind waits, so
// that a burst of datagrams cannot empty the event pools; the handler clears
// the mark before it looks at the port. A refused post is a program error,
// reported with the caller's source and line.
template <class Event>
void postPortEvent(OMReactive& reactive, std::atomic<bool>& pending, const char* source, std::int32_t line)
{
    if (pending.exchange(true))
        return;
    if (!reactive.gen(new Event())) {
        pending.store(false);
        TCSI::assertFailed(source, line);
    }
}

} // namespace SPDI
