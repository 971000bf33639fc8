#pragma once

#include <cstdint>
#include <string>

namespace CMDI {
class ICmd;
}

namespace EBYI {
class IDriveSpeedItem;
}

namespace EMMCmd {

// What the tie-on and tie-off commands do to items, in integer design
// coordinates.

// The length from (x0, y0) to (x1, y1), rounded.
std::int32_t roundedDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// The item's start point: target less delta.
std::int32_t startX(EBYI::IDriveSpeedItem& item);
std::int32_t startY(EBYI::IDriveSpeedItem& item);
// Sets the delta and the length that goes with it.
void setDelta(EBYI::IDriveSpeedItem& item, std::int32_t dx, std::int32_t dy);
// The delta from the given point to the item's target.
void setDeltaFrom(EBYI::IDriveSpeedItem& item, std::int32_t x, std::int32_t y);
// Halves the delta (toward zero) and answers whether anything is left to
// halve afterwards: a zero delta cannot get shorter, whatever the limit.
bool halveDelta(EBYI::IDriveSpeedItem& item);
// The item's length is above the limit and halving can still shorten it.
bool isTooLong(EBYI::IDriveSpeedItem& item, std::int32_t maxLength);
// Writes a variable of the command's session.
void setSessionVariable(CMDI::ICmd& command, const std::string& name, double value);

} // namespace EMMCmd
