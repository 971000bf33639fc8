#pragma once

#include "ui/uici/iuithing.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"

#include <string>

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
} // namespace UICI

namespace UICSew {

class CUICSewTextInPlace;

// The stitch length of the selected pattern in millimetres, from
// SEW_SCALE_Y and the maximum of SEW_SCALE_MEASURE_Y, as a text the widgets
// show as it stands. The last one constructed is the process's instance.
// UI thread.
class CUICSewModelStitchLength : public UICI::IUIThing,
                                 public UIF::CUIFSimpleTextPresentationModel,
                                 public UIF::CUIFModelCB {
public:
    // A missing parameter table is an assertion.
    explicit CUICSewModelStitchLength(UICI::CUIParameters* parameters);
    ~CUICSewModelStitchLength() override;

    // The instance of the process; none before one is made and after it
    // went.
    static CUICSewModelStitchLength* getInstance();

    // The ready step: takes the adapters and computes the text.
    bool create() override;
    void terminate() override;

    UIF::IUIFTextProvider* getTextProvider() override;
    bool isActive() override;
    bool isSelected() override;
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }
    void modelChanged() override;

    const char* getText() const { return mText.c_str(); }

    // The text of a length v in millimetres: v to the nearest 0.05.
    static std::string formatLength(float v);

protected:
    std::string mText;

private:
    void compute();

    UICI::CUIParameters* mParameters;
    UICI::CUIParamAdapter* mScaleY = nullptr;
    UICI::CUIParamAdapter* mMeasureY = nullptr;
    CUICSewTextInPlace* mTextProvider = nullptr;
    bool mReady = false;
};

} // namespace UICSew
