#include "machine/vfm/ccmdvfmcheckfunction.h"

#include "machine/vfm/ckeycodehandler.h"

namespace VFM {

CCmdVFMCheckFunction::CCmdVFMCheckFunction() = default;

CCmdVFMCheckFunction::~CCmdVFMCheckFunction() { unregister(); }

void CCmdVFMCheckFunction::doExecute()
{
    const auto code = static_cast<std::uint16_t>(mFunctionId);
    if (mTimeoutMs == 0) {
        if (CKeyCodeHandler::isFunctionActive(code))
            notifySuccessful();
        else
            notifyFailed();
        return;
    }
    if (mHandler == nullptr) {
        mHandler = std::make_unique<CKeyCodeHandler>();
        mHandler->startBehavior();
    }
    mHandler->registerVirtualFunctionCB(code, this);
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
}

void CCmdVFMCheckFunction::onVirtualFunction()
{
    if (!isRunning())
        return;
    unregister();
    notifySuccessful();
}

void CCmdVFMCheckFunction::onTimeout()
{
    unregister();
    notifyFailed();
}

void CCmdVFMCheckFunction::onCancel() { unregister(); }

void CCmdVFMCheckFunction::unregister()
{
    if (mHandler != nullptr && getIndex() != 0)
        mHandler->unregisterVirtualFunctionCB(this);
}

} // namespace VFM
