#pragma once

namespace ESP {

class IEspDataProvider;

// One complete pass of the stitch recalculation over the provider's input:
// the stitches scaled by (sx, sy), satin and fill laid anew at the density
// multiplier, long satin stitches split at splitLength (mm, 0: off). The
// caller keeps sx and sy at 3 or below. Passes of the process run one after
// the other.
void RecalculateScaledStitches(float sx, float sy, float density, float splitLength, IEspDataProvider& provider);

} // namespace ESP
