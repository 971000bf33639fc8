#pragma once

#include "frame/exmi/cmsgexmthrowexception.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uicutil/cuimodelaction.h"
#include "ui/uicutil/cuireactivevaluemodel.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UICUtil {

// The exceptions the components report, as a list for the exceptions
// screen, emptied by its OK button. Codes other screens show are left out;
// a low-memory report frees the pictures and opens a box instead. UI thread.
class CUIModelExceptions : public CUIReactiveValueModel,
                           public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                           public EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionReceiver {
public:
    static constexpr std::int32_t kConditionViolation = 8;
    static constexpr std::int32_t kThreadBreak = 19;
    static constexpr std::int32_t kThreadRunOut = 20;
    static constexpr std::int32_t kMainDriveBlocked = 28;
    static constexpr std::int32_t kLowMemory = 31;
    static constexpr std::int32_t kLowMemoryBoxType = 2;
    static constexpr const char* kLowMemoryPage = "htm://w4742.htm";
    // Info texts are kept to this many characters.
    static constexpr std::size_t kMaxText = 99;

    // One pending exception; its text is its own buffer.
    class CException : public UIF::CUIFSimpleTextPresentationModel {
    public:
        CException(std::int32_t code, std::int32_t severity, const std::string& info);
        std::int32_t getCode() const { return mCode; }
        std::int32_t getSeverity() const { return mSeverity; }
        const char* getText() const { return mText; }

    private:
        std::int32_t mCode;
        std::int32_t mSeverity;
        char mText[kMaxText + 1] = {};
    };

    explicit CUIModelExceptions(OMThread* thread = nullptr);
    ~CUIModelExceptions() override;

    std::string getName() const override { return "CUIModelExceptions"; }

    bool create() override;
    void terminate() override;

    float getMin() override { return 1.0F; }
    float getMax() override { return static_cast<float>(mPending.size()); }
    float getDefault() override { return 0.0F; }
    float getValue() override { return 0.0F; }
    // Position 1 is the oldest pending exception.
    UIF::CUIFPresentationModel* getItemModel(float position) override;

    void onMessage(const EXMI::CMsgEXMThrowException& message) override;
    void confirm();

    // Clears the list.
    using CActionConfirmOK = CUIModelAction<CUIModelExceptions, &CUIModelExceptions::confirm>;

    CActionConfirmOK* getConfirmAction() const { return mConfirm; }

protected:
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override;
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override;
    void startChildren() override {}
    void terminateChildren() override {}

private:
    void clear();

    std::vector<CException*> mPending;
    CActionConfirmOK* mConfirm = nullptr;
};

} // namespace UICUtil
