/*
 * Gives each session one context that notes the number of every request it receives, passes the
 * request to the registered callback and answers under that number.
 */
#include "machine/mssi/cmsscmdcontext.h"

#include "machine/mssi/imsscmdcontextcb.h"
#include "messaging/cmdi/ccmdsession.h"

namespace MSSI {

CMSSCmdContext* CMSSCmdContext::of(CMDI::CCmdSession* session)
{
    if (session == nullptr)
        return nullptr;
    CMSSCmdContext* context = session->findContext<CMSSCmdContext>();
    if (context == nullptr) {
        context = new CMSSCmdContext();
        session->addContext(context);
    }
    return context;
}

void CMSSCmdContext::clearCallback(IMSSCmdContextCB* callback)
{
    // A command that clears late must not remove the callback of one that registered after it.
    if (mCallback == callback)
        mCallback = nullptr;
}

std::uint32_t CMSSCmdContext::sendResult(std::int32_t state) { return send(static_cast<std::int32_t>(mLastId), state); }

void CMSSCmdContext::onMessage(const MSSI::CMsgMSSSet& message)
{
    // Set before the callback runs, so a sendResult from inside onSet answers this request and not
    // the previous one.
    mLastId = message.getSequenceNumber();
    if (mCallback != nullptr)
        mCallback->onSet(message.mState, message.mValue, mLastId);
}

} // namespace MSSI
