#pragma once

#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>
#include <string>

namespace UMSI {

// Told the outcome of the context's move request.
class IUMSCmdContextCB {
public:
    virtual ~IUMSCmdContextCB() = default;
    virtual void onContextResult(std::int32_t state, std::int32_t reason) = 0;
};

// The move request several commands of one session share: one starts the
// move, later ones look at or wait for its result. Made on the session's
// thread, where its results arrive.
class CUMSCmdContext : public CMDI::ICmdContext, public CMsgUMSMoveToWindow::Sender, public CMsgUMSResult::Receiver {
public:
    void sendMoveToWindow(const std::string& windowName, bool softStop, std::int32_t direction, std::uint32_t rotations,
        std::uint32_t speed);

    // The one callback; a command clears only its own registration.
    void setCallback(IUMSCmdContextCB* callback) { mCallback = callback; }
    void clearCallback(const IUMSCmdContextCB* callback);

    std::int32_t getRequestId() const { return mRequestId; }
    std::uint32_t getLeft() const { return mLeft; }
    std::int32_t getReason() const { return mReason; }
    std::int32_t getState() const { return mState; }

    void onMessage(const CMsgUMSResult& message) override;

private:
    std::int32_t mRequestId = 0;
    std::uint32_t mLeft = 0;
    std::int32_t mReason = 0;
    std::int32_t mState = 0;
    IUMSCmdContextCB* mCallback = nullptr;
};

} // namespace UMSI
