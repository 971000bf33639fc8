#pragma once

#include "embroidery/ebyi/iebydesign.h"

#include <memory>

class OMThread;

namespace EMMCmdNG {
class CEbyDesignNG;
}
namespace EMMCmdUART {
class CSpeedStitchLength;
}

namespace EMMCmdTansel {

class CEbyDesignTansel;

// The design driver the embroidery manager sees while the first-generation
// manager is installed: it holds the drivers of both module generations
// and forwards to the one of the attached module, the first generation's
// until a serial number says otherwise. Both drivers run their receivers
// on the embroidery manager's thread.
class CEbyDesignSelector : public EBYI::IEbyDesign {
public:
    explicit CEbyDesignSelector(OMThread* thread);
    ~CEbyDesignSelector() override;

    std::int32_t updateDriveSpeeds() override;
    // The selector itself stays active.
    void deactivate() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTermination(SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;
    void clearDriveSpeedItems() override;
    void activate() override {}
    EBYI::IDriveSpeedItem* getDriveSpeedItem(std::int32_t index) override;
    EBYI::IDriveSpeedItem* getFirstDriveSpeedItem() override;
    bool isCalibrationAllowedHoop() override;
    bool isCalibrationCheckHoop() override;
    std::int32_t getCurrentLayerIndex() override;
    std::int32_t getRemainingLayerTime() override;
    std::int32_t getStitchCount() override;
    std::int32_t getCurrentStitchIndex() override;
    std::int32_t getStitchX(std::int32_t index) override;
    std::int32_t getStitchY(std::int32_t index) override;
    std::int32_t getRemainingDesignTime() override;
    bool insertDriveSpeedItem(std::int32_t index, EBYI::IDriveSpeedItem* item) override;
    void LoadDataBuffer() override;
    std::int32_t loadNextDriveSpeedItem() override;
    void pushFrontDriveSpeedItem(EBYI::IDriveSpeedItem* item) override;

    // The leaving driver is deactivated before the other is activated.
    void selectModuleGeneration(bool firstGeneration);

    EBYI::IEbyDesign* getActiveDesign() const { return mActive; }
    CEbyDesignTansel* getFirstGenerationDesign() const { return mFirst.get(); }
    EMMCmdNG::CEbyDesignNG* getNextGenerationDesign() const { return mNext.get(); }
    EMMCmdUART::CSpeedStitchLength* getSpeedStitchLength() const { return mTable.get(); }

private:
    // The active driver; none (after a failed allocation) traces the error.
    EBYI::IEbyDesign* active(bool assertion) const;

    std::unique_ptr<CEbyDesignTansel> mFirst;
    std::unique_ptr<EMMCmdNG::CEbyDesignNG> mNext;
    std::unique_ptr<EMMCmdUART::CSpeedStitchLength> mTable;
    EBYI::IEbyDesign* mActive = nullptr;
};

} // namespace EMMCmdTansel
