#include "ui/uif/iuifactiongesturecb.h"

namespace UIF {

void IUIFActionGestureCB::execute(CUIFWidget*, const CUIFGestureRecord&) {}

} // namespace UIF
