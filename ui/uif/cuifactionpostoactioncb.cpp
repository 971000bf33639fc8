#include "ui/uif/cuifactionpostoactioncb.h"

#include "ui/uif/iuifactioncb.h"

namespace UIF {

CUIFActionPosToActionCB::CUIFActionPosToActionCB(IUIFActionCB* action) { assignReference(mAction, action); }

CUIFActionPosToActionCB::~CUIFActionPosToActionCB() { dropReference(mAction); }

void CUIFActionPosToActionCB::onPosition(CUIFWidget* widget, std::int32_t, std::int32_t)
{
    if (mAction != nullptr)
        mAction->execute(widget);
}

} // namespace UIF
