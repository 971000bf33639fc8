#pragma once

#include "oxf/OMReactive.h"
#include "trace/tcsi/tcsiassert.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>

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

// For the entry of a port user's first state. Port events that came before
// its chart started were dropped with their mark still set, so none would be
// posted again and the port would go unread: the marks are cleared and the
// port is looked at once.
template <class Received>
void resumePortEvents(OMReactive& reactive, std::atomic<bool>& received,
    std::initializer_list<std::atomic<bool>*> others, const char* source, std::int32_t line)
{
    for (std::atomic<bool>* mark : others)
        mark->store(false);
    received.store(false);
    postPortEvent<Received>(reactive, received, source, line);
}

} // namespace SPDI
