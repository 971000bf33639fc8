#pragma once

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "messaging/msgi/imsgreceiverlist.h"
#include "messaging/msgi/imsgsenderlist.h"
#include "trace/tcsi/ctracearea.h"

#include <cstdint>

namespace MSGI {

class IMessage;
class IMsgReceiver;
class IMsgSender;

// One per message class, named after it. Publishes the one shared message
// to its receivers in the order of their threads' priorities, and keeps the
// latest message of classes that ask for it. Every operation on the lists
// takes the channel's recursive lock; it is also held while direct-call
// handlers run, so such a handler may publish on the same channel.
class IMsgChannel {
public:
    // The name must be given. Creates the channel's trace area (level 3).
    explicit IMsgChannel(const char* name);
    virtual ~IMsgChannel();

    IMsgChannel(const IMsgChannel&) = delete;
    IMsgChannel& operator=(const IMsgChannel&) = delete;

    // Whether at least one receiver took the message. Before messaging has
    // started a first publication is held (with its target) and the result
    // says whether the channel had receivers at that moment.
    bool publish(IMessage* message, IMsgReceiver* target = nullptr);

    void addReceiver(IMsgReceiver* receiver);
    void removeReceiver(IMsgReceiver* receiver);
    void addSender(IMsgSender* sender);
    void removeSender(IMsgSender* sender);
    std::uint32_t getReceiverCount();
    std::uint32_t getSenderCount();

    const char* getName() const { return mName; }
    TCSI::CTraceArea& getTraceArea() { return mTraceArea; }
    // The kept message (a reference stays with the channel), or none.
    IMessage* getKeptMessage();
    // Lets go of the kept message.
    void clearKeptMessage();
    BTI::CMutex& getLock() { return mLock; }

    // Replays every held message in order, then switches messaging on. A
    // second call finds nothing to replay.
    static void startMessaging();
    static bool isMessagingStarted();
    // Holds a first publication before start, or publishes it when holding
    // has just ended.
    static void addPending(IMessage* message, IMsgReceiver* target);
    static void flushPending();
    // A held message aimed at this receiver must not reach another one, nor
    // a later receiver at the same address.
    static void forgetPendingTarget(IMsgReceiver* receiver);
    // The system ends before messaging started, so nothing held will be
    // replayed: the held messages are released, and until messaging starts
    // every first publication goes back at once instead of being held (the
    // receivers leaving in the shutdown would otherwise fill their pools
    // with messages nobody gets). No effect once messaging has started.
    static void discardPending();
    // Back to the state at load: holding, not started, nothing held (the
    // held messages are released), nothing discarded. The process calls it
    // at its end, for what was published and never replayed; tests do, so
    // that each starts from nothing.
    static void resetMessaging();

private:
    bool dispatch(IMessage* message, IMsgReceiver* target);
    void keep(IMessage* message);

    IMessage* mKeptMessage = nullptr;
    BTI::CMutex mLock;
    const char* mName;
    IMsgReceiverList mReceivers;
    IMsgSenderList mSenders;
    TCSI::CTraceArea mTraceArea;
};

// Process-wide switch and trace area of the message layer.
inline void startMessaging() { IMsgChannel::startMessaging(); }
TCSI::CTraceArea& traceArea();

} // namespace MSGI
