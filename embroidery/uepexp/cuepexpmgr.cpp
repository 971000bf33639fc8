#include "embroidery/uepexp/cuepexpmgr.h"

#include "embroidery/uepexp/cstitchcoordpool.h"

namespace UEPExp {

UEPI::ICombinedDesign* CUepExpMGR::createCombinedDesign()
{
    // The combined design is not part of the model yet: there is none to make.
    return nullptr;
}

std::int32_t CUepExpMGR::getFreeStitchCount()
{
    return CStitchCoordPool::getInstance().estimateFreeCount();
}

std::int32_t CUepExpMGR::getUsedStitchCount()
{
    return CStitchCoordPool::getInstance().getUsedCount();
}

} // namespace UEPExp
