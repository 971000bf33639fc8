/*
 * Works out distances, start points and deltas of drive-speed items. An item holds its target and
 * the delta leading to it, so the start is target less delta. Delta changes here go through
 * setDelta, which has the length recomputed that isTooLong reads.
 */
#include "embroidery/emmcmd/itemgeometry.h"

#include "embroidery/ebyi/idrivespeeditem.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/icmd.h"

#include <cmath>

namespace EMMCmd {

std::int32_t roundedDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // Subtracting as double avoids integer overflow for points far apart. Adding 0.5 before the
    // cast rounds: offsets 3 and 4 give 5, 1 and 1 give 1.
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    return static_cast<std::int32_t>(std::sqrt(dx * dx + dy * dy) + 0.5);
}

std::int32_t startX(EBYI::IDriveSpeedItem& item) { return item.getTargetX() - item.getDeltaX(); }

std::int32_t startY(EBYI::IDriveSpeedItem& item) { return item.getTargetY() - item.getDeltaY(); }

void setDelta(EBYI::IDriveSpeedItem& item, std::int32_t dx, std::int32_t dy)
{
    item.setDeltaX(dx);
    item.setDeltaY(dy);
    item.computeLength();
}

void setDeltaFrom(EBYI::IDriveSpeedItem& item, std::int32_t x, std::int32_t y)
{
    setDelta(item, item.getTargetX() - x, item.getTargetY() - y);
}

bool halveDelta(EBYI::IDriveSpeedItem& item)
{
    // The target stays, so the start moves towards it. Division truncates towards zero: (5, -3)
    // becomes (2, -1), while (1, 0) becomes (0, 0) and returns false, so repeated halving comes to
    // an end.
    setDelta(item, item.getDeltaX() / 2, item.getDeltaY() / 2);
    return item.getDeltaX() != 0 || item.getDeltaY() != 0;
}

bool isTooLong(EBYI::IDriveSpeedItem& item, std::int32_t maxLength)
{
    return item.getLength() > maxLength && (item.getDeltaX() != 0 || item.getDeltaY() != 0);
}

void setSessionVariable(CMDI::ICmd& command, const std::string& name, double value)
{
    if (CMDI::CCmdSession* session = command.getSession())
        session->getVariableContext(true)->setVariable(name, value);
}

} // namespace EMMCmd
