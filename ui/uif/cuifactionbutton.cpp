#include "ui/uif/cuifactionbutton.h"

#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

namespace UIF {

CUIFActionButton::CUIFActionButton(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id, std::uint16_t style)
    : CUIFActionButton(x, y, width, height, new CUIFDefaultPresentationModel(), id, style)
{
}

CUIFActionButton::CUIFActionButton(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
    CUIFPresentationModel* model, std::uint16_t id, std::uint16_t style)
    : CUIFButton(x, y, width, height, id, style)
{
    setPresentationModel(model);
}

CUIFActionButton::CUIFActionButton(const CUIFActionButton& other)
    : CUIFButton(other)
    , IUIFModelRegistrar(other)
    , MMU::CPagedAllocation<CUIFActionButton>()
{
    setPresentationModel(other.mModel);
}

CUIFActionButton::~CUIFActionButton() { stopListening(mModel, this); }

CUIFWidget* CUIFActionButton::clone() { return new CUIFActionButton(*this); }

void CUIFActionButton::setValueModel(CUIFValueModel* model)
{
    if (model != nullptr)
        setPresentationModel(model);
}

void CUIFActionButton::setPresentationModel(CUIFPresentationModel* model)
{
    if (!listenTo(mModel, model, this))
        return;
    if (isShown())
        modelChanged();
}

} // namespace UIF
