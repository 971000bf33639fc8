#pragma once

#include "io/pfe/cuartoutputpoint.h"
#include "messaging/msgi/cmsgtimer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace PFE {

// The stitch-regulator foot on its serial line: it starts in its
// bootloader, identifies itself, reports its sensor's resolution and the
// fabric's displacement (from "PositionX" and "PositionY"), streams 's'
// records every 10 ms while measuring, and takes firmware page by page.
// With "Connected" off it answers nothing.
class CVsrOutputPoint : public CUartDevicePoint, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kStreamPeriodMs = 10;
    static constexpr const char* kSerialText = "0716000042";

    const char* getClassName() const override { return "VsrOutputPoint"; }
    void resolveOperands() override;
    // 1 while the sensor measures (its LED is on).
    double calculate() override;
    // The line's reset: stops the stream and empties the receive ring (a
    // pending read ends without data); the flash image stays.
    void reset() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    const std::vector<std::uint8_t>& getFlashImage() const { return mFlashImage; }

protected:
    void onCommand(const std::string& command) override;

private:
    void applicationCommand(const std::string& command);
    void bootloaderCommand(const std::string& command);
    void setMeasuring(double value);
    void startStream();
    void stopStream();
    // Counts of the movement since the last reading.
    void computeDisplacement();
    std::string resolutionAnswer(char letter, CExpression* resolution);

    CExpression* mConnected = nullptr;
    CExpression* mPositionX = nullptr;
    CExpression* mPositionY = nullptr;
    CExpression* mResolutionX = nullptr;
    CExpression* mResolutionY = nullptr;
    CExpression* mBehavior = nullptr;

    // Guarded by the network lock.
    double mMeasuring = 0.0;
    // The device's state, guarded by mStateLock: commands come on the
    // control software's thread, the stream on the emulator's.
    std::recursive_mutex mStateLock;
    bool mTimerRunning = false;
    float mLastX = 0.0F;
    float mLastY = 0.0F;
    std::int32_t mCountX = 0;
    std::int32_t mCountY = 0;
    std::vector<std::uint8_t> mFlashImage;
    // Kept per foot rather than once for the class: a network holds one foot
    // for the whole run, so the two cannot be told apart from outside.
    bool mApplicationRunning = false;
    std::uint16_t mFlashAddress = 0;
    std::optional<std::size_t> mReadPosition;
};

} // namespace PFE
