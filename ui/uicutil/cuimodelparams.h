#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICUtil {

// Every parameter of the machine as a list, in the definition table's
// order of names: each row shows the name, how many value objects of it
// exist, and its value; choosing a row edits it in the parameter-edit box
// and stores the settings. UI thread.
class CUIModelParams : public UIF::CUIFValueModel,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                       public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    static constexpr std::int32_t kRows = 1092;
    static constexpr std::int32_t kEditBox = 5;
    // Above this peak of value objects the row shows it.
    static constexpr std::int32_t kPeakShown = 100;

    // One row; its label and colour are set on the widget as it draws.
    class CParamItemModel : public UIF::CUIFDefaultPresentationModel,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        static constexpr std::size_t kLabelLength = 100;
        static constexpr std::size_t kValueLength = 30;

        explicit CParamItemModel(std::int32_t id);
        ~CParamItemModel() override;

        // The value text.
        UIF::IUIFTextProvider* getTextProvider() override;
        // While the parameter has a published value.
        bool isEnabled() override;
        void beforeDraw(UIF::CUIFWidget* widget) override;
        void onMessage(const PARI::CMsgPARParameterChanged& message) override;

        std::int32_t getId() const { return mId; }
        const char* getLabel() const { return mLabel; }
        const char* getValueText() const { return mValue; }
        // The label of now's counts.
        void updateLabel();

    private:
        void updateValue();

        std::int32_t mId;
        char mLabel[kLabelLength] = {};
        char mValue[kValueLength + 1] = {};
        UIF::CUIFSimpleTextProvider* mLabelProvider = nullptr;
        UIF::CUIFSimpleTextProvider* mValueProvider = nullptr;
    };

    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getMax() override { return static_cast<float>(kRows - 1); }
    // A new row for the caller; none past the table.
    UIF::CUIFPresentationModel* getItemModel(float position) override;
    // Edits that row's parameter.
    void setValue(float position) override;

    // The parameter id of a row, -1 for none.
    static std::int32_t idAt(std::int32_t position);
};

} // namespace UICUtil
