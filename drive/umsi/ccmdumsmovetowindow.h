/*
 * Declares a command that sends five of its attributes as a move request and stays open for the
 * answer. It is itself the receiver on the result channel: detached when built, attached on
 * execution, and detached again by the final result, a timeout or a cancellation.
 */
#pragma once

#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsresult.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace UMSI {

// Moves the shaft and waits for the end of the move: TimeoutMs 0 waits
// 10 ms, positive that long, negative without limit.
class CCmdUMSMoveToWindow : public CMDI::CTypedCmd<CCmdUMSMoveToWindow>, public CMsgUMSResult::Receiver {
public:
    ZEL_COMMAND(CCmdUMSMoveToWindow)
    static constexpr std::int32_t kShortestTimeoutMs = 10;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSMoveToWindow::mWindowName),
            CMDI::attribute("SoftStop", &CCmdUMSMoveToWindow::mSoftStop),
            CMDI::attribute("Direction", &CCmdUMSMoveToWindow::mDirection),
            CMDI::attribute("Rotations", &CCmdUMSMoveToWindow::mRotations),
            CMDI::attribute("Speed", &CCmdUMSMoveToWindow::mSpeed),
            CMDI::attribute("TimeoutMs", &CCmdUMSMoveToWindow::mTimeoutMs));
    }

    CCmdUMSMoveToWindow();

    void doExecute() override;
    void onTimeout() override;
    // Stops listening for the answer; a move already requested is not called back.
    void onCancel() override { detachFromChannel(); }
    void onMessage(const CMsgUMSResult& message) override;

    std::string mWindowName;
    bool mSoftStop = false;
    std::int32_t mDirection = 0;
    std::uint32_t mRotations = 0;
    std::uint32_t mSpeed = 0;
    // Execution overwrites 0 with kShortestTimeoutMs.
    std::int32_t mTimeoutMs = 0;

private:
    CMsgUMSMoveToWindow::Sender mSender;
    // Number the send returned; a result with another Id is ignored.
    std::int32_t mRequestId = 0;
};

} // namespace UMSI
