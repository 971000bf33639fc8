#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "usp/usp/iswcparts.h"

#include <cstdint>
#include <memory>

namespace USP {

class CUsp2003StitchManager;

// The stitch manager's one-shot timer: its expiry reprocesses the
// combination. The timer's receiver is made at the first start, on the
// thread that starts it (the stitch manager's), not where the helper is
// built.
class CUsp2003StitchManagerHelper : public IStitchManagerHelper {
public:
    static constexpr std::uint32_t kDelayMs = 100;

    explicit CUsp2003StitchManagerHelper(CUsp2003StitchManager* manager);
    ~CUsp2003StitchManagerHelper() override;

    // Drops a pending expiry and arms the timer again.
    void restart() override;
    void start(CUsp2003StitchManager* manager);
    bool isArmed() const;
    // The timer's expiry: detaches and hands over to the stitch manager.
    void expired();

private:
    class CTimer;

    CUsp2003StitchManager* mManager;
    std::unique_ptr<CTimer> mTimer;
};

} // namespace USP
