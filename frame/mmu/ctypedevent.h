#pragma once

// The one template behind every event class of the state charts. The class
// states its id and its pool size once, as the template's arguments, and its
// name with ZEL_EVENT; the template supplies kId, kPoolSize, the pool (named
// after the class, made on first use or by the static registration, checked
// at exit), the class's allocation functions and the id check:
//
//   class evCMDIWaitForTimeout : public MMU::CTypedEvent<evCMDIWaitForTimeout, 7204, 64> {
//   public:
//       ZEL_EVENT(evCMDIWaitForTimeout)
//       explicit evCMDIWaitForTimeout(std::int32_t milliseconds) : mMilliseconds(milliseconds) {}
//       ...
//   };
//
// Pool size 0: the event lives on the heap and has no pool. Pool size
// MMU::kPagedEventPool: the event takes its blocks from a paged pool of its
// class (MMU::CPagedAllocation) that grows with the traffic and raises no
// alarm, for events whose number in flight has no fixed bound. For the classes
// in the system's table (tools/tables/static_registration.tsv) the static
// registration takes the pool size from the class, and the build fails when
// the table's figure differs.
//
// Ids: an event class takes its id in an id space, by default the one of the
// whole system (ids 1 to 30999). Two classes that take one id in one space
// fail the build with a redefinition of oneClassPerEventId, in any
// translation unit that sees both; the build compiles one that includes
// every header declaring an event, so an event with a system-wide id is
// declared in a header. A chart that numbers its own events (from 31000, or
// a group of its own from 1) names itself as the space, and so does a test
// for the events it makes up:
//
//   class toKeySense_CUpperShaftSecurity_Event
//       : public MMU::CTypedEvent<toKeySense_CUpperShaftSecurity_Event, 31000, 0, CUpperShaftSecurity> {
//
// What an event carries (a token, a message reference, an exception) is the
// class's to release, once and in one place: its destructor when the
// reference is held for the event's whole life, so that a refused post (the
// framework deletes the event at once) or a purge releases it as well; the
// handler otherwise, and then the poster releases it when gen refuses.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/mmu/cpagedallocation.h"
#include "frame/mmu/cpooledclass.h"
#include "frame/mmu/cuntypedmempool.h"
#include "oxf/OMEvent.h"

namespace MMU {

// The id space of the system's events.
struct CSystemEventIds;

// The pool size of an event that takes its blocks from a paged pool.
inline constexpr std::uint16_t kPagedEventPool = 0xFFFF;

// Ids from here on belong to the charts that number their own events.
inline constexpr OMEventId kFirstChartEventId = 31000;

namespace detail {

    template <class Space, OMEventId Id> struct CEventIdKey {
    };

    // The class's pool and allocation functions; none for heap events.
    template <class Derived, std::uint16_t PoolSize> class CEventStorage : public CPooledClass<Derived, PoolSize> {
    };

    template <class Derived> class CEventStorage<Derived, 0> {
    public:
        static constexpr std::uint16_t kPoolSize = 0;
    };

    // No fixed pool (kPoolSize 0 for the static registration's figures).
    template <class Derived> class CEventStorage<Derived, kPagedEventPool> : public CPagedAllocation<Derived> {
    public:
        static constexpr std::uint16_t kPoolSize = 0;
    };

} // namespace detail

template <class Derived, OMEventId Id, std::uint16_t PoolSize, class IdSpace = CSystemEventIds>
class CTypedEvent : public OMEvent, public detail::CEventStorage<Derived, PoolSize> {
public:
    static_assert(Id > 0, "event ids below 1 are the framework's");
    static_assert(!std::is_same_v<IdSpace, CSystemEventIds> || Id < kFirstChartEventId,
        "ids from 31000 are a chart's own: name the chart as the id space");
    static_assert(
        PoolSize <= CUntypedMemPool::kMaxCount || PoolSize == kPagedEventPool, "a pool holds at most 65533 blocks");

    static constexpr OMEventId kId = Id;
    static constexpr bool kHasSystemId = std::is_same_v<IdSpace, CSystemEventIds>;

    CTypedEvent()
        : OMEvent(Id)
    {
    }

private:
    // Defined once per id and space: a second class with the same id in the
    // same space is a redefinition.
    friend constexpr void oneClassPerEventId(detail::CEventIdKey<IdSpace, Id>) {}
};

} // namespace MMU

// Inside the class body: the class name, which names the pool. An event with
// a system-wide id is declared in a header (__INCLUDE_LEVEL__ is 0 in the
// file being compiled), where the build's id check sees it.
#define ZEL_EVENT(Cls)                                                                                                 \
    static constexpr const char* kClassName = #Cls;                                                                    \
    static_assert(                                                                                                     \
        __INCLUDE_LEVEL__ > 0 || !kHasSystemId, #Cls ": an event with a system-wide id is declared in a header");
