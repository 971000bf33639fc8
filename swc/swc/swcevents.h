#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"
#include "swc/swc/swceventtable.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <utility>

namespace SWC {

// The id space of the stitch manager's own events.
struct CStitchManagerEvents;

namespace detail {

    template <class Derived, OMEventId Id, class Space, bool Single>
    class CSwcEvent : public MMU::CTypedEvent<Derived, Id, 8, Space> {
    public:
        static constexpr bool kSingle = Single;
    };

    template <class Derived, OMEventId Id, class Space, bool Single>
    class CSwcTokenEvent : public CSwcEvent<Derived, Id, Space, Single> {
    public:
        explicit CSwcTokenEvent(SYMI::CConfirmationTokenPtr aToken)
            : token(std::move(aToken))
        {
        }
        SYMI::CConfirmationTokenPtr token;
    };

    template <class Derived, OMEventId Id, class Space, bool Single>
    class CSwcIntEvent : public CSwcEvent<Derived, Id, Space, Single> {
    public:
        explicit CSwcIntEvent(std::int32_t aFirst)
            : first(aFirst)
        {
        }
        std::int32_t first;
    };

    template <class Derived, OMEventId Id, class Space, bool Single>
    class CSwcTwoIntEvent : public CSwcEvent<Derived, Id, Space, Single> {
    public:
        CSwcTwoIntEvent(std::int32_t aFirst, std::int32_t aSecond)
            : first(aFirst)
            , second(aSecond)
        {
        }
        std::int32_t first;
        std::int32_t second;
    };

    template <class Derived, OMEventId Id, class Space, bool Single>
    class CSwcThreeIntEvent : public CSwcEvent<Derived, Id, Space, Single> {
    public:
        CSwcThreeIntEvent(std::int32_t aFirst, std::int32_t aSecond, std::int32_t aThird)
            : first(aFirst)
            , second(aSecond)
            , third(aThird)
        {
        }
        std::int32_t first;
        std::int32_t second;
        std::int32_t third;
    };

} // namespace detail

#define ZEL_SWC_BASE_NONE CSwcEvent
#define ZEL_SWC_BASE_TOKEN CSwcTokenEvent
#define ZEL_SWC_BASE_INT1 CSwcIntEvent
#define ZEL_SWC_BASE_INT2 CSwcTwoIntEvent
#define ZEL_SWC_BASE_INT3 CSwcThreeIntEvent

#define ZEL_SWC_DECLARE_EVENT(Space, name, id, carries, single)                                                        \
    class name : public detail::ZEL_SWC_BASE_##carries<name, id, Space, single> {                                      \
    public:                                                                                                            \
        ZEL_EVENT(name)                                                                                                \
        using detail::ZEL_SWC_BASE_##carries<name, id, Space, single>::ZEL_SWC_BASE_##carries;                         \
    };
#define ZEL_SWC_SYSTEM_EVENT(name, id, carries, single)                                                                \
    ZEL_SWC_DECLARE_EVENT(MMU::CSystemEventIds, name, id, carries, single)
#define ZEL_SWC_STITCH_MANAGER_EVENT(name, id, carries, single)                                                        \
    ZEL_SWC_DECLARE_EVENT(CStitchManagerEvents, name, id, carries, single)

ZEL_SWC_EVENTS(ZEL_SWC_SYSTEM_EVENT)
ZEL_SWC_STITCH_MANAGER_EVENTS(ZEL_SWC_STITCH_MANAGER_EVENT)

#undef ZEL_SWC_SYSTEM_EVENT
#undef ZEL_SWC_STITCH_MANAGER_EVENT
#undef ZEL_SWC_DECLARE_EVENT
#undef ZEL_SWC_BASE_NONE
#undef ZEL_SWC_BASE_TOKEN
#undef ZEL_SWC_BASE_INT1
#undef ZEL_SWC_BASE_INT2
#undef ZEL_SWC_BASE_INT3

// The chart an event goes to and where the post is made, so that a refused
// post is reported in the poster's source, not here.
struct CPostTarget {
    CPostTarget(OMReactive& reactive, std::source_location where = std::source_location::current())
        : target(reactive)
        , where(where)
    {
    }
    OMReactive& target;
    std::source_location where;
};

// The file name without its folders and extension, as assertions name
// their source.
inline std::string sourceName(const char* path)
{
    std::string name = path;
    name.erase(0, name.find_last_of("/\\") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Posts a new event to the chart: a single event only while none of its
// class is pending (false then, nothing posted). A refused post is an
// assertion report at the poster; the framework has disposed of the event.
template <class E, class... A> bool postEvent(CPostTarget to, A&&... args)
{
    if (E::kSingle && E::getWaitingCount() > 0)
        return false;
    const bool posted = to.target.gen(new E(std::forward<A>(args)...));
    if (!posted)
        OSSI::assertFailed(sourceName(to.where.file_name()).c_str(), static_cast<std::int32_t>(to.where.line()));
    return posted;
}

} // namespace SWC
