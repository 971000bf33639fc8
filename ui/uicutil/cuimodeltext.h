#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/cuifsimpletextprovider.h"

#include <array>
#include <vector>

namespace UICUtil {

// The editable text of the message boxes and digit pads, with an optional
// bound parameter whose type its text is converted to. Its text provider
// shows the model's own buffer. UI thread only.
class CUIModelText : public UICI::IUIThing, public UIF::CUIFSimpleTextPresentationModel {
public:
    static constexpr std::size_t kCapacity = 350;
    static constexpr std::size_t kMaxSetText = 349;
    static constexpr const char* kPagePrefix = "htm://";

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

    // Mode 1 is numeric entry: "0", replaced by the first input.
    explicit CUIModelText(int mode = 0);
    ~CUIModelText() override;

    const char* getText() const { return mText.data(); }
    bool isPage() const;

    void addText(const char* text);
    void backSpace();
    void clear();
    void finish();
    // Unbinds the parameter; a page ("htm://" and its name) is a text too.
    void setText(const char* text);
    // Binds the parameter and fills the text from its value.
    void setParameter(const PARI::CParameterPtr& parameter);
    const PARI::CParameterPtr& getParameter() const { return mParameter; }
    // The text again from the bound parameter's value.
    void refresh();
    // The text, converted, goes to the callbacks as the finished value.
    void commit();
    void setReplaceOnNextInput() { mReplaceOnNextInput = true; }

    void addTextCB(ITextCB* callback);
    void removeTextCB(ITextCB* callback);

    // The text as a new parameter of the bound one's id and declared type.
    PARI::CParameterPtr convertText() const;

    UIF::IUIFTextProvider* getTextProvider() override { return mProvider; }

    bool create() override;
    void terminate() override;

private:
    void assign(const std::string& text);
    // The text, converted, to every callback: changed or finished.
    void tell(bool finished);
    void notify();
    void notifyCleared();

    std::array<char, kCapacity + 2> mText {};
    bool mReplaceOnNextInput = false;
    bool mCreated = false;
    PARI::CParameterPtr mParameter;
    UIF::CUIFSimpleTextProvider* mProvider = nullptr;
    std::vector<ITextCB*> mCallbacks;
};

} // namespace UICUtil
