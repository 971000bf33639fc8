/*
 * Keeps one reference-counted model per production test number: the first status message creates
 * it, later ones update it. Listeners hear only of a real change in either the enabled flag or the
 * status.
 */
#include "ui/uicsrc/cuicsrcmodelptstatusfactory.h"

namespace UICSrc {

void CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus::update(bool isEnabled, std::int32_t status)
{
    if (mIsEnabled == isEnabled && mStatus == status)
        return;
    mIsEnabled = isEnabled;
    mStatus = status;
    notifyListeners();
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatusFactory(OMThread* thread)
    : IUIReactiveAndMsgHandler(thread)
{
}

CUICSrcModelPTStatusFactory::~CUICSrcModelPTStatusFactory() { releaseAll(); }

void CUICSrcModelPTStatusFactory::onMessage(const SRCI::CMsgSRCProductionTestStatus& message)
{
    auto found = mStatus.find(message.mTest);
    if (found != mStatus.end()) {
        found->second->update(message.mIsEnabled, message.mStatus);
        return;
    }
    // Nobody listens to a new model yet.
    auto* model = new CUICSrcModelPTStatus(message.mIsEnabled, message.mStatus, message.mTest);
    // The map's own reference, which releaseAll() gives back.
    model->addRef();
    mStatus.emplace(message.mTest, model);
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* CUICSrcModelPTStatusFactory::findStatus(std::int32_t test) const
{
    auto found = mStatus.find(test);
    return found != mStatus.end() ? found->second : nullptr;
}

void CUICSrcModelPTStatusFactory::doDeinitialize(UICI::CUIConfirmationTokenPtr) { releaseAll(); }

void CUICSrcModelPTStatusFactory::releaseAll()
{
    for (auto& [test, model] : mStatus)
        model->release();
    // Emptied so that the destructor, which runs this again after de-initialisation, does not
    // release the same models twice.
    mStatus.clear();
}

} // namespace UICSrc
