#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "messaging/msgi/cmsgtimer.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablelong.h"

#include <array>
#include <cstdint>

namespace UMS {

// Adds up how long the pulsed brake was on in the last ObservingTimeS
// seconds, once a second, and raises "Brake OverHeat" when the sum passes
// MaxBrakeTimeMs; again at every drive state while it stays above.
class CBrakeObserver : public MSGI::CMsgTimer::CMsgTimerReceiver,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                       public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "UMS_CBrakeObserver";
    static constexpr std::int32_t kSlotCount = 1000;
    static constexpr std::uint32_t kTickMs = 1000;

    // On the drive's thread; the once-a-second count runs from here on.
    CBrakeObserver();
    ~CBrakeObserver() override;

    void addBrakeTime(std::int32_t ms);
    // ObservingTimeS outside the ring (1 to 1000) is brought into it, with a
    // warning.
    void checkConfiguration();
    bool isOverHeated() const { return mOverHeat; }

    void onMessage(const MSGI::CMsgTimer& tick) override;
    void onMessage(const UMSI::CMsgUMSDriveState& state) override;

    const char* getClassName() const override { return kClassName; }
    // "MaxBrakeTimeMs", "ObservingTimeS", "Log".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t mMaxBrakeTimeMs = 30000;
    std::int32_t mObservingTimeS = 1000;
    bool mLog = false;

private:
    void raiseOverHeat();

    std::array<std::int32_t, kSlotCount> mSlots {};
    std::int32_t mCurrentSlot = 0;
    bool mOverHeat = false;
    std::uint16_t mObjectId = 1;
    TCSI::CObservableLong mBrakeTime;
};

} // namespace UMS
