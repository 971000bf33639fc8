#pragma once

#include "embroidery/ebyi/iembroiderymgr.h"

#include <memory>

namespace EBY {

class CEbyControl;
class CEbyMachineObserver;
class CEbyWriteToEeprom;

// The manager of the embroidery side, thread owner "EBY": it registers the
// design driver and the module hoop of the installed module command
// manager, loads the parameter set "EBY", checks the module connection
// during calibration, sets the thread tension on entering embroidery and
// keeps the stitch index of an interrupted embroidery.
class CEmbroideryMGR : public EBYI::IEmbroideryMGR {
public:
    static constexpr int kOwnerId = 13;

    CEmbroideryMGR();
    ~CEmbroideryMGR() override;

    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CEbyControl* getControl() const { return mControl.get(); }
    CEbyMachineObserver* getMachineObserver() const { return mMachineObserver.get(); }
    CEbyWriteToEeprom* getEepromWriter() const { return mEepromWriter.get(); }

private:
    std::unique_ptr<CEbyControl> mControl;
    std::unique_ptr<CEbyMachineObserver> mMachineObserver;
    std::unique_ptr<CEbyWriteToEeprom> mEepromWriter;
};

} // namespace EBY
