#pragma once

#include "ui/uif/cuifmodel.h"

namespace UIF {

class CUIFWidget;

// What a widget asks of its model: whether it is enabled, selected, active
// and visible, its help page, and a hook before it draws. The base is
// enabled and visible, neither active nor selected, and its setters keep
// nothing.
class CUIFPresentationModel : public CUIFModel {
public:
    // The help page's id, or none.
    virtual const char* getHelpId();
    virtual bool isActive();
    virtual bool isEnabled();
    virtual bool isSelected();
    virtual bool isVisible();
    // Called before the widget draws.
    virtual void beforeDraw(CUIFWidget* widget);
    virtual void setActive(bool active);
    virtual void setEnabled(bool enabled);
    virtual void setSelected(bool selected);
    virtual void setVisible(bool visible);
};

} // namespace UIF
