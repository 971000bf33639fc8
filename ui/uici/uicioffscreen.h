#pragma once

#include "io/iopi/igraphicscreen.h"

namespace UICI {

// An off-screen screen of the rectangle from the IO point
// "ioGraphicScreen", owned by the caller; none without the registry or the
// point.
IOPI::IOffscreenScreen* createOffscreenScreen(const IOPI::SScreenRect& rect);

} // namespace UICI
