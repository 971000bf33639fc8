#include "ui/uicsew/cuicsewmodelstitchlength.h"

namespace UICSew {

namespace {
    CUICSewModelStitchLength* gInstance = nullptr;
}

CUICSewModelStitchLength* CUICSewModelStitchLength::getInstance() { return gInstance; }

void CUICSewModelStitchLength::setInstance(CUICSewModelStitchLength* model) { gInstance = model; }

void CUICSewModelStitchLength::clearInstance(CUICSewModelStitchLength* model)
{
    if (gInstance == model)
        gInstance = nullptr;
}

} // namespace UICSew
