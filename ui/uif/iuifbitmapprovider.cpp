#include "ui/uif/iuifbitmapprovider.h"

#include "ui/uif/cuifbitmapcbregistry.h"

namespace UIF {

IUIFBitmapProvider::~IUIFBitmapProvider()
{
    CUIFBitmapCBRegistry::providerGone(this);
}

bool IUIFBitmapProvider::isAnimated()
{
    return false;
}

bool IUIFBitmapProvider::freeMemory()
{
    return false;
}

void IUIFBitmapProvider::startAnimation(IUIFBitmapCB*) {}

void IUIFBitmapProvider::togglePlayPause(IUIFBitmapCB*) {}

bool IUIFBitmapProvider::onDrag(IUIFBitmapCB*, std::int32_t, std::int32_t)
{
    return false;
}

} // namespace UIF
