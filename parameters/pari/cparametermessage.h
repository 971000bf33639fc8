#pragma once

// What the change request and the change notification share: one counted
// parameter, its serialised form "Parameter", the per-id receiver lists of
// the class, receivers that subscribe by id, and the send trace.

#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/imsgreceiverlist.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <array>
#include <cstdint>
#include <string>

namespace PARI {

// The per-id tables (receiver lists, latest values, observer heads) have a
// slot for every id from 0 to 1092.
inline constexpr std::int32_t kParameterSlots = kHighestParameterId + 1;

inline bool hasParameterSlot(std::int32_t id) { return id >= 0 && id < kParameterSlots; }

// An id without a slot, refused with an Error line in "PARI"; false then.
bool checkParameterSlot(std::int32_t id, const char* where);

// The send trace of a parameter message: "<seq> >>> <sender>: <NAME>=<value>",
// with " Default=", " Min=" and " Max=" for notifications. A secret value
// reads "***".
void traceParameterMessage(
    MSGI::IMessage& message, CParameter* parameter, TCSI::CTraceArea& area, std::int32_t kind, bool withLimits);

template <class Derived> class CParameterMessage : public MSGI::CTypedMessage<Derived> {
public:
    using TReceiverLists = std::array<MSGI::IMsgReceiverList, kParameterSlots>;

    CParameterMessage() = default;
    // Holds a reference of its own.
    explicit CParameterMessage(CParameter* parameter)
        : mParameter(parameter)
    {
    }

    // Null only while a message is being read.
    CParameterPtr getParameter() const { return mParameter; }

    // A parameter read replaces the one held.
    void readFrom(SERI::IInputStreamer& streamer) override
    {
        mParameter.reset();
        mReading = true;
        MSGI::CTypedMessage<Derived>::readFrom(streamer);
        mReading = false;
    }

    void describe(SERI::ISerContext& sink) override
    {
        // A message without a parameter has nothing to write.
        if (!mReading && mParameter.isNull())
            return;
        CParameter* slot = mParameter.get();
        CParameter::CStreamer streamer(&slot);
        SERI::CComplexAttribute attribute("Parameter", &streamer);
        sink.addComplexAttribute(attribute);
        if (mReading && slot != nullptr) {
            // The streamer handed over the first reference.
            mParameter.reset(slot);
            slot->release();
        }
    }

    // A receiver of the whole class sits in the channel's list and in every
    // id's list, which alone deliver.
    void listenToClass(MSGI::IMsgReceiver& receiver, bool on) override
    {
        MSGI::CTypedMessage<Derived>::listenToClass(receiver, on);
        for (MSGI::IMsgReceiverList& list : receiverLists()) {
            BTI::CScopedLock guard(Derived::channel().getLock());
            if (on)
                list.add(&receiver);
            else
                list.remove(&receiver);
        }
    }

    // The receivers of every id, guarded by the class channel's lock. They
    // outlive every receiver, so they are never destroyed.
    static TReceiverLists& receiverLists()
    {
        static TReceiverLists* const lists = new TReceiverLists();
        return *lists;
    }

protected:
    // Hands the message to the receivers of its parameter's id (the channel's
    // lock is held), or only to the target among them.
    bool deliverToId(MSGI::IMsgReceiver* target)
    {
        const std::int32_t id = mParameter->getId();
        if (!checkParameterSlot(id, Derived::kClassName))
            return false;
        return receiverLists()[static_cast<std::size_t>(id)].deliver(*this, target);
    }

    CParameterPtr mParameter;

private:
    bool mReading = false;
};

// A receiver of a parameter message class: it gets only the messages of the
// ids it listens to. Registering with the channel alone delivers nothing.
template <class M> class CParameterMsgReceiver : public MSGI::CTypedMsgReceiver<M> {
public:
    // Leaves every id's list.
    ~CParameterMsgReceiver() override { listenToAllParameters(false); }

    // On: into the id's list (once); off: out of it. False for an id
    // without a slot, which is refused.
    bool listenToParameter(std::int32_t id, bool on)
    {
        if (!checkParameterSlot(id, M::kClassName))
            return false;
        BTI::CScopedLock guard(M::channel().getLock());
        update(M::receiverLists()[static_cast<std::size_t>(id)], on);
        return true;
    }

    // The same for every id, taking the channel's lock once per id.
    void listenToAllParameters(bool on)
    {
        typename M::TReceiverLists& lists = M::receiverLists();
        for (MSGI::IMsgReceiverList& list : lists) {
            BTI::CScopedLock guard(M::channel().getLock());
            update(list, on);
        }
    }

    // The number of receivers listening to the id (0 without a slot).
    static std::uint32_t getReceiverCount(std::int32_t id)
    {
        if (!hasParameterSlot(id))
            return 0;
        BTI::CScopedLock guard(M::channel().getLock());
        return M::receiverLists()[static_cast<std::size_t>(id)].getCount();
    }

private:
    void update(MSGI::IMsgReceiverList& list, bool on)
    {
        if (on)
            list.add(this);
        else
            list.remove(this);
    }
};

} // namespace PARI
