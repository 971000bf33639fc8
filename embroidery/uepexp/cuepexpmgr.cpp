/*
 * Hands out new top-level documents, null when memory fails, and answers both stitch count queries
 * from the one shared point pool.
 */
#include "embroidery/uepexp/cuepexpmgr.h"

#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cstitchcoordpool.h"

#include <new>

namespace UEPExp {

UEPI::ICombinedDesign* CUepExpMGR::createCombinedDesign() { return new (std::nothrow) CCombinedDesign; }

std::int32_t CUepExpMGR::getFreeStitchCount() { return CStitchCoordPool::getInstance().estimateFreeCount(); }

std::int32_t CUepExpMGR::getUsedStitchCount() { return CStitchCoordPool::getInstance().getUsedCount(); }

} // namespace UEPExp
