#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace EMMCmdNG {

// The send-and-wait of the module commands: the receiver rests detached, so
// that no answer from before counts; a request attaches it, sends its bytes
// and arms the command timeout; only the answer that carries the request's
// sequence number, while the command runs, reaches Derived::evaluate. Every
// end detaches. Base is the command class the command derives from.
template <class Derived, class Base = CMDI::CTypedCmd<Derived>>
class CModuleRequestCmd : public Base,
                          public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                          public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
public:
    void onMessage(const EBYI::CMsgEBYReceiveData& answer) override
    {
        if (!this->isRunning() || answer.getSenderId() != mRequestId)
            return;
        static_cast<Derived&>(*this).evaluate(answer.getDataReceived());
    }
    void onTimeout() override { static_cast<Derived&>(*this).onNoAnswer(); }
    void onCancel() override { this->detachFromChannel(); }

protected:
    CModuleRequestCmd() { this->detachFromChannel(); }

    // The timeout service takes only positive times: below 1 the command
    // fails before anything is sent (false).
    bool request(const std::string& bytes, std::int32_t responseSize, std::int32_t timeoutMs)
    {
        if (timeoutMs < 1) {
            this->notifyFailed();
            return false;
        }
        this->attachToChannel();
        sendFurther(bytes, responseSize);
        this->startTimeout(timeoutMs);
        return true;
    }
    // The next request of the same wait: attached, the timeout running.
    void sendFurther(const std::string& bytes, std::int32_t responseSize)
    {
        mRequestId = static_cast<std::int32_t>(EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(bytes, responseSize));
    }
    void finish(bool successful)
    {
        this->detachFromChannel();
        if (successful)
            this->notifySuccessful();
        else
            this->notifyFailed();
    }
    // Default of a missing answer.
    void onNoAnswer() { finish(false); }

    std::int32_t mRequestId = -1;
};

} // namespace EMMCmdNG
