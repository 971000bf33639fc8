/*
 * Turns button actions into changes of a shared value model: a step, a jump to a fixed value or a
 * return to the default, as the mode says. The enabled and selected states are worked out from the
 * model's current value, range and default on each call, so the button keeps no copy of them. An
 * action changes the model first and then goes on to the clickable base.
 */
#include "ui/uif/cuifvaluebutton.h"

#include <algorithm>
#include <cmath>

#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

namespace {
    // Values closer than this count as equal, so small float errors neither keep a reset button
    // enabled nor a select button unselected.
    constexpr float kSame = 0.0001F;
}

CUIFValueButton::CUIFValueButton(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
    CUIFValueModel* model, std::uint16_t id, std::uint16_t style)
    : CUIFButton(x, y, width, height, id, style)
{
    setValueModel(model);
}

CUIFValueButton::CUIFValueButton(const CUIFValueButton& other)
    : CUIFButton(other)
    , IUIFModelRegistrar(other)
    , MMU::CPagedAllocation<CUIFValueButton>()
{
    // The copy starts without a model and registers itself as a listener here; copying the pointer
    // alone would skip that.
    setValueModel(other.mValueModel);
}

CUIFValueButton::~CUIFValueButton() { stopListening(mValueModel, this); }

CUIFWidget* CUIFValueButton::clone() { return new CUIFValueButton(*this); }

CUIFPresentationModel* CUIFValueButton::getPresentationModel() { return mValueModel; }

void CUIFValueButton::setValueModel(CUIFValueModel* model)
{
    if (!listenTo(mValueModel, model, this))
        return;
    if (isShown())
        modelChanged();
}

void CUIFValueButton::setFixedValue(float value)
{
    mFixedValue = value;
    mMode = eModeSelect;
}

bool CUIFValueButton::isEnabled()
{
    if (!CUIFClickable::isEnabled())
        return false;
    if (mValueModel == nullptr)
        return true;
    switch (mMode) {
    case eModeStep:
        if (mWrapAround)
            return true;
        // Without wrap-around the button is disabled at the limit it moves towards: at a maximum
        // of 10 a step of 1 is disabled, a step of -1 is not.
        return mStep > 0 ? mValueModel->getValue() < mValueModel->getMax()
                         : mValueModel->getValue() > mValueModel->getMin();
    case eModeSelect:
        return mValueModel->getMin() <= mFixedValue && mFixedValue <= mValueModel->getMax();
    case eModeReset:
        return std::fabs(mValueModel->getValue() - mValueModel->getDefault()) >= kSame;
    default:
        return true;
    }
}

bool CUIFValueButton::isSelected()
{
    if (mMode == eModeSelect && mValueModel != nullptr)
        return std::fabs(mValueModel->getValue() - mFixedValue) < kSame;
    return CUIFWidget::isSelected();
}

void CUIFValueButton::fireAction(std::int32_t repeatCount)
{
    if (mMode == eModeStep && mValueModel != nullptr) {
        const float minimum = mValueModel->getMin();
        const float maximum = mValueModel->getMax();
        const std::size_t index = static_cast<std::size_t>(std::clamp(repeatCount, 0, 9));
        // With a step of 2 and a repeat count of 4 the factor is 3, so the value moves by 6.
        float v = mValueModel->getValue() + mStep * kAcceleration[index];
        if (v > maximum)
            v = mWrapAround ? minimum : maximum;
        else if (v < minimum)
            v = mWrapAround ? maximum : minimum;
        const float step = std::fabs(mStep);
        // Steps of 1 or more snap the value to the nearest multiple of the step: 12 with step 5
        // gives 14.5 / 5 = 2.9, cut to 2, so 10. Smaller steps are not snapped.
        if (step >= 1.0F) {
            const float half = std::fabs(mStep * 0.5F);
            const float t = v > 0 ? v + half : v - half;
            v = std::trunc(t / mStep) * mStep;
            // Snapping can leave the range when a limit is not a multiple of the step: with
            // minimum 2 and step 5, 2 snaps to 0 and is moved up to 5.
            if (v < minimum)
                v += step;
            if (v > maximum)
                v -= step;
        }
        mValueModel->setValue(v);
    } else if (mMode == eModeSelect && mValueModel != nullptr) {
        mValueModel->setValue(mFixedValue);
    } else if (mMode == eModeReset) {
        onLongPress();
    }
    CUIFClickable::fireAction(repeatCount);
}

void CUIFValueButton::onLongPress()
{
    if (mValueModel != nullptr)
        mValueModel->setValue(mValueModel->getDefault());
}

} // namespace UIF
