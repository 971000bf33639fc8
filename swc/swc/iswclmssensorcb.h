#pragma once

#include "swc/swc/aswcobject.h"

#include <cstdint>

namespace SWC {

class ISwcOperations;

// What the controller asks of its length-measurement sensor callback.
class ISwcLMSSensorCB : public ASwcObject {
public:
    // False when its chart does not start.
    virtual bool startBehavior() = 0;
    virtual void setOperations(ISwcOperations* operations) = 0;
    // Posts a new sensor value, in sensor counts, to itself.
    virtual void postSensorValue(std::int32_t counts) = 0;
    // The length-measurement foot is among the recommended or alternative
    // feet.
    virtual void signalPresserFootIsPossible() = 0;
};

} // namespace SWC
