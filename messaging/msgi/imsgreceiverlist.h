#pragma once

#include <cstdint>
#include <vector>

namespace MSGI {

class IMessage;
class IMsgReceiver;

// The receivers of one channel, sorted by ascending OS priority of their
// threads; equal priorities keep the order in which they were added. The
// channel's lock guards it.
class IMsgReceiverList {
public:
    // Asserts a receiver is given; appended unless present, then re-sorted.
    void add(IMsgReceiver* receiver);
    // First match; the order of the rest is kept.
    void remove(IMsgReceiver* receiver);
    bool contains(const IMsgReceiver* receiver) const;
    // Hands the message to every receiver (or only the target) in list order;
    // whether any took it.
    bool deliver(IMessage& message, IMsgReceiver* target);
    std::uint32_t getCount() const { return static_cast<std::uint32_t>(mReceivers.size()); }
    IMsgReceiver* at(std::uint32_t index) const { return mReceivers[index]; }

private:
    std::vector<IMsgReceiver*> mReceivers;
    // Counts the changes, so that a delivery notices those its handlers made.
    std::uint32_t mChanges = 0;
};

} // namespace MSGI
