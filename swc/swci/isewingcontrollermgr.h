#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <cstdint>

namespace SWCI {

// The sewing controller's component manager, thread owner "SWC".
class ISewingControllerMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second
    // one or null is a program error.
    static void setInstance(ISewingControllerMGR* instance);
    // The manager, or null; handing it out resolves a relation to it.
    static ISewingControllerMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(ISewingControllerMGR* instance);

    // Whether the mode changer is in its sewing mode, in its silent sewing
    // state.
    virtual bool isInSewingMode() const = 0;
    virtual bool isSewingSilent() const = 0;

    // Classifications of a system mode; any thread, no side effect.
    static bool isIdleSewingMode(std::int32_t runMode, std::int32_t subMode);
    static bool isButtonholeCalibrationMode(std::int32_t runMode, std::int32_t subMode);
    static bool isSilentSewingMode(std::int32_t runMode, std::int32_t subMode);
    static bool isWorkingSewingMode(std::int32_t runMode, std::int32_t subMode);
};

} // namespace SWCI
