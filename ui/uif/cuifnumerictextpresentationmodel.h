#pragma once

#include <array>

#include "ui/uif/cuifderivedmodel.h"

namespace UIF {

class CUIFSimpleTextProvider;

// The text of a value model's value, rounded half away from zero to a step
// and formatted with a printf format; the flags are the value model's. The
// text is made at construction and on every change of the value model,
// before the listeners are told.
class CUIFNumericTextPresentationModel : public CUIFDerivedPresentationModel {
public:
    static constexpr std::size_t kTextSize = 60;

    // source and format required; format is not copied and takes one double.
    // A step of 0 or less shows the value unrounded.
    CUIFNumericTextPresentationModel(CUIFValueModel* source, const char* format, float step);
    ~CUIFNumericTextPresentationModel() override;

    IUIFTextProvider* getTextProvider() override;
    bool isActive() override;
    bool isEnabled() override;
    bool isSelected() override;
    bool isVisible() override;
    void modelChanged() override;

    const char* getText() const { return mText.data(); }

private:
    void render();

    CUIFModelSource<CUIFValueModel> mSource;
    const char* mFormat;
    float mStep;
    std::array<char, kTextSize> mText {};
    CUIFSimpleTextProvider* mProvider = nullptr;
};

} // namespace UIF
