#pragma once

#include "frame/mmu/cpagedallocation.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuifmodelregistrar.h"

namespace UIF {

class CUIFDefaultValueModel;
class CUIFValueModel;

// A widget that groups children under a presentation model. It can scroll
// its background picture (the background scroll model) and, when it is
// taller than its parent's client area, itself (the content scroll model:
// how far it is moved up). The scroll models are made on first request.
class CUIFPanel : public CUIFWidget, public IUIFModelRegistrar, public MMU::CPagedAllocation<CUIFPanel> {
public:
    using MMU::CPagedAllocation<CUIFPanel>::operator new;
    using MMU::CPagedAllocation<CUIFPanel>::operator delete;

    // With a new default presentation model.
    CUIFPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t id = 0,
        std::uint16_t style = 0);
    CUIFPanel(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, CUIFPresentationModel* model,
        std::uint16_t id = 0, std::uint16_t style = 0);
    ~CUIFPanel() override;

    // A copy sharing all three models.
    CUIFWidget* clone() override;
    CUIFPresentationModel* getPresentationModel() override { return mModel; }
    std::int32_t getWidgetType() override { return 0; }

    void setValueModel(CUIFValueModel* model) override;
    void setPresentationModel(CUIFPresentationModel* model) override;

    virtual CUIFDefaultValueModel* getBackgroundScrollModel();
    // An HTML panel as first child scrolls instead: its model is answered.
    virtual CUIFDefaultValueModel* getContentScrollModel();
    // A model the panel follows as it follows its content scroll: while
    // shown and taller than its parent, its top is its constructed top less
    // the model's value in whole pixels. A value that is no number moves
    // nothing; others are brought into the kit's coordinates first.
    void setOffsetModel(CUIFValueModel* model);
    CUIFValueModel* getOffsetModel() const { return mOffset; }

    void drawBitmap(CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* fallback, const PegRect& rect,
        PegRect& remaining) override;
    void updateSize() override;
    void modelChanged() override;

protected:
    CUIFPanel(const CUIFPanel& other);

private:
    // The parent's client height less the panel's, when the panel is taller.
    bool overhang(std::int32_t& difference) const;
    void setScrollRange();

    CUIFPresentationModel* mModel = nullptr;
    CUIFDefaultValueModel* mBackgroundScroll = nullptr;
    CUIFDefaultValueModel* mContentScroll = nullptr;
    CUIFValueModel* mOffset = nullptr;
};

} // namespace UIF
