#pragma once

#include "embroidery/emmcmd/cebydesign.h"
#include "embroidery/emmstrategiesng/ccalculatethreadtensionslot.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/tcsi/cobservablefloat.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace EMMStrategiesNG {
class CAdjustThreadTension;
}

namespace EMMCmdTansel {

class CDriveSpeedItemTansel;

// The design driver of the first module generation: the drive speed of a
// stitch comes from the drive-speed kernel run on a temporary item; the
// layer times come from one walk over the design that limits each stitch's
// speed by the ramps before and after it. Configured by its stored
// "EbyDesignTansel". Runs on the embroidery manager's thread.
class CEbyDesignTansel : public EMMCmd::CEbyDesign, public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "EbyDesignTansel";
    static constexpr double kDraftFactor = 1.5;
    static constexpr const char* kCalculationStrategy = "KroeteMitStdFaden";

    explicit CEbyDesignTansel(OMThread* thread);
    ~CEbyDesignTansel() override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Only the thread-tension calculator; any other name is a program error.
    SERI::IComplexType* create(const char* className) override;

    std::int32_t updateDriveSpeeds() override;
    double getStitchTimeFactor() override { return 1.0; }
    double getJumpTime(std::int32_t dx, std::int32_t dy) override;
    double getTimeFactorRatio() override { return kDraftFactor; }
    // The trim time in seconds.
    double getStitchTimeOffset() override;
    bool readConfiguration() override;
    bool isPersistenceAvailable() override;
    void recalculateSpeeds(EMMCmd::TDriveSpeedItems& items) override;
    EBYI::IDriveSpeedItem* createNextDriveSpeedItem() override;
    void calculateStitchTimes() override;
    bool isExtHoop() override { return false; }

    // Milliseconds of a jump's module move.
    std::int32_t getJumpMoveTime(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y);
    // 60000 / the kernel's speed; 0 when that is not positive.
    std::int32_t getStitchTimeAt(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y);
    // The drive speed the kernel allows; 0 while the factory makes items
    // of the next generation.
    std::int32_t getMaxDriveSpeed(std::int32_t dx, std::int32_t dy, std::int32_t x, std::int32_t y);
    void calculateItemBuffer(EBYI::IDriveSpeedItem* item);

    std::int32_t getStitchTimeObservable() const { return mStitchTime.value.load(); }
    float getTurtleFactorObservable() const { return mTurtleFactor.value.load(); }
    EMMStrategiesNG::CAdjustThreadTension& getAdjuster() { return *mAdjuster; }
    EMMCmd::ICalculateThreadTension* getCalculator() const { return mCalculator.get(); }

private:
    using TSpeeds = std::deque<std::int32_t>;
    // Milliseconds of a trim.
    std::int32_t trimTimeMs();
    std::int32_t cachedAcceleration(std::int32_t speed);
    std::int32_t cachedDeceleration(std::int32_t speed);
    void backwardPass(TSpeeds& speeds, std::int32_t target);
    // A temporary item at the stitch; none while the factory makes items of
    // the next generation.
    CDriveSpeedItemTansel* temporaryItem(std::int32_t x, std::int32_t y);

    TCSI::CObservableLong mStitchTime;
    TCSI::CObservableFloat mTurtleFactor;
    bool mCsvHeader = true;
    std::map<std::int32_t, std::int32_t> mAccelerationCache;
    std::map<std::int32_t, std::int32_t> mDecelerationCache;
    std::unique_ptr<EMMStrategiesNG::CAdjustThreadTension> mAdjuster;
    EMMStrategiesNG::CCalculateThreadTensionSlot mCalculator;
    std::uint16_t mObjectId = 1;
};

// The one first-generation design driver (its constructor records it).
CEbyDesignTansel* getEbyDesignTansel();

} // namespace EMMCmdTansel
