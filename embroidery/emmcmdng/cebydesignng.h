#pragma once

#include "embroidery/emmcmd/cebydesign.h"
#include "embroidery/emmstrategiesng/ccalculatethreadtensionslot.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace EMMStrategiesNG {
class CAdjustThreadTension;
}

namespace EMMCmdNG {

// The design driver of the next module generation: per stitch and axis the
// ramp's move time and the thread-usage time give the release angle and
// the speed at which the move still ends inside the move-enabled window;
// the slower axis decides. Extended and extra-large hoops limit the speed
// by position. Configured by its stored "EMM_DriveSpeedConfig".
class CEbyDesignNG : public EMMCmd::CEbyDesign, public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "EMM_DriveSpeedConfig";
    static constexpr double kDraftStitchTimeFactor = 1.2;
    static constexpr double kStitchTimeFactor = 1.5;
    static constexpr double kVibrationHoopFactor = 1.55;
    static constexpr double kStitchTimeOffset = 10.0;
    static constexpr double kSlowRampDistanceMm = 2.5;
    static constexpr std::int32_t kSpecialStitchSpeed = 350;

    // Limits of one hoop kind in one mode.
    struct SLimits {
        std::int32_t mUpper = 0;
        std::int32_t mLower = 0;
        std::int32_t mSwitchX = 0;
    };

    // What one axis allows.
    struct SAxis {
        double mThreadUsageTime = 0.0;
        double mRelease = 0.0;
        std::int32_t mMoveTime = 0;
        std::int32_t mSpeed = 0;
    };

    explicit CEbyDesignNG(OMThread* thread = nullptr);
    ~CEbyDesignNG() override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    // Only the thread-tension calculator; any other name is reported and
    // creates nothing.
    SERI::IComplexType* create(const char* className) override;

    bool isCalibrationAllowedHoop() override;
    bool isCalibrationCheckHoop() override;
    double getStitchTimeFactor() override;
    double getHoopTimeFactor() override;
    double getJumpTime(std::int32_t dx, std::int32_t dy) override;
    double getTimeFactorRatio() override { return kStitchTimeFactor / kDraftStitchTimeFactor; }
    double getStitchTimeOffset() override { return kStitchTimeOffset; }
    bool readConfiguration() override;
    void recalculateSpeeds(EMMCmd::TDriveSpeedItems& items) override;
    void calcultateReleaseAngleAndDriveSpeed(EBYI::IDriveSpeedItem* item) override;
    void calculateItem(EBYI::IDriveSpeedItem* item, std::int32_t previousSpeed) override;
    bool isExtHoop() override;

    // The per-item calculation with the deltas in mm.
    void calcultateReleaseAngleAndDriveSpeed(EBYI::IDriveSpeedItem* item, double dx, double dy, std::int32_t speed);
    SAxis evaluateAxis(EBYI::IDriveSpeedItem& item, double distance, double threadUsage, std::int32_t speed);
    // The limits of the current hoop's kind in the current mode; none for
    // a hoop that is neither extended nor extra-large.
    const SLimits* currentLimits() const;
    // From the upper limit at x = 0 to the lower one at the hoop's far edge.
    std::int32_t getPositionLimit(std::int32_t x) const;
    bool isXLHoop() const;
    // Whether the last reported hoop's name is in the list.
    static bool isCurrentHoopIn(const std::vector<std::string>& names);

    EMMStrategiesNG::CAdjustThreadTension& getAdjuster() { return *mAdjuster; }
    EMMCmd::IDriveSpeedStrategy& getFastRamp() { return *mFastRamp; }
    EMMCmd::IDriveSpeedStrategy& getSlowRamp() { return *mSlowRamp; }
    EMMCmd::IDriveSpeedStrategy& getExtMediumRamp() { return *mExtMediumRamp; }
    EMMCmd::IDriveSpeedStrategy& getExtSlowRamp() { return *mExtSlowRamp; }
    // The calculator read with the configuration; none before.
    EMMCmd::ICalculateThreadTension* getCalculator() const { return mCalculator.get(); }

    std::vector<std::string> mVibrationHoopNames;
    std::vector<std::string> mExtHoopNames;
    std::vector<std::string> mXLHoopNames;
    std::vector<std::string> mCalibrationAllowedHoopNames;
    std::vector<std::string> mCalibrationCheckHoopNames;
    SLimits mExtHoop;
    SLimits mExtHoopDraft;
    SLimits mXLHoop;
    SLimits mXLHoopDraft;

private:
    std::int32_t minimumSpeed() const;
    std::int32_t designLimit(EBYI::IDriveSpeedItem& item) const;

    std::unique_ptr<EMMCmd::IDriveSpeedStrategy> mExtMediumRamp;
    std::unique_ptr<EMMCmd::IDriveSpeedStrategy> mExtSlowRamp;
    std::unique_ptr<EMMCmd::IDriveSpeedStrategy> mFastRamp;
    std::unique_ptr<EMMCmd::IDriveSpeedStrategy> mSlowRamp;
    std::unique_ptr<EMMStrategiesNG::CAdjustThreadTension> mAdjuster;
    EMMStrategiesNG::CCalculateThreadTensionSlot mCalculator;
    std::uint16_t mObjectId = 1;
};

} // namespace EMMCmdNG
