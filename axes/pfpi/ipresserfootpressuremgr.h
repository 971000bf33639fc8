#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <string>

namespace PFPI {

// The presser-foot pressure component's manager ("PFP").
class IPresserFootPressureMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "PFP";

    std::string getName() const override { return kName; }

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(IPresserFootPressureMGR* manager);
    // The manager, or null.
    static IPresserFootPressureMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IPresserFootPressureMGR* manager);
};

} // namespace PFPI
