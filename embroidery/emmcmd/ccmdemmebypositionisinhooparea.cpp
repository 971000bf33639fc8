#include "embroidery/emmcmd/ccmdemmebypositionisinhooparea.h"

#include "embroidery/ebyi/iebyhoop.h"

#include <cstdint>
#include <limits>

namespace EMMCmd {

namespace {
    // A script's offset may carry the position past what a coordinate holds:
    // such a point lies in no hoop.
    bool offsetFits(std::int32_t position, std::int32_t offset, std::int32_t& sum)
    {
        const std::int64_t wide = std::int64_t { position } + offset;
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
            return false;
        sum = static_cast<std::int32_t>(wide);
        return true;
    }
}

void CCmdEMMEbyPositionIsInHoopArea::doExecute()
{
    EBYI::IEbyHoop* hoop = EBYI::IEbyHoop::getInstance();
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (hoop != nullptr && offsetFits(hoop->getPositionX(), mPositionX, x)
        && offsetFits(hoop->getPositionY(), mPositionY, y) && hoop->isPointInCurrentHoop(x, y))
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace EMMCmd
