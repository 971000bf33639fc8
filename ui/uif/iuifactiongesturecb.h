#pragma once

#include "ui/uif/cuifgesturerecord.h"
#include "ui/uif/iuifreferencecounted.h"

namespace UIF {

class CUIFWidget;

// A gesture callback: given the widget and the gesture record.
class IUIFActionGestureCB : public IUIFReferenceCounted {
public:
    virtual void execute(CUIFWidget* widget, const CUIFGestureRecord& gesture);
};

} // namespace UIF
