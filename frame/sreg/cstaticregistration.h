#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "frame/mmu/cpagedallocation.h"
#include "frame/mmu/cpagedpool.h"
#include "frame/mmu/cuntypedmempool.h"
#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "trace/tcsi/ctracearea.h"

namespace SREG {

enum class EKind : std::uint8_t { Area, Pool, Channel, Paged };

// One static object of the system's table. value: the initial level of an
// area, the block count of a pool; for a channel 1 when its messages live on
// the heap. built: the module is part of this build and registered.
struct CStaticRow {
    EKind kind;
    std::uint8_t run;
    const char* module;
    const char* name;
    std::uint32_t value;
    bool built;
};

// A table row brought into existence, with the object that stands for it.
struct CRegisteredObject {
    std::size_t row = 0;
    TCSI::CTraceArea* area = nullptr;
    MMU::CUntypedMemPool* pool = nullptr;
    MSGI::IMsgChannel* channel = nullptr;
    MMU::CPagedPool* pagedPool = nullptr;
};

// The pools, channels and trace areas of every built module, made during
// static initialisation in table order, before the start-up routine runs.
// Each object belongs to its module (or, for the areas marked so, to the
// registration) and is destroyed at exit in reverse order of construction.
class CStaticRegistration {
public:
    // The registration of the process; made by the first call, which the
    // static initialisation of this module makes.
    static const CStaticRegistration& getInstance();

    // The whole table, in construction order.
    static std::span<const CStaticRow> getRows();
    static std::span<const char* const> getBuiltModules();

    // In construction order.
    const std::vector<CRegisteredObject>& getObjects() const { return mObjects; }
    // The first registered object of that kind and name, or null.
    const CRegisteredObject* find(EKind kind, const char* name) const;

    // Used by the generated registration.
    void addArea(std::size_t row, TCSI::CTraceArea& area);
    void addPool(std::size_t row, MMU::CUntypedMemPool* pool);
    void addChannel(std::size_t row, MSGI::IMsgChannel* channel, MMU::CUntypedMemPool* pool);
    void addPagedPool(std::size_t row, MMU::CPagedPool* pool);

    CStaticRegistration(const CStaticRegistration&) = delete;
    CStaticRegistration& operator=(const CStaticRegistration&) = delete;

private:
    CStaticRegistration();
    ~CStaticRegistration() = default;

    std::vector<CRegisteredObject> mObjects;
};

// How the generated code reaches the objects of a class: its getPool() (a
// pointer, or a reference), its channel() and its getPagedPool().
template <class T> MMU::CUntypedMemPool* poolOf()
{
    if constexpr (requires { T::getPool(); }) {
        if constexpr (std::is_pointer_v<decltype(T::getPool())>)
            return T::getPool();
        else
            return &T::getPool();
    } else {
        return nullptr;
    }
}

// The block count a class states for its pool (0: it lives on the heap):
// an event's pool size (MMU::CTypedEvent), a message's (MSGI::CTypedMessage,
// 8 unless it says otherwise), another pooled class's kPoolSize. The
// generated registration takes its figures from here and checks them
// against the table while it compiles.
template <class T> constexpr std::uint32_t poolSizeOf()
{
    if constexpr (std::is_base_of_v<MSGI::CTypedMessage<T>, T>)
        return MSGI::detail::poolSizeOf<T>();
    else
        return T::kPoolSize;
}

template <class T> MSGI::IMsgChannel* channelOf() { return &T::channel(); }

// A class that takes its blocks from the paged pool of its own, also when a
// base class has one as well.
template <class T> MMU::CPagedPool* pagedPoolOf()
{
    if constexpr (std::is_base_of_v<MMU::CPagedAllocation<T>, T>)
        return &MMU::CPagedAllocation<T>::getPagedPool();
    else
        return &T::getPagedPool();
}

} // namespace SREG
