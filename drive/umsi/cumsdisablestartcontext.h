#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "messaging/cmdi/icmdcontext.h"

#include <cstdint>

namespace UMSI {

// The session's identity for prohibiting the motor start. A prohibition
// still in force goes with the session: once the session is gone nobody can
// send the release as this requester, so a kept prohibition would lock the
// motor until the next power-up, and the requester list would keep the
// address of a dead sender that a later one could come to share.
class CUMSDisableStartContext : public CMDI::ICmdContext {
public:
    ~CUMSDisableStartContext() override;

    // The sequence number of the request.
    std::uint32_t setDisabled(bool disable);
    bool isDisabled() const { return mDisabled; }

private:
    CMsgUMSDisableStart::Sender mSender;
    bool mDisabled = false;
};

} // namespace UMSI
