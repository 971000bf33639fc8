#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// A command that waits until the last value of a message class is the
// expected one: at once when it is; else TimeoutMs 0 fails at once, positive
// limits the wait, negative waits without limit. Derived supplies
// mTimeoutMs, isExpected() and matches(const M&). With ListensOnce the
// receiver leaves at the first message: a wrong value then waits for the
// time-out, whatever follows.
template <class Derived, class M, bool ListensOnce = false>
class CUMSCheckCmd : public CMDI::CTypedCmd<Derived>, public M::Receiver {
public:
    CUMSCheckCmd() { this->detachFromChannel(); }

    void doExecute() override
    {
        if (self().isExpected()) {
            this->notifySuccessful();
            return;
        }
        if (self().mTimeoutMs == 0) {
            this->notifyFailed();
            return;
        }
        this->attachToChannel();
        if (self().mTimeoutMs > 0)
            this->startTimeout(self().mTimeoutMs);
    }
    void onMessage(const M& message) override
    {
        const bool running = this->isRunning();
        const bool matched = self().matches(message);
        if (ListensOnce || (running && matched))
            this->detachFromChannel();
        if (running && matched)
            this->notifySuccessful();
    }
    void onTimeout() override
    {
        this->detachFromChannel();
        this->notifyFailed();
    }
    void onCancel() override { this->detachFromChannel(); }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

} // namespace UMSI
