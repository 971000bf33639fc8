#pragma once

#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/msgi/cmsgtimer.h"

#include <atomic>
#include <cstdint>

namespace EMMCmdNG {

// Whether the hoop is being changed: set for the hold time from a report
// of AttachEmbroideryHoop; reports within the hold time do not extend it.
class CEbyHoopState : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                      public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::int32_t kHoldTimeMs = 2000;

    // Made on first use; the module command manager releases it.
    static CEbyHoopState& getInstance();
    static void release();
    // Whether the watch, if the manager made one, sees a hoop change; it
    // makes none, so that no watch is left on a script's thread.
    static bool isHoopChanging();

    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;
    bool isChanging() const { return mChanging.load(); }

private:
    CEbyHoopState();

    std::atomic<bool> mChanging { false };
    std::int32_t mHoldTime = kHoldTimeMs;
};

} // namespace EMMCmdNG
