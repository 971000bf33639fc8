#include "ui/uici/uicioffscreen.h"

#include "io/iopi/iiopointmgr.h"

namespace UICI {

IOPI::IOffscreenScreen* createOffscreenScreen(const IOPI::SScreenRect& rect)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr || !registry->hasIOPoint("ioGraphicScreen"))
        return nullptr;
    IOPI::IGraphicScreen* screen = IOPI::asGraphicScreen(registry->getIOPoint("ioGraphicScreen"));
    return screen != nullptr ? screen->createOffscreenScreen(rect) : nullptr;
}

} // namespace UICI
