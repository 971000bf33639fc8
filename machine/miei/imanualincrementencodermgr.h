#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <cstdint>
#include <string>

namespace MIEI {

class IManualIncrementEncoder;

// The manual increment encoders' manager ("MIE").
class IManualIncrementEncoderMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "MIE";

    std::string getName() const override { return kName; }

    // The knob whose code is the low 16 bits of code, or null.
    virtual IManualIncrementEncoder* getEncoder(std::uint32_t code) = 0;

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void registerInstance(IManualIncrementEncoderMGR* manager);
    // The manager, or null; handing it out resolves a relation to it.
    static IManualIncrementEncoderMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(IManualIncrementEncoderMGR* manager);
};

} // namespace MIEI
