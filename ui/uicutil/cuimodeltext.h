#pragma once

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "parameters/pari/cparameter.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifsimpletextprovider.h"

#include <array>
#include <cstdint>
#include <vector>

namespace UIF {
class CUIFDefaultValueModel;
class IUIFBitmapProvider;
} // namespace UIF

namespace UICUtil {

// The editable text behind the keyboards and digit pads, with an optional
// bound parameter whose type the text is converted to for the callbacks. A
// text "htm://" and a page name turns the widget that shows it into that
// help page, scrolled by knobs 1 and 2. UI thread only.
class CUIModelText : public UICI::IUIThing,
                     public UIF::CUIFSimpleTextPresentationModel,
                     public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
public:
    // What typing keeps at most; setText and a bound text keep one less.
    static constexpr std::size_t kCapacity = 350;
    static constexpr std::size_t kMaxSetText = 349;
    static constexpr const char* kPagePrefix = "htm://";
    // Mode 1 is numeric entry: "0", replaced by the first input.
    static constexpr std::int32_t kModeNumeric = 1;
    // A knob's turn of a whole rotation scrolls the page by this much.
    static constexpr std::int64_t kScrollPerRotation = 200;

    // Told of every change; every operation does nothing by default.
    class ITextCB {
    public:
        virtual ~ITextCB() = default;
        // The text converted to the bound parameter's type; none without
        // a parameter or for a type without a conversion.
        virtual void onTextChanged(const PARI::CParameterPtr& /*parameter*/) {}
        virtual void onTextCleared() {}
        virtual void onTextFinished(const PARI::CParameterPtr& /*parameter*/) {}
        // Only when the text reads as a number.
        virtual void onTextChanged(float /*value*/) {}
        virtual void onTextFinished(float /*value*/) {}
    };

    // The key actions; each holds its model with one reference (a null
    // model is reported, and the action does nothing).
    class CActionOnModel : public UICI::IUIAction {
    public:
        explicit CActionOnModel(CUIModelText* model);
        ~CActionOnModel() override;

    protected:
        CUIModelText* mModel = nullptr;
    };
    class CActionAddText : public CActionOnModel {
    public:
        // The text is not copied: it outlives the action (a label literal).
        CActionAddText(CUIModelText* model, const char* text);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        const char* mText;
    };
    class CActionBackSpace : public CActionOnModel {
    public:
        using CActionOnModel::CActionOnModel;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
    };
    class CActionClear : public CActionOnModel {
    public:
        using CActionOnModel::CActionOnModel;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
    };
    class CActionFinished : public CActionOnModel {
    public:
        using CActionOnModel::CActionOnModel;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
    };

    explicit CUIModelText(std::int32_t mode = 0);
    ~CUIModelText() override;

    const char* getText() const { return mText.data(); }

    void addText(const char* text);
    // A numeric character reference ("&#", digits, ";") goes as one.
    void backSpace();
    void clear();
    // The text, converted, to the callbacks as the finished value.
    void finish();
    void setReplaceOnNextInput() { mReplaceOnNextInput = true; }
    bool isReplaceOnNextInput() const { return mReplaceOnNextInput; }
    // Unbinds the parameter.
    void setText(const char* text);
    // Binds the parameter and fills the text from its value.
    void setParameter(const PARI::CParameterPtr& parameter);
    const PARI::CParameterPtr& getParameter() const { return mParameter; }
    // A masked text is shown as one kMask per character typed (a character
    // reference counts as one); getText and the callbacks keep the text.
    static constexpr char kMask = '*';
    void setMasked(bool masked);
    bool isMasked() const { return mMasked; }

    // Each callback at most once, in the order added; not owned.
    void addTextCB(ITextCB* callback);
    // Every occurrence.
    void removeTextCB(ITextCB* callback);
    std::size_t getTextCBCount() const { return mCallbacks.size(); }

    // The text as a new parameter of the bound one's id and declared type;
    // none without a bound parameter or for a type without a conversion.
    PARI::CParameterPtr convertText() const;
    // The text's leading number as the float and int conversions read it:
    // false when it has none; one out of range reads as the nearest limit.
    static bool readFloat(const char* text, float& value);
    static bool readInt(const char* text, std::int32_t& value);

    UIF::IUIFTextProvider* getTextProvider() override { return mProvider; }
    // The picture of a bound thumbnail, made on the first request.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // A page text turns the widget into the page once.
    void beforeDraw(UIF::CUIFWidget* widget) override;
    UIF::CUIFDefaultValueModel* getScrollModel() const { return mScroll; }

    bool create() override;
    void terminate() override;

    void onMessage(const MIEI::CMsgMIEEncoderValueChanged& message) override;

private:
    void assign(const char* text, std::size_t limit);
    // The text, converted, to every callback: changed or finished.
    void tell(bool finished);
    void notify();
    void refreshShown();
    void notifyCleared();

    std::array<char, kCapacity + 2> mText {};
    // What the provider shows while masked.
    std::array<char, kCapacity + 2> mShown {};
    bool mMasked = false;
    bool mReplaceOnNextInput = false;
    bool mCreated = false;
    PARI::CParameterPtr mParameter;
    UIF::CUIFSimpleTextProvider* mProvider = nullptr;
    UIF::IUIFBitmapProvider* mPicture = nullptr;
    UIF::CUIFDefaultValueModel* mScroll = nullptr;
    std::vector<ITextCB*> mCallbacks;
};

} // namespace UICUtil
