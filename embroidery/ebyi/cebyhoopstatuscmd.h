#pragma once

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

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

// Sends its request and waits the given time for the hoop status:
// MovingStatus 1 succeeds, any other fails.
template <class Derived, class Request, std::int32_t TimeoutMs>
class CEBYHoopRequestCmd : public CEBYHoopStatusCmd<Derived>, public Request::Sender {
public:
    static constexpr std::int32_t kTimeoutMs = TimeoutMs;

    void doExecute() override
    {
        this->listen();
        Request::Sender::send();
        this->startTimeout(mTimeoutMs);
    }
    void onMessage(const CMsgEBYHoopStatus& status) override
    {
        if (!this->isRunning())
            return;
        this->detachFromChannel();
        if (status.getMovingStatus() == 1)
            this->notifySuccessful();
        else
            this->notifyFailed();
    }

private:
    // Set by the creator, not read from the script.
    std::int32_t mTimeoutMs = TimeoutMs;
};

} // namespace EBYI
