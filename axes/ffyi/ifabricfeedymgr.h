#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <string>

namespace FFYI {

// The fabric feed Y's manager ("FFY").
class IFabricFeedYMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "FFY";

    std::string getName() const override { return kName; }

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(IFabricFeedYMGR* manager);
    // The manager, or null; handing it out resolves a relation to it.
    static IFabricFeedYMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IFabricFeedYMGR* manager);
};

} // namespace FFYI
