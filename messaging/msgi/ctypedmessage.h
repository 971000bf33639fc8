#pragma once

// The one template behind every message class. The class supplies its
// attributes once, as its members and their table (cmsgattribute.h), and its
// name with ZEL_MESSAGE; the template supplies the pool, the channel, the
// typed sender and receiver, the factory's creator, describe() and the class
// name:
//
//   class CMsgKICActivateLED : public MSGI::CTypedMessage<CMsgKICActivateLED> {
//   public:
//       ZEL_MESSAGE(CMsgKICActivateLED)
//       static constexpr std::uint16_t kPoolSize = 0;      // optional: 8; 0 = heap
//       static auto attributes()
//       {
//           return std::make_tuple(MSGI::attribute("LEDID", &CMsgKICActivateLED::mLEDID),
//                                  MSGI::attribute("Activate", &CMsgKICActivateLED::mActivate));
//       }
//       std::int32_t mLEDID = 0;
//       bool mActivate = false;
//   };
//
// gives CMsgKICActivateLED::CMsgKICActivateLEDSender with send(id, on) (one
// value per attribute, in table order) and
// CMsgKICActivateLED::CMsgKICActivateLEDReceiver with the pure handler
// onMessage(const CMsgKICActivateLED&). A class may instead give a
// constructor that send's values match, and describe() of its own.
//
// Optional switches of the class (static constexpr bool): kKeptByChannel
// (the channel keeps the latest instance), kMayDrop (dropped while the pool
// has no free block), kHasChannel = false (never published: timer ticks),
// kPoolOnly (a pooled message is never taken from the heap: create and the
// factory's creator answer none while the pool has no free block).

#include "frame/mmu/cuntypedmempool.h"
#include "frame/ossi/ossiassert.h"
#include "messaging/msgi/cmsgattribute.h"
#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/imsgsender.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace MSGI {

template <class M> class CTypedMsgSender;
template <class M> class CTypedMsgReceiver;

namespace detail {

    template <class M> constexpr std::uint16_t poolSizeOf()
    {
        if constexpr (requires { M::kPoolSize; })
            return M::kPoolSize;
        else
            return 8;
    }

    template <class M> constexpr bool isKeptByChannel()
    {
        if constexpr (requires { M::kKeptByChannel; })
            return M::kKeptByChannel;
        else
            return false;
    }

    template <class M> constexpr bool mayDrop()
    {
        if constexpr (requires { M::kMayDrop; })
            return M::kMayDrop;
        else
            return false;
    }

    template <class M> constexpr bool isPoolOnly()
    {
        if constexpr (requires { M::kPoolOnly; })
            return M::kPoolOnly;
        else
            return false;
    }

    template <class M> constexpr bool hasChannel()
    {
        if constexpr (requires { M::kHasChannel; })
            return M::kHasChannel;
        else
            return true;
    }

    // A class's pool, initialised on first use and deinitialised at exit (which
    // asserts when a block is still out).
    class CMsgPoolHolder {
    public:
        CMsgPoolHolder(std::uint16_t count, std::uint32_t blockSize, const char* name)
        {
            mPool.init(count, blockSize, name);
        }
        ~CMsgPoolHolder() { mPool.deinit(); }
        MMU::CUntypedMemPool& get() { return mPool; }

    private:
        MMU::CUntypedMemPool mPool;
    };

} // namespace detail

template <class Derived> class CTypedMessage : public IMessage {
public:
    using Sender = CTypedMsgSender<Derived>;
    using Receiver = CTypedMsgReceiver<Derived>;

    // A new message built from the arguments (a constructor of the class
    // that takes them, or else one value per attribute of its table);
    // pooled: from the class's pool (heap classes always take the heap).
    // None when no memory could be had.
    template <class... A> static Derived* create(bool pooled, A&&... args)
    {
        MMU::CUntypedMemPool* pool = pooled ? getPool() : nullptr;
        void* block = nullptr;
        if (pool == nullptr)
            block = ::operator new(sizeof(Derived), std::nothrow);
        else if constexpr (detail::isPoolOnly<Derived>())
            block = pool->allocateIfFree();
        else
            block = pool->allocate();
        if (block == nullptr)
            return nullptr;
        Derived* message;
        if constexpr (std::is_constructible_v<Derived, A&&...>) {
            message = ::new (block) Derived(std::forward<A>(args)...);
        } else {
            static_assert(detail::hasAttributeTable<Derived>(),
                "no constructor takes these values and the class has no attribute table");
            using Table = decltype(Derived::attributes());
            static_assert(
                std::tuple_size_v<Table> == sizeof...(A), "send takes one value per attribute, in table order");
            message = ::new (block) Derived();
            detail::assignAttributes(*message, Derived::attributes(), std::forward_as_tuple(std::forward<A>(args)...),
                std::index_sequence_for<A...> {});
        }
        if (pool == nullptr)
            message->setPooled(false);
        return message;
    }

    // The factory's creator of the class.
    static IMessage* creator(bool pooled) { return create(pooled); }
    static void registerCreator() { IMsgFactory::getInstance().registerCreator(Derived::kClassName, &creator); }

    // None for classes that live on the heap.
    static MMU::CUntypedMemPool* getPool()
    {
        if constexpr (detail::poolSizeOf<Derived>() == 0) {
            return nullptr;
        } else {
            static detail::CMsgPoolHolder holder(
                detail::poolSizeOf<Derived>(), static_cast<std::uint32_t>(sizeof(Derived)), Derived::kClassName);
            return &holder.get();
        }
    }

    // The class's channel, named after it; built after the pool so that it
    // goes first at exit and can still hand its kept message back.
    static IMsgChannel& channel()
    {
        static_assert(detail::hasChannel<Derived>(), "a class without channel is never published");
        getPool();
        static IMsgChannel theChannel(Derived::kClassName);
        return theChannel;
    }

    const char* getClassName() const override { return Derived::kClassName; }

    // From the attribute table; a class without one describes nothing unless
    // it overrides this.
    void describe(SERI::ISerContext& sink) override
    {
        if constexpr (detail::hasAttributeTable<Derived>())
            detail::describeAttributes(sink, static_cast<Derived&>(*this), Derived::attributes());
    }

    IMsgChannel* getChannel() const override
    {
        if constexpr (detail::hasChannel<Derived>())
            return &channel();
        else
            return nullptr;
    }

    void dispatchTo(IMsgReceiver& receiver) override
    {
        // The receiver's base tells its typed class: no look-up through the
        // dynamic type on the common path.
        if (receiver.getTypedTag() == CTypedMsgReceiver<Derived>::typedTag()) {
            static_cast<CTypedMsgReceiver<Derived>&>(receiver).onMessage(static_cast<const Derived&>(*this));
            return;
        }
        auto* typed = dynamic_cast<CTypedMsgReceiver<Derived>*>(&receiver);
        ZEL_ASSERT(typed != nullptr);
        if (typed != nullptr)
            typed->onMessage(static_cast<const Derived&>(*this));
    }

    // Pooled blocks and heap blocks both leave through the class's delete,
    // which tells them apart by address.
    void destroy() override { delete this; }

    bool isKeptByChannel() const override { return detail::isKeptByChannel<Derived>(); }
    bool isAlwaysDelivered() const override { return !detail::mayDrop<Derived>(); }
    std::int32_t hasPoolRoom() const override
    {
        if constexpr (detail::mayDrop<Derived>() && detail::poolSizeOf<Derived>() != 0)
            return static_cast<std::int32_t>(getPool()->getFreeCount());
        else
            return 1;
    }

    // Pooled and heap blocks alike; the pool sends a block that is not its
    // own back to the heap.
    static void operator delete(void* block)
    {
        if (block == nullptr)
            return;
        if (MMU::CUntypedMemPool* pool = getPool())
            pool->release(block);
        else
            ::operator delete(block);
    }

protected:
    CTypedMessage() = default;
};

// Sends messages of one class on its channel.
template <class M> class CTypedMsgSender : public IMsgSender {
public:
    CTypedMsgSender()
        : IMsgSender(&M::channel())
    {
    }

    // Builds a pooled message from its field values and publishes it;
    // returns its sequence number (0 when no message could be had).
    template <class... A> std::uint32_t send(A&&... args)
    {
        return sendMessage(M::create(true, std::forward<A>(args)...));
    }

    // The same, to one receiver of the channel only.
    template <class... A> std::uint32_t sendTo(IMsgReceiver* target, A&&... args)
    {
        return sendMessage(M::create(true, std::forward<A>(args)...), target);
    }

    // Publishes a message built by the caller, who gives it up.
    std::uint32_t sendMessage(M* message, IMsgReceiver* target = nullptr, bool* delivered = nullptr)
    {
        if (message == nullptr) {
            if (delivered != nullptr)
                *delivered = false;
            return 0;
        }
        return IMsgSender::send(message, target, delivered);
    }
};

// Receives messages of one class on the thread it was built on.
template <class M> class CTypedMsgReceiver : public IMsgReceiver {
public:
    // The owner's handler.
    virtual void onMessage(const M& message) = 0;

    // What the base of a receiver of this class holds as its typed tag.
    static const void* typedTag() { return &kTypedTag; }

protected:
    CTypedMsgReceiver()
        : IMsgReceiver(channelOf(), typedTag())
    {
    }

private:
    static constexpr char kTypedTag = 0;

    static IMsgChannel* channelOf()
    {
        if constexpr (detail::hasChannel<M>())
            return &M::channel();
        else
            return nullptr;
    }
};

} // namespace MSGI

// Inside the class body: the class name and the nested sender and receiver.
#define ZEL_MESSAGE(Cls)                                                                                               \
    static constexpr const char* kClassName = #Cls;                                                                    \
    using Cls##Sender = ::MSGI::CTypedMsgSender<Cls>;                                                                  \
    using Cls##Receiver = ::MSGI::CTypedMsgReceiver<Cls>;
