#pragma once

#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

class CUIFWidget;

// An action that screens bind to widgets.
class IUIFActionCB : public IUIFReferenceCounted {
public:
    // widget: the widget that fires it; none for timed actions.
    virtual void execute(CUIFWidget* widget) = 0;
};

} // namespace UIF
