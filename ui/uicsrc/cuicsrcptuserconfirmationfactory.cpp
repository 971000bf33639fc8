#include "ui/uicsrc/cuicsrcptuserconfirmationfactory.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"

namespace UICSrc {

namespace {
    constexpr std::int32_t kService = 2;
    constexpr std::int32_t kProductionTest = 4;

    template <class T> T* made(T*& held)
    {
        if (held == nullptr)
            UIF::assignReference(held, new T());
        return held;
    }
} // namespace

void CUICSrcPTUserConfirmationFactory::CConfirmationModel::setResponse(std::int32_t response)
{
    change(mResponse, response);
}

CUICSrcPTUserConfirmationFactory::CUICSrcPTUserConfirmationFactory(OMThread* thread)
    : IUIReactiveAndMsgHandler(thread)
{
}

CUICSrcPTUserConfirmationFactory::~CUICSrcPTUserConfirmationFactory() { releaseAll(); }

bool CUICSrcPTUserConfirmationFactory::create()
{
    made(mOKModel);
    made(mCancelModel);
    made(mOKAction);
    made(mCancelAction);
    return true;
}

void CUICSrcPTUserConfirmationFactory::onMessage(const SRCI::CMsgSRCTestResponse& message)
{
    if (mOKModel != nullptr)
        mOKModel->setResponse(message.getResponse());
    if (mCancelModel != nullptr)
        mCancelModel->setResponse(message.getResponse());
}

void CUICSrcPTUserConfirmationFactory::resetConfirmations()
{
    if (mCancelModel != nullptr)
        mCancelModel->setResponse(0);
    if (mOKModel != nullptr)
        mOKModel->setResponse(0);
}

bool CUICSrcPTUserConfirmationFactory::inTestRunMode()
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    return runMode == kService || runMode == kProductionTest;
}

void CUICSrcPTUserConfirmationFactory::terminateChildren()
{
    releaseAll();
    IUIReactiveAndMsgHandler::terminateChildren();
}

void CUICSrcPTUserConfirmationFactory::releaseAll()
{
    UIF::dropReference(mOKModel);
    UIF::dropReference(mCancelModel);
    UIF::dropReference(mOKAction);
    UIF::dropReference(mCancelAction);
}

} // namespace UICSrc
