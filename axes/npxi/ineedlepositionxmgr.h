#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <string>

namespace NPXI {

// The needle position X's manager ("NPX").
class INeedlePositionXMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "NPX";

    std::string getName() const override { return kName; }

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(INeedlePositionXMGR* manager);
    // The manager, or null; handing it out resolves a relation to it.
    static INeedlePositionXMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(INeedlePositionXMGR* manager);
};

} // namespace NPXI
