#pragma once

#include "frame/symi/isubsystemmgr.h"

namespace LMSI {

// The length measurement's manager ("LMS").
class ILengthMeasurementSystemMGR : public SYMI::ISubSystemMGR {
public:
    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(ILengthMeasurementSystemMGR* manager);
    // The manager, or null while none is registered.
    static ILengthMeasurementSystemMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(ILengthMeasurementSystemMGR* manager);
};

} // namespace LMSI
