#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"

#include <string>

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSew {

class CUICSewTextInPlace;

// The stitch width of the selected pattern in millimetres: SEW_SCALE_X over
// the machine's sideways range, at most the width class of machine and
// foot, with its text. The last one constructed is the process's instance.
// UI thread.
class CUICSewModelStitchWidth : public UICI::IUIThing, public UIF::CUIFModelCB, public UIF::CUIFValueModel {
public:
    // The machine range (maximum) and the width class (value) of the
    // machine and the attached foot.
    class CModelScaleX : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
    public:
        static constexpr float kSmallRange = 5.5F;
        // A missing parameter table is an assertion.
        explicit CModelScaleX(UICI::CUIParameters* parameters);
        ~CModelScaleX() override;

        float getMax() override { return mMachineRange; }
        float getMin() override { return 0.0F; }
        float getDefault() override { return 0.0F; }
        // 5.5, 9 or 11.
        float getValue() override;
        void modelChanged() override;

        static float widthClass(float machineRange, float footRange);

    private:
        void compute();

        float mMachineRange = kSmallRange;
        UICI::CUIParamAdapter* mMachineRangeX = nullptr;
        UICI::CUIParamAdapter* mFootWidthRange = nullptr;
    };

    // A missing parameter table is an assertion.
    explicit CUICSewModelStitchWidth(UICI::CUIParameters* parameters);
    ~CUICSewModelStitchWidth() override;

    // The instance of the process; none before one is made and after it
    // went.
    static CUICSewModelStitchWidth* getInstance();

    // The ready step: takes the adapter and the ranges, computes the text.
    bool create() override;
    void terminate() override;

    float getMin() override { return 0.0F; }
    float getMax() override;
    float getDefault() override;
    float getValue() override;
    void setValue(float) override {}
    void setMin(float) override {}
    void setMax(float) override {}
    void setDefault(float) override {}
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isActive() override;
    bool isSelected() override;
    bool isVisible() override;
    bool isEnabled() override { return true; }
    void modelChanged() override;

    const char* getText() const { return mText.c_str(); }
    CModelScaleX* getRange() const { return mRange; }

    // The text of a width: scale over the machine range in hundredths,
    // rounded up by 5 where that reaches the next tenth, at most maximum.
    static std::string formatWidth(float machineRange, float scale, float maximum);

protected:
    std::string mText;

private:
    void compute();

    UICI::CUIParameters* mParameters;
    UICI::CUIParamAdapter* mScaleX = nullptr;
    CModelScaleX* mRange = nullptr;
    CUICSewTextInPlace* mTextProvider = nullptr;
    bool mReady = false;
};

} // namespace UICSew
