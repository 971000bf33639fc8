#include "drive/umsi/ccmdumscheckresult.h"

#include "drive/umsi/cumssessioncontext.h"
#include "messaging/cmdi/ccmdsession.h"

namespace UMSI {

CCmdUMSCheckResult::~CCmdUMSCheckResult() { leaveContext(); }

void CCmdUMSCheckResult::leaveContext()
{
    if (mContext != nullptr)
        mContext->clearCallback(this);
    mContext = nullptr;
}

void CCmdUMSCheckResult::doExecute()
{
    CUMSCmdContext& context = getSessionContext<CUMSCmdContext>(*getSession());
    if (context.getState() == mResult) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    mContext = &context;
    context.setCallback(this);
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdUMSCheckResult::onContextResult(std::int32_t state, std::int32_t)
{
    if (!isRunning())
        return;
    leaveContext();
    if (state == mResult)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdUMSCheckResult::onTimeout()
{
    leaveContext();
    notifyFailed();
}

} // namespace UMSI
