#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UIF {
class CUIFSimpleTextPresentationModel;
}

namespace UICUtil {

class CUIActionEnterInitialMode;

// The start-up screen: a status that picks its page, and the welcome text.
// UI thread.
class IUIWinWelcome : public UICI::IUIWinAdapter {
public:
    // The debug status: left only for a status above 1.
    static constexpr std::int32_t kStatusDebug = 4;
    static constexpr std::size_t kMaxText = 99;

    class CModelAppStatus : public UIF::CUIFValueModel {
    public:
        explicit CModelAppStatus(IUIWinWelcome* window)
            : mWindow(window)
        {
        }
        float getValue() override;
        float getMax() override { return static_cast<float>(kStatusDebug); }

    private:
        IUIWinWelcome* mWindow;
    };

    IUIWinWelcome();
    ~IUIWinWelcome() override;

    void setAppStatus(std::int32_t status);
    // "DEBUG" (exactly) switches to the debug status.
    void setWelcomeText(const char* text);
    // Asks for the mode found at start-up; made on first use and kept.
    UICI::IUIAction* getEnterInitialModeAction();

    std::int32_t getAppStatus() const { return mStatus; }
    const char* getWelcomeText() const { return mText; }
    CModelAppStatus* getAppStatusModel() const { return mStatusModel; }
    UIF::CUIFSimpleTextPresentationModel* getWelcomeTextModel() const { return mTextModel; }

private:
    std::int32_t mStatus = 0;
    char mText[kMaxText + 1] = {};
    CUIActionEnterInitialMode* mEnterInitialMode = nullptr;
    CModelAppStatus* mStatusModel = nullptr;
    UIF::CUIFSimpleTextPresentationModel* mTextModel = nullptr;
};

} // namespace UICUtil
