#pragma once

#include "axes/pcsi/pcsrecords.h"
#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>

namespace PFPI {

// Decides once per control cycle where the presser-foot stepper should
// stand for the set pressure.
class IPresserFootControlUnit {
public:
    virtual ~IPresserFootControlUnit() = default;
    // True when a target (mm) was produced.
    virtual bool calculate(const PCSI::CPresserFootSample& sample, float& target) = 0;
    virtual void initialize(SYMI::CConfirmationTokenPtr token) = 0;
    virtual bool readConfiguration() = 0;
    // Percent of the pressure range.
    virtual void setPressure(std::int32_t percent) = 0;
};

// Makes the regulating control unit; the same one on every call.
class IPresserFootControlFactory {
public:
    virtual ~IPresserFootControlFactory() = default;
    virtual IPresserFootControlUnit* createControlUnit() = 0;

    // The process-wide factory, set by the start-up routine; null when none.
    static void setInstance(IPresserFootControlFactory* factory);
    static IPresserFootControlFactory* getInstance();
};

} // namespace PFPI
