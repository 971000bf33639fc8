#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// Measures the main shaft's speed from the period between two entries of
// the window "EMM_TriggeredMoveControl", watched while the machine
// embroiders. Made and run on the design driver's thread.
class CEstimateDriveSpeed : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                            public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
public:
    static constexpr const char* kWindowName = "EMM_TriggeredMoveControl";

    CEstimateDriveSpeed();
    ~CEstimateDriveSpeed() override;

    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

    // Revolutions per minute; 0 with the Error line while the window is
    // not watched.
    std::int32_t getCurrentSpeed() const;
    bool isWindowRegistered() const { return mWindowIsRegistered; }
    std::int32_t getTimeInWindowUs() const { return mTimeInWindowUs; }

private:
    std::uint64_t mEntryTime = 0;
    bool mEntrySeen = false;
    std::int32_t mTimeInWindowUs = 1;
    bool mWindowIsRegistered = false;
    std::string mWindowName = kWindowName;
    std::int32_t mPeriodUs = 1;
};

} // namespace EMMCmd
