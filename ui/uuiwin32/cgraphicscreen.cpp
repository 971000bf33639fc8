/*
 * Enters itself in the IO-point registry under its name for as long as it lives, and makes 32-bit
 * off-screen screens on request.
 */
#include "ui/uuiwin32/cgraphicscreen.h"

#include "io/iopi/iiopointmgr.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uuiwin32/ctempscreen32bit.h"

namespace UUIWin32 {

CGraphicScreen::CGraphicScreen()
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    ZEL_ASSERT(registry != nullptr);
    if (registry != nullptr)
        registry->registerIOPoint(kName, this);
}

CGraphicScreen::~CGraphicScreen()
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    // The identity check leaves alone another point that holds the same name.
    if (registry != nullptr && registry->getIOPoint(kName) == this)
        registry->unregisterIOPoint(kName);
}

IOPI::IOffscreenScreen* CGraphicScreen::createOffscreenScreen(const IOPI::SScreenRect& rect)
{
    return new CTempScreen32Bit(PegRect(rect.left, rect.top, rect.right, rect.bottom));
}

} // namespace UUIWin32
