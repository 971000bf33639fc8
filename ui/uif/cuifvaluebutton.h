#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "ui/uif/cuifbutton.h"
#include "ui/uif/iuifmodelregistrar.h"

namespace UIF {

class CUIFValueModel;

// A button that changes a value model: by a step (accelerated while it
// repeats), to a fixed value, or back to the default. The value model (one
// reference, listened to) is also its presentation model. Objects come from
// a paged pool of the class.
class CUIFValueButton : public CUIFButton, public IUIFModelRegistrar, public MMU::CPagedAllocation<CUIFValueButton> {
public:
    using MMU::CPagedAllocation<CUIFValueButton>::operator new;
    using MMU::CPagedAllocation<CUIFValueButton>::operator delete;

    enum EMode : std::int32_t { eModeStep = 0, eModeSelect = 1, eModeReset = 2 };
    // The step's factor by repeat count (counts above 9 take the last).
    static constexpr float kAcceleration[10] = { 1, 1, 1, 2, 3, 4, 6, 8, 9, 10 };

    CUIFValueButton(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFValueModel* model,
        std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFValueButton() override;

    // Shares the value model; wrap, step, mode and fixed value are the
    // defaults in the copy.
    CUIFWidget* clone() override;
    CUIFPresentationModel* getPresentationModel() override;
    std::int32_t getWidgetType() override { return 3; }
    bool isEnabled() override;
    bool isSelected() override;
    void fireAction(std::int32_t repeatCount) override;
    // The value becomes its default.
    void onLongPress() override;

    void setValueModel(CUIFValueModel* model) override;
    void setPresentationModel(CUIFPresentationModel*) override {}

    void setStep(float step) { mStep = step; }
    void setMode(std::int32_t mode) { mMode = mode; }
    // Also mode 1.
    void setFixedValue(float value);
    void setWrapAround(bool wrap) { mWrapAround = wrap; }
    CUIFValueModel* getValueModel() const { return mValueModel; }

protected:
    CUIFValueButton(const CUIFValueButton& other);

private:
    CUIFValueModel* mValueModel = nullptr;
    bool mWrapAround = true;
    float mStep = 1.0F;
    std::int32_t mMode = eModeStep;
    float mFixedValue = 0.0F;
};

} // namespace UIF
