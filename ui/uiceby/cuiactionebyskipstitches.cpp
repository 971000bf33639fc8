/*
 * Turns the last knob increment into a whole, signed stitch count and posts it to the control.
 */
#include "ui/uiceby/cuiactionebyskipstitches.h"

#include "ui/uiceby/cuicebycontrol.h"

#include <cmath>
#include <limits>

namespace UICEby {

// Examples: 0.4 and 10.0 give 1, 10.7 gives 10, -12.5 gives -12; 0, NaN and the infinities give 0.
std::int32_t CUIActionEbySkipStitches::stitchesFor(float value)
{
    if (value > 0.0F && value <= 10.0F)
        return 1;
    if (value < 0.0F && value >= -10.0F)
        return -1;
    // The value comes from a knob or a script: beyond the range it saturates.
    if (!std::isfinite(value))
        return 0;
    const double truncated = std::trunc(static_cast<double>(value));
    // Limits are tested before the cast, because converting an out-of-range floating value to an
    // integer is undefined.
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(truncated);
}

void CUIActionEbySkipStitches::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    const float argument = mArgument;
    // Reset so that a later press without a turn posts 0.
    mArgument = 0.0F;
    if (mControl != nullptr)
        mControl->postSkipStitches(stitchesFor(argument));
}

} // namespace UICEby
