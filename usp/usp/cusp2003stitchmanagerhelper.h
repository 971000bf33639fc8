#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "usp/usp/iswcparts.h"

#include <cstdint>

namespace USP {

class CUsp2003StitchManager;

// The stitch manager's one-shot timer: its expiry reprocesses the
// combination on the stitch manager's thread.
class CUsp2003StitchManagerHelper : public IStitchManagerHelper, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kDelayMs = 100;

    explicit CUsp2003StitchManagerHelper(CUsp2003StitchManager* manager);

    // Drops a pending expiry and arms the timer again.
    void restart() override;
    void start(CUsp2003StitchManager* manager);
    void onMessage(const MSGI::CMsgTimer& message) override;

private:
    CUsp2003StitchManager* mManager;
};

} // namespace USP
