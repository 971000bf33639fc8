#pragma once

#include "frame/mmu/ctypedevent.h"
#include "ui/uici/cmsguicmessageboxshow.h"

namespace UICUtil {

// A show request the message-bus message box takes up once the box being
// closed has unwound; it holds one reference on the message.
class evUICUtilMessageBoxShow : public MMU::CTypedEvent<evUICUtilMessageBoxShow, 13030, 0> {
public:
    ZEL_EVENT(evUICUtilMessageBoxShow)
    explicit evUICUtilMessageBoxShow(const UICI::CMsgUICMessageBoxShow* message)
        : mMessage(message)
    {
        if (mMessage != nullptr)
            mMessage->addRef();
    }
    ~evUICUtilMessageBoxShow() override
    {
        if (mMessage != nullptr)
            mMessage->release();
    }
    evUICUtilMessageBoxShow(const evUICUtilMessageBoxShow&) = delete;
    evUICUtilMessageBoxShow& operator=(const evUICUtilMessageBoxShow&) = delete;
    const UICI::CMsgUICMessageBoxShow* getMessage() const { return mMessage; }

private:
    const UICI::CMsgUICMessageBoxShow* mMessage;
};

} // namespace UICUtil
