#include "ui/uif/iuifactionposcb.h"

namespace UIF {

void IUIFActionPosCB::execute(CUIFWidget* widget, const CUIFPositionRecord& position)
{
    onPosition(widget, position.x, position.y);
}

void IUIFActionPosCB::onPosition(CUIFWidget*, std::int32_t, std::int32_t) {}

} // namespace UIF
