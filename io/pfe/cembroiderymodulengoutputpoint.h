#pragma once

#include "io/pfe/cuartoutputpoint.h"

#include <string>

namespace PFE {

// The newer embroidery-module generation. A move's answer is held while
// "EFControl" is set (the module moves) and follows once when it falls to
// 0. A command shorter than what it carries, or unknown, is refused with
// NAK. With "Connected" off it answers nothing at all.
class CEmbroideryModuleNGOutputPoint : public CUartDevicePoint {
public:
    const char* getClassName() const override { return "EmbroideryModuleNGOutputPoint"; }
    void resolveOperands() override;
    // EFControl; at 0 a held answer goes out.
    double calculate() override;

    // The serial text of the identification answer for a module type.
    static std::string getSerialText(std::int32_t moduleType);
    std::uint32_t getStoredX() const { return mStoredX; }
    std::uint32_t getStoredY() const { return mStoredY; }

protected:
    void onCommand(const std::string& command) override;

private:
    // No module type, or 0.
    bool isModuleAbsent();
    std::int32_t moduleType();
    void refuse(const char* trace);
    void holdMoveAnswer(const std::string& command, char letter);
    void sendWordAnswer(char letter, std::uint32_t value);
    void sendInfoAnswer(const std::string& command);
    void storeExchangePosition();
    std::uint8_t hoopType();

    CExpression* mConnected = nullptr;
    CExpression* mHoopType = nullptr;
    CExpression* mModuleType = nullptr;
    CExpression* mEFControl = nullptr;
    CExpression* mExchangeX = nullptr;
    CExpression* mExchangeY = nullptr;
    // Guarded by the network lock.
    std::string mHeldAnswer;
    std::uint32_t mStoredX = 0;
    std::uint32_t mStoredY = 0;
};

} // namespace PFE
