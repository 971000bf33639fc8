#pragma once

#include "drive/umsi/cmsgumsimmediatelybeforestart.h"

#include <functional>
#include <utility>

namespace UMSI {

// A command's party in the before-start handshake: it holds a start up from
// the message until the command answers.
class CUMSBeforeStartParty : public CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver {
public:
    explicit CUMSBeforeStartParty(std::function<void()> onBeforeStart)
        : mOnBeforeStart(std::move(onBeforeStart))
    {
    }

    void onMessage(const CMsgUMSImmediatelyBeforeStart&) override
    {
        mPending = true;
        mOnBeforeStart();
    }

    // A start waits for this party's answer.
    bool isPending() const { return mPending; }
    // Answers the start that waits, if one does, and leaves the handshake.
    void leave(bool ready)
    {
        if (mPending) {
            if (ready)
                confirmReadyForStart();
            else
                denyReadyForStart();
        }
        mPending = false;
        unregisterImmediatelyBeforeStart();
    }

private:
    std::function<void()> mOnBeforeStart;
    bool mPending = false;
};

} // namespace UMSI
