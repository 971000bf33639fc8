#include "ui/uif/iuifbitmapstreamfactory.h"

namespace UIF {

namespace {
    IUIFBitmapStreamFactory* gInstance = nullptr;
}

IUIFBitmapStreamFactory::~IUIFBitmapStreamFactory()
{
    if (gInstance == this)
        gInstance = nullptr;
}

IUIFBitmapStreamFactory* IUIFBitmapStreamFactory::getInstance() { return gInstance; }

void IUIFBitmapStreamFactory::setInstance(IUIFBitmapStreamFactory* factory) { gInstance = factory; }

CUIFPresentationModel* IUIFBitmapStreamFactory::getBackgroundImageModel() { return nullptr; }

IUIFTextProvider* IUIFBitmapStreamFactory::openPage(const char*) { return nullptr; }

CUIFPresentationModel* IUIFBitmapStreamFactory::getParameterModel(const char*) { return nullptr; }

void IUIFBitmapStreamFactory::runScript(const char*) {}

} // namespace UIF
