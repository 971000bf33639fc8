#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "messaging/cmdi/icmdcontext.h"

#include <string>

namespace UMSI {

// Told of every message of the windows registered in the context.
class IUMSCmdWindowContextCB {
public:
    virtual ~IUMSCmdWindowContextCB() = default;
    virtual void onContextWindow(bool inWindow) = 0;
};

// The windows several commands of one session watch together: some
// register them, others wait for any of them. Made on the session's thread.
class CUMSCmdWindowContext : public CMDI::ICmdContext,
                             public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
public:
    void registerContextWindow(const std::string& windowName, bool doRegister);

    // The one callback; a command clears only its own registration.
    void setCallback(IUMSCmdWindowContextCB* callback) { mCallback = callback; }
    void clearCallback(const IUMSCmdWindowContextCB* callback);

    void onMessage(const CMsgUMSPositionWindowReached& message) override;

private:
    IUMSCmdWindowContextCB* mCallback = nullptr;
};

} // namespace UMSI
