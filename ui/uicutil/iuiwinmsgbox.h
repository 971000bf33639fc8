#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextPresentationModel;
class CUIFWidget;
class IUIFBitmapProvider;
class IUIFTextProvider;
} // namespace UIF

namespace UICUtil {

// The side of a message-box window that the UI relies on: the models its
// layout binds to, confirm and close, and the process-wide showMsgBox that
// shows a box modally through the installed factory. UI thread only.
class IUIWinMsgBox : public UICI::IUIWinAdapter,
                     public CUIModelText::ITextCB,
                     public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver {
public:
    static constexpr std::int32_t kTypeCount = 18;
    static constexpr std::int32_t kResultConfirmed = 0;
    static constexpr std::int32_t kResultCancelled = 1;

    // Makes, shows and answers the boxes of showMsgBox.
    class IFactory {
    public:
        virtual ~IFactory() = default;
        // Stores the box in the slot while it is shown, when one is given.
        virtual std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            IUIWinMsgBox** slot, const std::string& allowedButtons)
            = 0;
    };

    // Runs confirm on its box.
    class CConfirmationAction : public UICI::IUIAction {
    public:
        CConfirmationAction(IUIWinMsgBox* box, std::int32_t result);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        IUIWinMsgBox* mBox;
        std::int32_t mResult;
    };

    // The hoops of a hoop-selection box and the selected index.
    class CModelSelectableHoops : public UIF::CUIFValueModel {
    public:
        class CModelHoopListItem : public UIF::CUIFDefaultPresentationModel {
        public:
            CModelHoopListItem(std::int32_t hoopId, std::string first, std::string second, std::int32_t index,
                UIF::IUIFBitmapProvider* bitmap);
            ~CModelHoopListItem() override;
            UIF::IUIFBitmapProvider* getBitmapProvider() override { return mBitmap; }
            // First text, a line break, second text.
            UIF::IUIFTextProvider* getTextProvider() override;

            std::int32_t getHoopId() const { return mHoopId; }
            const std::string& getFirstText() const { return mFirst; }
            const std::string& getSecondText() const { return mSecond; }
            std::int32_t getIndex() const { return mIndex; }

        private:
            std::int32_t mHoopId;
            std::string mFirst;
            std::string mSecond;
            std::int32_t mIndex;
            UIF::IUIFTextProvider* mText = nullptr;
            UIF::IUIFBitmapProvider* mBitmap = nullptr;
        };

        // Ids from the parameter's value, names from the text ("/" apart).
        CModelSelectableHoops(const PARI::CParameterPtr& ids, const std::string& names);
        ~CModelSelectableHoops() override;

        float getMax() override { return static_cast<float>(mItems.size()) - 1.0F; }
        float getValue() override { return static_cast<float>(mSelected); }
        void setValue(float value) override;
        UIF::CUIFPresentationModel* getItemModel(float value) override;
        CModelHoopListItem* getSelectedItem() const;
        std::size_t getCount() const { return mItems.size(); }

    private:
        void select(std::int32_t index);

        std::vector<CModelHoopListItem*> mItems;
        std::int32_t mSelected = -1;
    };

    // The two entries of a serial number, their check and the commit.
    class CSerialNumberHandler : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        static constexpr std::int32_t kErrorNone = 0;
        static constexpr std::int32_t kErrorTooShort = 1;
        static constexpr std::int32_t kErrorDiffer = 2;
        static constexpr std::int32_t kErrorNotStored = 3;

        // The text of one entry; entry 1 shows once entry 0 is valid.
        class CModelSerialNumber : public UIF::CUIFPresentationModel {
        public:
            CModelSerialNumber(CSerialNumberHandler* handler, std::int32_t entry);
            ~CModelSerialNumber() override;
            UIF::IUIFTextProvider* getTextProvider() override;
            bool isVisible() override;

        private:
            CSerialNumberHandler* mHandler;
            std::int32_t mEntry;
            UIF::IUIFTextProvider* mProvider = nullptr;
        };

        class CModelError : public UIF::CUIFValueModel {
        public:
            explicit CModelError(CSerialNumberHandler* handler)
                : mHandler(handler)
            {
            }
            float getValue() override { return static_cast<float>(mHandler->getError()); }
            float getMax() override { return 3.0F; }

        private:
            CSerialNumberHandler* mHandler;
        };

        class CModelOk : public UIF::CUIFPresentationModel {
        public:
            explicit CModelOk(CSerialNumberHandler* handler)
                : mHandler(handler)
            {
            }
            bool isEnabled() override { return mHandler->validate(); }

        private:
            CSerialNumberHandler* mHandler;
        };

        // Edits one entry in a numeric box and commits on confirmation.
        class CActionEnterSerialNumber : public UICI::IUIAction {
        public:
            CActionEnterSerialNumber(CSerialNumberHandler* handler, std::int32_t entry);
            void doAction(UICI::CUIConfirmationTokenPtr token) override;

        private:
            CSerialNumberHandler* mHandler;
            std::int32_t mEntry;
        };

        explicit CSerialNumberHandler(IUIWinMsgBox* box);
        ~CSerialNumberHandler() override;

        const PARI::CParameterPtr& getEntry(std::int32_t entry) const { return entry == 0 ? mFirst : mRepeated; }
        std::int32_t getError() const { return mError; }
        // Sets the error as it goes.
        bool validate();
        void commit();
        // Entry 0 or 1.
        UIF::CUIFPresentationModel* getSerialNumberModel(std::int32_t entry) const;
        UIF::CUIFValueModel* getErrorModel() const { return mErrorModel; }
        UIF::CUIFPresentationModel* getOkModel() const { return mOkModel; }
        CActionEnterSerialNumber* createEnterSerialNumberAction(std::int32_t entry);
        void notifyModels();
        // An entry valid as the first: more than 7 digits or 8 characters.
        bool isFirstEntryValid() const;

        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    private:
        IUIWinMsgBox* mBox;
        PARI::CParameterPtr mFirst;
        PARI::CParameterPtr mRepeated;
        std::int32_t mError = kErrorNone;
        CModelSerialNumber* mEntryModels[2] = { nullptr, nullptr };
        CModelError* mErrorModel = nullptr;
        CModelOk* mOkModel = nullptr;
    };

    // Edits a copy of a parameter in a box and sends it on confirmation.
    class CActionChangeParam : public UICI::IUIAction,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        explicit CActionChangeParam(std::int32_t id, std::int32_t type = 5);
        ~CActionChangeParam() override;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
        // Each held with one reference.
        void setAfterConfirmAction(UICI::IUIAction* action);
        void setAfterCancelAction(UICI::IUIAction* action);

    private:
        std::int32_t mId;
        std::int32_t mType;
        UICI::IUIAction* mAfterConfirm = nullptr;
        UICI::IUIAction* mAfterCancel = nullptr;
    };

    IUIWinMsgBox(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
        const std::string& allowedButtons);
    ~IUIWinMsgBox() override;

    // The answer of the installed factory; 1 without one (reported).
    static std::int32_t showMsgBox(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
        IUIWinMsgBox** slot, const std::string& allowedButtons);
    // The box takes the factory; a second install replaces (and deletes)
    // the first.
    static void installFactory(IFactory* factory);
    static void uninstallFactory();

    void close() override;
    // Returns the result code once the box has closed; a box shown before
    // is not built again and answers its result at once.
    virtual std::int32_t show();
    virtual UIF::CUIFWidget* buildLayout() = 0;

    void confirm(std::int32_t result);
    CConfirmationAction* createConfirmationAction(std::int32_t result);
    // Enabled only when the code the name starts with is allowed (all are
    // without a list).
    UIF::CUIFDefaultPresentationModel* createButtonModel(const std::string& name);
    UIF::CUIFPresentationModel* getMessageModel();
    CSerialNumberHandler* getSerialNumberHandler();
    CActionChangeParam* createChangeParamAction(std::int32_t id) { return new CActionChangeParam(id); }
    CActionChangeParam* createChangeParamAction(std::int32_t id, std::int32_t type)
    {
        return new CActionChangeParam(id, type);
    }

    std::int32_t getType() const { return mType; }
    std::int32_t getResult() const { return mResult; }
    bool isShown() const { return mShown; }
    const std::string& getText() const { return mText; }
    const PARI::CParameterPtr& getValueParameter() const { return mValue; }
    const std::vector<std::int64_t>& getAllowedCodes() const { return mAllowed; }
    CUIModelText* getValueTextModel() const { return mValueText; }
    UIF::CUIFDefaultValueModel* getTypeModel() const { return mTypeModel; }
    CModelSelectableHoops* getHoopsModel() const { return mHoops; }

    // The value-text model's notices.
    void onTextChanged(const PARI::CParameterPtr& parameter) override;
    void onTextFinished(const PARI::CParameterPtr& parameter) override;
    using CUIModelText::ITextCB::onTextChanged;
    using CUIModelText::ITextCB::onTextFinished;

    void onMessage(const UICI::CMsgUICMessageBoxClose& message) override;

    // The character codes of a text: one per character, "&#" digits ";"
    // (up to 10 digits) as the code of its number.
    static std::vector<std::int64_t> parseCodes(const std::string& text);
    // Whether a confirmation of the type commits its value.
    static bool commitsValue(std::int32_t type);
    // Edits a copy of the latest value of the parameter (an empty one when
    // none was published) in a box of the type and has the sender ask for
    // it when the box is confirmed; whether it was.
    static bool editParameter(
        std::int32_t id, std::int32_t type, PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender);

private:
    std::int32_t mType;
    std::string mText;
    std::int32_t mResult = kResultCancelled;
    bool mShown = false;
    bool mLaidOut = false;
    UIF::CUIFWidget* mRoot = nullptr;
    PARI::CParameterPtr mValue;
    std::vector<std::int64_t> mAllowed;
    UIF::CUIFSimpleTextPresentationModel* mMessageModel = nullptr;
    CUIModelText* mValueText = nullptr;
    UIF::CUIFDefaultValueModel* mTypeModel = nullptr;
    CModelSelectableHoops* mHoops = nullptr;
    CSerialNumberHandler* mSerial = nullptr;
};

} // namespace UICUtil
