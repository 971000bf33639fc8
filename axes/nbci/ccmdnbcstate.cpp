#include "axes/nbci/ccmdnbcstate.h"

namespace NBCI {

CCmdNBCState::CCmdNBCState() = default;

CCmdNBCState::~CCmdNBCState() = default;

void CCmdNBCState::doExecute()
{
    const auto state = CMsgNBCStateChanged::getLastState();
    const bool clutched = state.get() == nullptr || state->mNeedleBarClutchStateClutched;
    if (clutched == mClutched) {
        notifySuccessful();
        return;
    }
    if (mTimeoutMs == 0) {
        notifyFailed();
        return;
    }
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
    if (mReceiver == nullptr)
        mReceiver = std::make_unique<CStateReceiver>(*this);
    else
        mReceiver->attachToChannel();
}

void CCmdNBCState::CStateReceiver::onMessage(const CMsgNBCStateChanged& message)
{
    if (!mCommand.isRunning() || message.mNeedleBarClutchStateClutched != mCommand.mClutched)
        return;
    mCommand.stopWaiting();
    mCommand.notifySuccessful();
}

void CCmdNBCState::onTimeout()
{
    if (!isRunning())
        return;
    stopWaiting();
    notifyFailed();
}

void CCmdNBCState::onCancel() { stopWaiting(); }

void CCmdNBCState::stopWaiting()
{
    if (mReceiver != nullptr)
        mReceiver->detachFromChannel();
}

} // namespace NBCI
