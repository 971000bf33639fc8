#pragma once

namespace UMSI {

// The shaft's angle in degrees, from the main-shaft encoder.
class IActualPosition {
public:
    virtual ~IActualPosition() = default;
    // False when the position cannot be read.
    virtual bool getPosition(double& angle) = 0;
};

} // namespace UMSI
