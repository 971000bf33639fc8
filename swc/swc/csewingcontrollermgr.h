#pragma once

#include "frame/symi/erunmodes.h"
#include "swc/swc/iswcmodechanger.h"
#include "swc/swci/isewingcontrollermgr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class OMThread;

namespace SWC {

class CSewingControllerMGR;

// The two top objects of the sewing controller, made on the SWC thread in
// the create step: the stitch manager first, then the mode changer, which
// makes the controller and the sewing modes.
struct CSwcParts {
    std::unique_ptr<IStitchManager> mStitchManager;
    std::unique_ptr<ISwcModeChanger> mModeChanger;
};
using CSwcPartsFactory = std::function<CSwcParts(CSewingControllerMGR& manager, OMThread* thread)>;

// The component manager of the sewing controller, thread owner "SWC": it
// turns each lifecycle step into a call on the mode changer and the stitch
// manager. Without a factory of its own it makes the standard parts; before
// the create step every step finds no mode changer (reading the
// configuration fails).
class CSewingControllerMGR : public SWCI::ISewingControllerMGR {
public:
    static constexpr std::int32_t kOwnerId = 13;

    explicit CSewingControllerMGR(CSwcPartsFactory factory = {});
    ~CSewingControllerMGR() override;

    std::string getName() const override { return "SWC"; }
    std::int32_t getOwnerId() const { return kOwnerId; }
    bool wantsWinThread() const override { return false; }
    // The owner id is the default priority, as with every manager.
    int getDefaultPriority() const override { return kOwnerId; }
    int getDefaultStackSize() const override { return 0; }

    void doCreateSubSystem() override;
    // True when a persistence manager is registered.
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doPrepareModeChange(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    void doEnterSewingMode(SYMI::CConfirmationTokenPtr token) override;
    void doEnterEmbroideryMode(SYMI::CConfirmationTokenPtr token) override;
    void doEnterServiceMode(SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doEnterStitchRegulatorMode(SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;

    // The service balance adjustment for run mode 2 or 4 sub mode 109.
    void enterServiceBalanceAdjustmentMode(SYMI::CConfirmationTokenPtr token);

    bool isInSewingMode() const override;
    bool isSewingSilent() const override;

    IStitchManager* getStitchManager() const { return mParts.mStitchManager.get(); }
    ISwcModeChanger* getModeChanger() const { return mParts.mModeChanger.get(); }

private:
    // The chart the run-mode entries go to; its absence is an assertion.
    ISwcModeChanger* modeChangerForEntry() const;

    CSwcPartsFactory mFactory;
    CSwcParts mParts;
};

} // namespace SWC
