#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "swc/swci/csewcombinationstitches.h"

namespace SWCI {

// The stitches around the needle, published while sewing. Every send also
// becomes the process's last snapshot.
class CMsgSWCStitchSnapShot : public MSGI::CTypedMessage<CMsgSWCStitchSnapShot> {
public:
    static constexpr const char* kClassName = "CMsgSWCStitchSnapShot";

    class CMsgSWCStitchSnapShotSender : public MSGI::CTypedMsgSender<CMsgSWCStitchSnapShot> {
    public:
        // Stores the list and the flag as the last snapshot, then publishes.
        std::uint32_t send(const RcSewCombinationStitchesPtr& stitches, bool flag);
    };
    using CMsgSWCStitchSnapShotReceiver = MSGI::CTypedMsgReceiver<CMsgSWCStitchSnapShot>;
    using Sender = CMsgSWCStitchSnapShotSender;

    CMsgSWCStitchSnapShot() = default;
    CMsgSWCStitchSnapShot(const RcSewCombinationStitchesPtr& stitches, bool flag)
        : mStitches(stitches)
        , mFlag(flag)
    {
    }

    RcSewCombinationStitchesPtr getStitches() const { return mStitches; }
    bool getFlag() const { return mFlag; }

private:
    RcSewCombinationStitchesPtr mStitches;
    bool mFlag = false;
};

// The list of the last snapshot sent (null before the first), and its flag.
// Any thread.
RcSewCombinationStitchesPtr getLastStitchSnapShot(bool* flag = nullptr);
// Forgets the last snapshot. The process never calls it; tests do.
void resetLastStitchSnapShot();

} // namespace SWCI
