#include "ui/uif/iuifbitmapcb.h"

#include "ui/uif/cuifbitmapcbregistry.h"

namespace UIF {

IUIFBitmapCB::~IUIFBitmapCB() { CUIFBitmapCBRegistry::callbackGone(this); }

void IUIFBitmapCB::bitmapChanged(IUIFBitmapProvider*) {}

bool IUIFBitmapCB::wantsPlayPauseDecoration(IUIFBitmapProvider*) { return true; }

} // namespace UIF
