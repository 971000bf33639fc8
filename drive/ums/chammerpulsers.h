#pragma once

#include "drive/ums/chammerobserver.h"
#include "messaging/msgi/cmsgtimer.h"

#include <cstdint>
#include <string>

namespace IOPI {
class IDigitalOutput;
}

namespace UMS {

// Pulses with the brake output.
class CPulseByBrake : public CHammerObserver::IPulser, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kClassName = "UMS_CPulseByBrake";
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override { describeTiming(sink); }
    bool initialize() override;
    void startPulse() override;
    void stopPulse() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

private:
    IOPI::IDigitalOutput* mBrake = nullptr;
    std::uint32_t mCounterMs = 0;
};

// Pulses with a named output while the drive stands for the hammer; each
// interval starts low.
class CPulseByDigitalOut : public CHammerObserver::IPulser, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kClassName = "UMS_CPulseByDigitalOut";
    explicit CPulseByDigitalOut(CDrive* drive);
    const char* getClassName() const override { return kClassName; }
    // "DigitalOut", then the timing.
    void describe(SERI::ISerContext& sink) override;
    bool initialize() override;
    void startPulse() override;
    void stopPulse() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    std::string mDigitalOut;

private:
    CDrive* mDrive;
    IOPI::IDigitalOutput* mOutput = nullptr;
    std::uint32_t mCounterMs = 0;
};

// The same with an enable output, switched on DelayMs before the pulses;
// each interval starts high.
class CPulseByDigitalOutEnable : public CHammerObserver::IPulser, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kClassName = "UMS_CPulseByDigitalOutEnable";
    explicit CPulseByDigitalOutEnable(CDrive* drive);
    const char* getClassName() const override { return kClassName; }
    // "DigitalOut", "Enable", "DelayMs", then the timing.
    void describe(SERI::ISerContext& sink) override;
    bool initialize() override;
    void startPulse() override;
    void stopPulse() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    std::string mDigitalOut;
    std::string mEnable;
    std::int32_t mDelayMs = 10;

private:
    CDrive* mDrive;
    IOPI::IDigitalOutput* mOutput = nullptr;
    IOPI::IDigitalOutput* mEnableOutput = nullptr;
    bool mDelaying = false;
    std::uint32_t mCounterMs = 0;
};

// The pulses run in the hardware: the timing is written once as counts of
// its clock, the mode output switches them.
class CPulseByFpga : public CHammerObserver::IPulser {
public:
    static constexpr const char* kClassName = "UMS_CPulseByFpga";
    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override { describeTiming(sink); }
    bool initialize() override;
    void startPulse() override;
    void stopPulse() override;

    // (ms × 66000) / 4096.
    static std::uint32_t toCount(std::uint32_t ms);

private:
    IOPI::IDigitalOutput* mMode = nullptr;
};

} // namespace UMS
