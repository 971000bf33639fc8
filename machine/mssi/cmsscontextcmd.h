#pragma once

#include "machine/mssi/cmsscmdcontext.h"
#include "machine/mssi/imsscmdcontextcb.h"
#include "messaging/cmdi/ctypedcmd.h"

namespace MSSI {

// A command told of the speed requests through its session's context while
// it waits; it stops listening when it ends in any way.
template <class Derived> class CMSSContextCmd : public CMDI::CTypedCmd<Derived>, public IMSSCmdContextCB {
public:
    ~CMSSContextCmd() override { stopListening(); }

    void onTimeout() override
    {
        stopListening();
        static_cast<Derived&>(*this).onExpired();
    }
    void onCancel() override { stopListening(); }

protected:
    // False without a session.
    bool listen()
    {
        mContext = CMSSCmdContext::of(this->getSession());
        if (mContext == nullptr)
            return false;
        mContext->setCallback(this);
        return true;
    }
    void stopListening()
    {
        if (mContext != nullptr)
            mContext->clearCallback(this);
        mContext = nullptr;
    }
    void succeed()
    {
        stopListening();
        this->notifySuccessful();
    }
    void fail()
    {
        stopListening();
        this->notifyFailed();
    }

private:
    CMSSCmdContext* mContext = nullptr;
};

} // namespace MSSI
