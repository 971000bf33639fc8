#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "swc/swc/iswcmodechanger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace SWC {

class CSewingControllerMGR;
class CStitchManager;
class CSwcMode;
class ISewingController;

// Owns the sewing controller and its four sewing modes and follows the
// system's run modes: the manager posts an entry event for each run-mode
// entry and dispatches the prepare trigger before each change. Silences the
// controller during service work and prepares the shutdown. SWC thread only.
class CSwcModeChanger : public ISwcModeChanger {
public:
    // Makes the controller over (name, stitch manager, manager).
    using CControllerFactory = std::function<std::unique_ptr<ISewingController>(
        const std::string& name, CStitchManager* stitchManager, CSewingControllerMGR* manager)>;

    CSwcModeChanger(std::string name, CStitchManager* stitchManager, CSewingControllerMGR* manager, OMThread* thread,
        const CControllerFactory& makeController);
    ~CSwcModeChanger() override;

    bool readConfiguration() override;
    bool initialize() override;
    void start() override;
    void prepareModeChange(std::int32_t runMode, std::int32_t subMode) override;
    bool isInSewingMode() const override { return mInSewingMode; }
    bool isSewingSilent() const override { return mSilent; }

    // The guards of the prepare trigger.
    virtual bool isSilentTarget(std::int32_t runMode, std::int32_t subMode) const;
    virtual bool isIdleTarget(std::int32_t runMode, std::int32_t subMode) const;
    virtual bool isButtonholeCalibrationTarget(std::int32_t runMode, std::int32_t subMode) const;
    virtual bool isWorkingTarget(std::int32_t runMode, std::int32_t subMode) const;
    bool isLeavingSewingTarget(std::int32_t runMode, std::int32_t subMode) const;

    ISewingController* getController() const { return mController.get(); }
    CSwcMode* getCurrentMode() const { return mCurrentMode; }
    CSwcMode* getRegularMode() const { return mRegular.get(); }
    CSwcMode* getServiceBalanceAdjustmentMode() const { return mServiceBalanceAdjustment.get(); }
    CSwcMode* getVsrMode() const { return mVsr.get(); }
    CSwcMode* getVsrFreeHandMode() const { return mVsrFreeHand.get(); }
    std::int32_t getCurrentRunMode() const { return mCurrentRunMode; }
    std::int32_t getCurrentSubMode() const { return mCurrentSubMode; }
    // The name of the active leaf state, "" before the start.
    std::string getStateName() const;

private:
    struct Chart;

    void switchMode(CSwcMode* mode);
    void rearmNotifications();
    void finishSilent(std::int32_t subMode);
    // Stops the current mode for the run mode that is prepared and forgets it.
    void leaveSewing(std::int32_t runMode, std::int32_t subMode);
    void trace(const char* text, bool warning = false) const;

    std::string mName;
    CSewingControllerMGR* mManager;
    CStitchManager* mStitchManager;
    std::int32_t mPendingRunMode = 10;
    std::int32_t mPendingSubMode = 0;
    bool mInSewingMode = false;
    bool mSilent = false;
    bool mRestoreImmediatelyBeforeStart = false;
    std::int32_t mCurrentRunMode = 10;
    std::int32_t mCurrentSubMode = 0;
    std::unique_ptr<ISewingController> mController;
    std::unique_ptr<CSwcMode> mVsrFreeHand;
    std::unique_ptr<CSwcMode> mVsr;
    std::unique_ptr<CSwcMode> mRegular;
    std::unique_ptr<CSwcMode> mServiceBalanceAdjustment;
    CSwcMode* mCurrentMode = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
