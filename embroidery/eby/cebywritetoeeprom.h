#pragma once

#include "embroidery/ebyi/cmsgebystitchingstopped.h"

#include <cstdint>

namespace EBY {

// Keeps the stitch index of an interrupted embroidery in EEPROM header
// word 14 (-1 for none), when stitching stops and at power-down, so that
// the embroidery can be resumed.
class CEbyWriteToEeprom : public EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedReceiver {
public:
    static constexpr std::int32_t kStitchIndexWord = 14;
    static constexpr std::int32_t kNoStitchIndex = -1;
    // Stitching was stopped for good: nothing to resume.
    static constexpr std::int32_t kStoppedForGood = 1;

    CEbyWriteToEeprom() = default;

    // Embroidery, or the service modes that embroider.
    static bool isEmbroideryMode();
    void onMessage(const EBYI::CMsgEBYStitchingStopped& message) override;
    // On the power-down observer's thread: the stop reason of the last stop.
    void writeStitchIndexOnPowerDown();
    void writeStitchIndex(std::int32_t value);

private:
    void writeAfterStop(std::int32_t stopReason);
};

} // namespace EBY
