/*
 * Combines a foot command, its stored configuration and the running state of the speed control in
 * one object. describe() fills the public attributes and derives from them the private limits the
 * control works with. A caller hands over configurations and versions, chooses mode and stitch
 * length, then calls init() and startRegulation(). After that an execute() reads one record, whose
 * arrival leads through onStreamReceived() to evaluate(). Needle positions and messages change the
 * state between records.
 */
#pragma once

#include "asl/asl/cvsrcommand.h"
#include "asl/asl/ivsrsensordata.h"
#include "asl/asli/cmsgaslfabricmovedtoofast.h"
#include "asl/asli/cmsgaslsetstitchlength.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace ASL {

class CAslConfigurations;
class CVsrVersions;

// Reads one motion record of the foot's sensor per execution and turns the
// fabric's movement into main-drive commands: one stitch per stitch length
// of travel (shot mode) or a speed that follows the fabric (continuous
// mode). Its configuration ("ASL_CGetSensorData") is a part of the foot
// configurations.
class CGetSensorData : public CVsrCommand,
                       public IVsrSensorData,
                       public SERI::IComplexType,
                       public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                       public ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver,
                       public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static constexpr const char* kClassName = "ASL_CGetSensorData";
    static constexpr const char* kName = "CGetSensorData";
    static constexpr std::int32_t kReadTimeoutMs = 400;
    // Upper limit for the filter length; both the ring and the checks on its index depend on it.
    static constexpr std::size_t kRingSize = 20;
    // Holds until setShotModeEnabled() copies the length of a mode.
    static constexpr std::uint16_t kInitialFilterLength = 16;
    // In micrometres; init() falls back to it when no length was set.
    static constexpr std::uint32_t kDefaultStitchLength = 2000;
    // Replaces mMinSpeedMainDrive as the lower bound while shot mode is enabled.
    static constexpr std::uint32_t kShotModeMinSpeed = 100;
    // Records that stay silent between two messages about fabric moving too fast.
    static constexpr std::int32_t kTooFastRearm = 10;

    CGetSensorData(CVSRReader* reader, CVSRWriter* writer);
    ~CGetSensorData() override;

    // Neither pointer is owned, so both objects must outlive their use here. Without
    // configurations the stitch length is not limited to a range.
    void setConfigurations(const CAslConfigurations* configurations) { mConfigurations = configurations; }
    // The resolutions are fetched in init(), so values that arrive later take effect with the next
    // run.
    void setVersions(const CVsrVersions* versions) { mVersions = versions; }

    void execute(IVSRFootCB* callback, IVsrCommandExecutor* executor) override;
    void onStreamReceived() override { evaluate(); }
    void evaluate() override;

    // A new sewing run.
    void init();
    // Takes micrometres, limits them to the configured range and refuses 0, which leaves the
    // previous length in force.
    void setStitchLength(std::uint32_t length);
    void setShotModeEnabled(bool enabled);
    void setShotMode(bool on) override { setShotModeEnabled(on); }
    bool getShotMode() const override { return mShotModeEnabled; }
    // When disabled, a record without movement is answered with commandDone() as well.
    void setSwitchOffEnabled(bool enabled) override { mSwitchOffEnabled = enabled; }
    // Only opens the evaluation of records; init() has to prepare the state first.
    void startRegulation() { mRunning = true; }
    void stopRegulation();
    // Kept until the next notification; the control acts on the values 1 and 2.
    void onPositionNotification(std::uint16_t id) override { mNeedlePhase = id; }

    void onMessage(const ASLI::CMsgASLSetStitchLength& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // The last speed sent to the main drive, one for the component.
    static std::uint32_t getLastCommandedSpeed() { return sLastSpeed.load(std::memory_order_relaxed); }
    bool hasStitchLength() const { return mHasLength; }
    std::uint32_t getStitchLength() const { return mLength; }
    std::uint32_t getMaxSpeed() const { return mMaxSpeed; }
    std::uint16_t getFilterLength() const { return mFilterLength; }
    // The state of the control right now, whereas getShotMode() tells whether the mode is allowed.
    // Fast fabric can make this false while the other stays true.
    bool isInShotMode() const { return mInShotMode; }
    bool isRunning() const { return mRunning; }
    bool isMeasuring() const { return mMeasuring; }
    float getMeanSpeed() const { return mMeanSpeed; }
    float getBoost() const { return mBoost; }
    float getSpeedClamp() const { return mSpeedClamp; }
    std::uint16_t getStillCount() const { return mStillCount; }

    // The stored attributes, in their order.
    float mBoostBaseMode1 = 15.0F;
    float mBoostBaseMode2 = 15.0F;
    float mBoostDyn = 1.0F;
    // Taken off the boost with each moving record; 0 keeps the boost constant.
    float mBoostReduction = 0.0F;
    std::uint16_t mFilterLengthMode1 = 0;
    // Does double duty: the filter length of shot mode, limited to the ring, and the unlimited
    // ceiling of mStillCount.
    std::uint16_t mFilterLengthMode2 = 0;
    // Number of still records from which a boost is built up.
    std::uint16_t mBoostStopDetect = 0;
    float mBaseResolution = 0.0F;
    // Factor of the squared mean speed that is added to the squared travel.
    float mMachineDelayQuad = 0.0F;
    // Both switching speeds are in the unit of toSpeed() and become mean values in
    // setStitchLength().
    std::uint32_t mSpeedToShotMode = 0;
    std::uint32_t mSpeedToContMode = 0;
    std::uint32_t mShotModeCutInTime = 0;
    float mSwitchOffSpeed = 0.0F;
    std::uint32_t mMaxSpeedMainDrive = 0;
    std::uint32_t mMinSpeedMainDrive = 0;
    std::int32_t mMovedTooFastBeeper = 0;
    // Smallest change of speed that is sent, and a margin above the lower bound in the standstill
    // test.
    std::uint32_t mSpeedHysteresis = 0;
    std::uint32_t mSewingTimeout = 0;
    bool mDecelerationBreakOn = false;
    // Divides every speed together with the stitch length, so it must not be 0.
    float mTelegramValid = 1.75F;

private:
    bool process(std::int8_t dx, std::int8_t dy);
    float filter(std::int8_t dx, std::int8_t dy);
    void doRunMainDrive(float speed);
    void moveTo(const char* window, std::uint32_t rotations, std::uint32_t speed);
    // A filter length as the ring can take it.
    static std::uint16_t usableLength(std::uint16_t length, const char* name);
    float toSpeed(float mean) const;

    const CAslConfigurations* mConfigurations = nullptr;
    const CVsrVersions* mVersions = nullptr;
    std::uint16_t mObjectId = 1;
    // The letter 's', then the signed counts in x and y.
    std::array<std::uint8_t, 3> mRecord {};

    bool mHasLength = false;
    std::uint32_t mLength = 0;
    // The maximum in force; a SEW_SPEED_LIMIT above mMaxSpeedMainDrive raises it.
    std::uint32_t mMaxSpeed = 0;
    // Squared resolutions, so that mKx * x * x is already a squared distance.
    float mKx = 0.0F;
    float mKy = 0.0F;
    float mBoostSlope = 0.0F;
    float mBoostBase = 0.0F;
    std::array<float, kRingSize> mRing {};
    std::uint16_t mRingIndex = 0;
    // Stays between 1 and kRingSize, as the filter divides by it.
    std::uint16_t mFilterLength = kInitialFilterLength;
    // The filter lengths of both modes limited to the ring.
    std::uint16_t mUsableLength1 = kInitialFilterLength;
    std::uint16_t mUsableLength2 = kInitialFilterLength;
    std::uint16_t mStillCount = 0;
    float mBoost = 0.0F;
    float mCountX = 0.0F;
    float mCountY = 0.0F;
    // Squared distance since the last stitch, comparable with mSquareOfStitchLength.
    float mTravel = 0.0F;
    float mMeanSpeed = 0.0F;
    std::uint16_t mNeedlePhase = 0;
    float mSpeedClamp = 0.0F;
    // Mean values, not drive speeds, and valid for the current mLength only.
    float mContThreshold = 0.0F;
    float mShotThreshold = 0.0F;
    float mSquareOfStitchLength = 0.0F;
    bool mShotModeEnabled = false;
    bool mInShotMode = false;
    // True once the return to shot mode was examined in the current needle phase 2.
    bool mShotCheckDone = false;
    bool mLastVerdict = false;
    bool mSwitchOffEnabled = false;
    bool mRunning = false;
    // Set by execute() and cleared by init() and stopRegulation(), not by the arrival of a record.
    bool mMeasuring = false;
    std::int32_t mTooFastCountdown = 0;

    static std::atomic<std::uint32_t> sLastSpeed;
};

} // namespace ASL
