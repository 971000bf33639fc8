#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class OMEvent;
class OMThread;

namespace MSGI {

class IMessage;
class IMsgReceiver;
class evMSGITimerTick;

// The thread record of a receiving object: the framework thread on which the
// object was built, that thread's OS priority (which orders the receivers of
// a channel) and the object's event sink on that thread. Virtual base of
// every receiver.
class IMsgReceiverThread {
public:
    // The reactive that carries queued messages (and timer ticks) to the
    // receiving object's thread (in the .cpp).
    class CAutomaton;

    static constexpr std::int32_t kPriorityUnknown = 255;

    // Receivers made on the calling thread while a scope is open there bind
    // to no thread, and take no message: objects that are only read to be
    // checked, before the framework's threads exist (the start's check of
    // the data folder).
    class CUnboundScope {
    public:
        CUnboundScope();
        ~CUnboundScope();
        CUnboundScope(const CUnboundScope&) = delete;
        CUnboundScope& operator=(const CUnboundScope&) = delete;

    private:
        bool mOuter;
    };

    // Binds to the framework thread of the calling OS thread; asserts when
    // none is registered or when it is the framework's main thread (unless
    // an unbound scope is open).
    IMsgReceiverThread();
    virtual ~IMsgReceiverThread();

    IMsgReceiverThread(const IMsgReceiverThread&) = delete;
    IMsgReceiverThread& operator=(const IMsgReceiverThread&) = delete;

    // Run-time class name of the receiving object, namespace-qualified.
    const std::string& getName() const;

    // Moves the sink to another thread (none and the main thread assert);
    // the recorded priority and the channels' order stay.
    void setThread(OMThread* thread);
    OMThread* getThread() const { return mThread; }
    std::int32_t getPriority() const { return mPriority; }

    // Off: what arrives while one of the object's handlers runs a nested
    // loop waits until that handler has returned. On, for an object whose
    // handler opens a modal dialog that waits for the user and whose
    // messages must still be followed meanwhile (and given back to their
    // pools): the loop hands them to it. Set on the object's thread.
    void setHandlesInNestedLoops(bool on);

    // The order of every receiver list: the lower OS priority first.
    static bool lessByPriority(const IMsgReceiverThread* a, const IMsgReceiverThread* b);

    // Queues the message for the receiver on this object's thread.
    bool deliver(IMessage& message, IMsgReceiver& receiver);
    // Queues a timer's own tick event (not queued already) the same way.
    bool deliver(evMSGITimerTick& tick);
    // Takes a queued tick event out of the queue again.
    void withdraw(evMSGITimerTick& tick);

private:
    mutable std::once_flag mNameOnce;
    mutable std::string mName;
    OMThread* mThread = nullptr;
    std::int32_t mPriority = kPriorityUnknown;
    std::unique_ptr<CAutomaton> mSink;
};

} // namespace MSGI
