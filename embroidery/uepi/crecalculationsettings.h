#pragma once

namespace UEPI {

// How a design's stitches are recalculated; the recalculation service gets
// the record unchanged.
struct CRecalculationSettings {
    float lengthLimit = 8.0F;
    bool forced = false;
    float factor = 1.0F;
    // True for a new design and right after recalculated stitches were stored.
    bool applied = true;

    // An unordered factor counts as different from 1.
    bool requiresRecalculation() const { return !applied && (forced || !(factor == 1.0F)); }
};

} // namespace UEPI
