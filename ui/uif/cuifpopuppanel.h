#pragma once

#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpooledallocation.h"

namespace UIF {

// A panel shown over what it covers: a card deck leaves the card beneath in
// place while a popup card shows. A close or a release takes it off its
// parent; it is not deleted, so the layout can show it again by adding it.
class CUIFPopupPanel : public CUIFPanel, public CUIFPooledAllocation<CUIFPopupPanel, 8> {
public:
    using CUIFPooledAllocation<CUIFPopupPanel, 8>::operator new;
    using CUIFPooledAllocation<CUIFPopupPanel, 8>::operator delete;
    static constexpr const char* kClassName = "CUIFPopupPanel";
    static constexpr const char* kPoolFile = "cuifpopuppanel";
    static constexpr std::int32_t kPoolLine = 70;
    // What a close or a release answers.
    static constexpr int kClosed = 1000;

    using CUIFPanel::CUIFPanel;
    CUIFWidget* clone() override { return new CUIFPopupPanel(*this); }
    int message(const PegMessage& msg) override;

protected:
    CUIFPopupPanel(const CUIFPopupPanel& other) = default;
};

} // namespace UIF
