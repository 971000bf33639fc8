#pragma once

#include "parameters/pari/paramid.h"

#include <cstdint>

namespace EMMCmd {

// The speed-related parameters of the embroidery classes, each read afresh
// from the latest published values, with a fixed answer for a parameter
// without a value. Stateless: safe from any thread.
class CDriveSpeedParameters {
public:
    // Made on first use; the module command manager deletes it.
    static CDriveSpeedParameters& getInstance();
    static void deleteInstance();

    // Basting stitches are asked for and the colour layer being embroidered
    // is the first.
    bool isBastingLayerActive() const;
    std::int32_t getSpeedLimit() const;
    std::int32_t getSpeedLimitMax() const;
    std::int32_t getSpeedLimitMin() const;
    bool isDraftMode() const;
    bool isEnduranceTestActive() const;
    // The embroidery tension with the offsets that have values; 0 without
    // a tension.
    double getThreadTension() const;
    std::int32_t getSliderPosition() const;
    std::int32_t getSliderPositionMax() const;
    std::int32_t getModuleCorrectionOffsetX() const;
    std::int32_t getModuleCorrectionOffsetY() const;
    bool isStopForManualCut() const;
    bool isThreadlessStitching() const;

    // The effective value, or the fallback.
    static std::int32_t readInt(PARI::PARAM_ID id, std::int32_t fallback);
    static bool readBool(PARI::PARAM_ID id, bool fallback);
    // False, leaving the value, without one.
    static bool readDouble(PARI::PARAM_ID id, double& value);
    // The current dynamic or static limit, or the fallback.
    static std::int32_t readMin(PARI::PARAM_ID id, std::int32_t fallback);
    static std::int32_t readMax(PARI::PARAM_ID id, std::int32_t fallback);
};

} // namespace EMMCmd
