#pragma once

#include "drive/umsi/iactualposition.h"

#include <cstdint>

namespace IOPI {
class IMachinePosition;
}

namespace UMS {

// The shaft's angle in whole degrees; the process's IActualPosition while it
// lives.
class CActualPosition : public UMSI::IActualPosition {
public:
    CActualPosition(IOPI::IMachinePosition* position, std::uint32_t encoderSize);
    ~CActualPosition() override;

    bool getPosition(double& angle) override;

    // The process's instance, or null.
    static UMSI::IActualPosition* getInstance();

private:
    IOPI::IMachinePosition* mPosition;
    std::uint32_t mEncoderSize;
};

} // namespace UMS
