#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "usp/usp/ioperand.h"

namespace USP {

class IElementTreePacker;

// A whole combination tree, carried in an element tree packer of version 3
// (stored as "ElementTreePacker"). The packer comes from the global class
// factory; without a creator there the message keeps the combination
// alone. A message without a combination reaches no receiver. The channel
// keeps none: a kept message would hold the whole tree, and its packer and
// elements come from pools that end before the channel does.
class CMsgUSPCombination : public MSGI::CTypedMessage<CMsgUSPCombination> {
public:
    ZEL_MESSAGE(CMsgUSPCombination)
    static constexpr std::uint16_t kPoolSize = 8;

    // Empty, with a new packer: the message factory's form, to be read.
    CMsgUSPCombination();
    // The combination goes into the packer and back.
    explicit CMsgUSPCombination(RcElementPtr combination);
    // Deletes the packer, releases the combination.
    ~CMsgUSPCombination() override;

    void describe(SERI::ISerContext& sink) override;
    // The attributes, then the packer's combination.
    void readFrom(SERI::IInputStreamer& streamer) override;
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    const RcElementPtr& getCombination() const { return mCombination; }
    // Null without a creator of packers.
    IElementTreePacker* getPacker() const { return mPacker; }

private:
    RcElementPtr mCombination;
    IElementTreePacker* mPacker = nullptr;
};

} // namespace USP
