/*
 * Keeps the start-up status and the welcome text and offers both through models it holds a
 * reference to until it is destroyed. The setters store first and notify afterwards, so a listener
 * that reads back sees the new state.
 */
#include "ui/uicutil/iuiwinwelcome.h"

#include "ui/uicutil/cuisystemmodeactions.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"

#include <cstring>
#include <string_view>

namespace UICUtil {

float IUIWinWelcome::CModelAppStatus::getValue()
{
    return mWindow != nullptr ? static_cast<float>(mWindow->getAppStatus()) : 0.0F;
}

IUIWinWelcome::IUIWinWelcome()
{
    UIF::assignReference(mStatusModel, new CModelAppStatus(this));
    UIF::assignReference(mTextModel, new UIF::CUIFSimpleTextPresentationModel(mText, false));
}

IUIWinWelcome::~IUIWinWelcome()
{
    UIF::dropReference(mEnterInitialMode);
    UIF::dropReference(mStatusModel);
    UIF::dropReference(mTextModel);
}

void IUIWinWelcome::setAppStatus(std::int32_t status)
{
    if (status == mStatus)
        return;
    // From debug (4) a request for 0 or 1 is dropped without a notification, while 2 is taken.
    if (mStatus == kStatusDebug && (status == 0 || status == 1))
        return;
    mStatus = status;
    mStatusModel->notifyListeners();
}

void IUIWinWelcome::setWelcomeText(const char* text)
{
    if (text != nullptr) {
        // The copy stops at 99 characters and writes no terminator, so the 100th byte is left for
        // it.
        const std::size_t length = std::string_view(text).copy(mText, kMaxText);
        mText[length] = '\0';
        if (std::strcmp(text, "DEBUG") == 0) {
            mStatus = kStatusDebug;
            mStatusModel->notifyListeners();
        }
    }
    // A null text keeps the old one but still notifies.
    mTextModel->notifyListeners();
}

UICI::IUIAction* IUIWinWelcome::getEnterInitialModeAction()
{
    if (mEnterInitialMode == nullptr)
        UIF::assignReference(mEnterInitialMode, new CUIActionEnterInitialMode());
    return mEnterInitialMode;
}

} // namespace UICUtil
