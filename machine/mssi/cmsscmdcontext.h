#pragma once

#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>

namespace CMDI {
class CCmdSession;
}

namespace MSSI {

class IMSSCmdContextCB;

// A session's view of the speed requests: the last one it received, one
// command told of each, and answers to the last one.
class CMSSCmdContext : public MSSI::CMsgMSSResult::CMsgMSSResultSender,
                       public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
                       public CMDI::ICmdContext {
public:
    // The session's context, made at the first call (on the session's
    // thread); none without a session.
    static CMSSCmdContext* of(CMDI::CCmdSession* session);

    // Replaces the callback registered before.
    void setCallback(IMSSCmdContextCB* callback) { mCallback = callback; }
    // Forgets the callback when it is this one.
    void clearCallback(IMSSCmdContextCB* callback);
    // The Id of the answer is the last request's sequence number.
    std::uint32_t sendResult(std::int32_t state);
    std::uint32_t getLastId() const { return mLastId; }

    void onMessage(const MSSI::CMsgMSSSet& message) override;

private:
    std::uint32_t mLastId = 0;
    IMSSCmdContextCB* mCallback = nullptr;
};

} // namespace MSSI
