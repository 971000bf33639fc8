#include "ui/uicsew/cuicsewmodelstitchwidth.h"

namespace UICSew {

namespace {
    CUICSewModelStitchWidth* gInstance = nullptr;
}

CUICSewModelStitchWidth* CUICSewModelStitchWidth::getInstance() { return gInstance; }

void CUICSewModelStitchWidth::setInstance(CUICSewModelStitchWidth* model) { gInstance = model; }

void CUICSewModelStitchWidth::clearInstance(CUICSewModelStitchWidth* model)
{
    if (gInstance == model)
        gInstance = nullptr;
}

} // namespace UICSew
