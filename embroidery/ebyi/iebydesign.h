#pragma once

#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>

namespace EBYI {

class IDriveSpeedItem;

// The design driver: keeps the stitch data of the design to embroider and
// turns it stitch by stitch into module moves. The installed module command
// manager makes it; the embroidery manager registers it. The stitch count
// and the current stitch index may be asked from any thread (the power-down
// write asks them): a driver reads them under the lock its stitch-data
// handler takes.
class IEbyDesign {
public:
    virtual ~IEbyDesign() = default;
    virtual std::int32_t updateDriveSpeeds() { return 0; }
    virtual void deactivate() = 0;
    virtual void doInitialize(SYMI::CConfirmationTokenPtr token) = 0;
    virtual void doPrepareTermination(SYMI::CConfirmationTokenPtr token) = 0;
    virtual bool doReadConfiguration() = 0;
    virtual bool doResolveRelations() = 0;
    virtual void clearDriveSpeedItems() {}
    virtual void activate() = 0;
    virtual IDriveSpeedItem* getDriveSpeedItem(std::int32_t index) = 0;
    virtual IDriveSpeedItem* getFirstDriveSpeedItem() = 0;
    virtual bool isCalibrationAllowedHoop() { return false; }
    virtual bool isCalibrationCheckHoop() { return false; }
    virtual std::int32_t getCurrentLayerIndex() = 0;
    virtual std::int32_t getRemainingLayerTime() = 0;
    virtual std::int32_t getStitchCount() = 0;
    virtual std::int32_t getCurrentStitchIndex() = 0;
    virtual std::int32_t getStitchX(std::int32_t index) = 0;
    virtual std::int32_t getStitchY(std::int32_t index) = 0;
    virtual std::int32_t getRemainingDesignTime() = 0;
    virtual bool insertDriveSpeedItem(std::int32_t index, IDriveSpeedItem* item) = 0;
    virtual void LoadDataBuffer() {}
    virtual std::int32_t loadNextDriveSpeedItem() { return 0; }
    virtual void pushFrontDriveSpeedItem(IDriveSpeedItem* item) = 0;

    // A plain global, written in the embroidery manager's create step.
    static IEbyDesign* getInstance();
    static void setInstance(IEbyDesign* design);
};

} // namespace EBYI
