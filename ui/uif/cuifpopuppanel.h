#pragma once

#include "ui/uif/cuifpanel.h"

namespace UIF {

// A panel shown over what it covers: a card deck leaves the card beneath in
// place while a popup card shows. Its own behaviour comes with the popup
// panels.
class CUIFPopupPanel : public CUIFPanel {
public:
    using CUIFPanel::CUIFPanel;
    CUIFWidget* clone() override { return new CUIFPopupPanel(*this); }

protected:
    CUIFPopupPanel(const CUIFPopupPanel& other) = default;
};

} // namespace UIF
