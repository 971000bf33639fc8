#pragma once

#include <compare>
#include <cstdint>

class OMReactive;

using OMEventId = std::int16_t;
inline constexpr OMEventId OMNullEventId = -1;
inline constexpr OMEventId OMTimeoutEventId = -2;
inline constexpr OMEventId OMStartBehaviorEventId = -3; // framework-internal
inline constexpr OMEventId OMEndThreadEventId = -4; // framework-internal

// An event. Posted events belong to the framework: it deletes them after
// dispatch (or on refusal) unless they are reusable (setDeleteAfterConsume
// false: pre-allocated events that are posted again and again).
class OMEvent {
public:
    explicit OMEvent(OMEventId id = 0, OMReactive* destination = nullptr)
        : mId(id)
        , mDestination(destination)
    {
    }
    virtual ~OMEvent();
    OMEvent(const OMEvent&) = default;
    OMEvent& operator=(const OMEvent&) = default;

    OMEventId getId() const { return mId; }
    void setId(OMEventId id) { mId = id; }
    virtual bool isTypeOf(OMEventId id) const { return id == mId; }

    OMReactive* getDestination() const { return mDestination; }
    void setDestination(OMReactive* destination) { mDestination = destination; }

    void setDeleteAfterConsume(bool on) { mDeleteAfterConsume = on; }
    bool getDeleteAfterConsume() const { return mDeleteAfterConsume; }

    // A full fixed queue takes the event beyond its limit, as it takes
    // timeouts: for the few steps a whole system waits on.
    void setTakenWhenFull(bool on) { mTakenWhenFull = on; }
    bool isTakenWhenFull() const { return mTakenWhenFull; }

    // Queued by the framework's tick (a timeout, a message timer's tick),
    // not posted by other work; set by the queue it waits in.
    void setQueuedByTick(bool on) { mQueuedByTick = on; }
    bool isQueuedByTick() const { return mQueuedByTick; }

private:
    OMEventId mId;
    bool mDeleteAfterConsume = true;
    bool mTakenWhenFull = false;
    bool mQueuedByTick = false;
    OMReactive* mDestination;
};

// The identity of a scheduled timeout: a sequence number, never reused.
struct OMTimeoutHandle {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const OMTimeoutHandle&) const = default;
};

// The expiry of a timeout (id -2). Made by the framework from its own pool.
class OMTimeout final : public OMEvent {
public:
    OMTimeoutHandle getHandle() const { return mHandle; }

    static void* operator new(std::size_t size);
    static void operator delete(void* p);

private:
    friend class OMTimerManager;
    OMTimeout(OMReactive* destination, OMTimeoutHandle handle)
        : OMEvent(OMTimeoutEventId, destination)
        , mHandle(handle)
    {
    }
    OMTimeoutHandle mHandle;
};

// True when ev is the expiry of the timeout h (a null handle never matches).
bool isTimeoutFor(const OMEvent& ev, OMTimeoutHandle h);
