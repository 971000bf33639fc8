#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "ui/uif/cuifmodelcb.h"

namespace UICSim {

class CUICSimModelPFEItem;

// Fills the emulated bobbin while the emulated winder motor runs: a fifth
// of a bobbin a second, up to full.
class CUICSimBobbinWinder : public UIF::CUIFModelCB, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kFillPeriodMs = 1000;
    static constexpr double kFillStep = 0.2;

    CUICSimBobbinWinder();
    ~CUICSimBobbinWinder() override;

    void modelChanged() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    bool isFillTimerRunning() const { return mFillTimerRunning; }

private:
    CUICSimModelPFEItem* mFillLevelModel;
    CUICSimModelPFEItem* mMotorModel;
    bool mFillTimerRunning = false;
};

} // namespace UICSim
