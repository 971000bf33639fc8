#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "ui/uif/cuifbutton.h"
#include "ui/uif/iuifmodelregistrar.h"

namespace UIF {

// The button the screen layouts make for commands, bound to a presentation
// model (one reference, listened to). Objects come from a paged pool of the
// class.
class CUIFActionButton : public CUIFButton, public IUIFModelRegistrar, public MMU::CPagedAllocation<CUIFActionButton> {
public:
    using MMU::CPagedAllocation<CUIFActionButton>::operator new;
    using MMU::CPagedAllocation<CUIFActionButton>::operator delete;

    // With a new default presentation model.
    CUIFActionButton(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    CUIFActionButton(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
        CUIFPresentationModel* model, std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFActionButton() override;

    CUIFWidget* clone() override;
    CUIFPresentationModel* getPresentationModel() override { return mModel; }
    std::int32_t getWidgetType() override { return 4; }

    // A model that is not none becomes the presentation model.
    void setValueModel(CUIFValueModel* model) override;
    void setPresentationModel(CUIFPresentationModel* model) override;

protected:
    CUIFActionButton(const CUIFActionButton& other);

private:
    CUIFPresentationModel* mModel = nullptr;
};

} // namespace UIF
