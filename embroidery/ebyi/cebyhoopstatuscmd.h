#pragma once

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "messaging/cmdi/ctypedcmd.h"

namespace EBYI {

// A command that asks the module for a hoop action and waits for the next
// hoop status. Its receiver listens only while it runs: the preparation of
// the script detaches it, so that no status from before the command runs
// counts as its answer.
template <class Derived>
class CEBYHoopStatusCmd : public CMDI::CTypedCmd<Derived>, public CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
public:
    void prepare() override { detachFromChannel(); }
    void onTimeout() override
    {
        detachFromChannel();
        this->notifyFailed();
    }

protected:
    // Listens from now on (once, however often the command runs).
    void listen()
    {
        detachFromChannel();
        attachToChannel();
    }
};

} // namespace EBYI
