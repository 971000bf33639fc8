#pragma once

#include "drive/ums/cwindowcb.h"
#include "messaging/msgi/cmsgtimer.h"

#include <cstdint>
#include <string>

namespace UMS {

class CManager2Encoder;
class ISpeedMeasureCB;

// Measures the shaft speed from the encoder steps moved between two
// measurements, whole turns counted by the entries into
// "MMP_SpeedMeasuring". A 200 ms timer counts the period; with the period
// of 500 ms a measurement falls on every fourth tick, 800 ms apart.
class CSpeedMeasuring : public CWindowCB, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kWindowName = "MMP_SpeedMeasuring";
    static constexpr std::int32_t kTickMs = 200;
    static constexpr std::uint32_t kHighestSpeed = 5000;

    // On the window encoder manager's thread; the manager must have the
    // window.
    CSpeedMeasuring(std::int32_t periodMs, ISpeedMeasureCB* callback, CWindowEncoderManager* manager);
    ~CSpeedMeasuring() override;

    void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
        UMSI::CWindow2ReceiverList* list) override;
    void onMessage(const MSGI::CMsgTimer&) override;

    void measure();
    std::int32_t getLastSpeed() const { return mLastSpeed; }

private:
    std::int32_t mRevolutions = 0;
    std::int32_t mElapsedMs = 0;
    std::int32_t mLastDirection = 0;
    std::uint32_t mEncoderSize = 0;
    std::int32_t mStampIndex = 1;
    std::int32_t mPeriodMs;
    std::int32_t mLastSpeed = 0;
    std::uint64_t mStamps[2] = { 0, 0 };
    std::uint32_t mLastStep = 0;
    CManager2Encoder* mWindow = nullptr;
    ISpeedMeasureCB* mCallback;
};

} // namespace UMS
