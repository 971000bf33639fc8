#pragma once

#include "io/pfe/cuartoutputpoint.h"

#include <string>
#include <vector>

namespace PFE {

// The newer embroidery-module generation. A move's answer is held while
// "EFControl" is set (the needle is in the fabric) and follows once when it
// falls to 0; while the drive moves or "ShaftTurning" is set every move
// waits for the next fall, so the hoop moves once per stitch. A command shorter than what it carries, or unknown, is refused with
// NAK. With "Connected" off it answers nothing at all.
//
// The byte 0x7F starts its serial bootloader (answer 0x79), which takes
// Get, Get Version, Get ID, Read Memory, Write Memory, the global Extended
// Erase and Go over a flash of kFlashSize bytes from kFlashStart; each
// step of a memory command is one write, and anything malformed or outside
// the flash is refused with 0x1F. Go and a disconnection return to the
// application.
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

    static constexpr std::uint32_t kFlashStart = 0x8000000;
    static constexpr std::uint32_t kFlashSize = 0x40000;
    static constexpr std::uint8_t kBootAck = 0x79;
    static constexpr std::uint8_t kBootNack = 0x1F;

    bool isInBootloader() const { return mBootStep != EBootStep::eApplication; }
    // The flash byte at an address (0xFF where nothing was written).
    std::uint8_t getFlashByte(std::uint32_t address) const;

protected:
    void onCommand(const std::string& command) override;

private:
    enum class EBootStep { eApplication, eCommand, eWriteAddress, eWriteData, eReadAddress, eReadCount };

    void onBootloaderCommand(const std::string& command);
    void onBootloaderStep(const std::string& command);
    // True when the command pair is a code and its complement.
    static bool isCommandPair(const std::string& command);
    // The address of an address step; false when malformed or off the flash.
    static bool readAddress(const std::string& command, std::uint32_t& address);
    // No module type, or 0.
    bool isModuleAbsent();
    std::int32_t moduleType();
    void refuse(const char* trace);
    void holdMoveAnswer(const std::string& command, char letter);
    void sendWordAnswer(char letter, std::uint32_t value);
    void sendInfoAnswer(const std::string& command);
    void storeExchangePosition();
    std::uint8_t hoopType();
    bool isShaftTurning() const;

    CExpression* mConnected = nullptr;
    CExpression* mHoopType = nullptr;
    CExpression* mModuleType = nullptr;
    CExpression* mEFControl = nullptr;
    CExpression* mShaftTurning = nullptr;
    CExpression* mExchangeX = nullptr;
    CExpression* mExchangeY = nullptr;
    // Guarded by the network lock.
    std::string mHeldAnswer;
    double mLastEFControl = 0.0;
    std::uint32_t mStoredX = 0;
    std::uint32_t mStoredY = 0;
    // The bootloader's state; written only by the writer's thread.
    EBootStep mBootStep = EBootStep::eApplication;
    std::uint32_t mBootAddress = 0;
    // Grows with what is written; erased bytes read 0xFF.
    std::vector<std::uint8_t> mFlash;
};

} // namespace PFE
