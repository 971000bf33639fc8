#pragma once

#include <cstdint>
#include <list>

namespace MSGI {

class IMsgSender;

// The senders of one channel in order of registration, without duplicates.
class IMsgSenderList {
public:
    // Asserts a sender is given; appended unless present.
    void add(IMsgSender* sender);
    void remove(IMsgSender* sender);
    std::uint32_t getCount() const { return static_cast<std::uint32_t>(mSenders.size()); }

private:
    std::list<IMsgSender*> mSenders;
};

} // namespace MSGI
