#pragma once

#include "io/pfe/cuartoutputpoint.h"

#include <string>

namespace PFE {

// The first embroidery-module generation on its serial line. With
// "Connected" off it answers nothing at all.
class CEmbroideryModuleANSOutputPoint : public CUartDevicePoint {
public:
    const char* getClassName() const override { return "EmbroideryModuleANSOutputPoint"; }
    void resolveOperands() override;
    double calculate() override { return 0.0; }

protected:
    void onCommand(const std::string& command) override;

private:
    // Hoop code | 0x40, | 0x80 with the free arm attached.
    std::string status();
    void sendIdentification(char subCode);

    CExpression* mConnected = nullptr;
    CExpression* mFreearmAttached = nullptr;
    CExpression* mHoopType = nullptr;
    CExpression* mEFControl = nullptr;
    std::uint8_t mHoopCode = 0;
    bool mActive = false;
};

} // namespace PFE
