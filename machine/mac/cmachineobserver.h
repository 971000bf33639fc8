#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>

namespace MAC {

// The machine's life counters: stitches and operating minutes by kind of
// sewing and the two stitch marks of the last lubrication and maintenance.
// Kept in the EEPROM's counter record, published as parameters, corrected
// through their change requests, stored at power failure. Runs on the
// machine controller's thread; a stitch is counted at once on the thread
// that sends the window "MAC_Stitchcounter", so the stitch counts are
// atomics read there and here.
class CMachineObserver : public OMReactive,
                         public PDOI::IPowerDownCB,
                         public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                         public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                         public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "MAC_CMachineObserver";
    static constexpr const char* kWindowName = "MAC_Stitchcounter";
    static constexpr unsigned kMinuteMs = 60000;
    static constexpr unsigned kStoreSettleMs = 50;

    // The records counted by kind of sewing.
    enum ERecord { eVsr, eEmbroidery, eSewing, eRecords };

    explicit CMachineObserver(OMThread* thread);
    ~CMachineObserver() override;

    // The configuration, then the stored record when an EEPROM exists.
    bool readConfiguration();
    bool resolveRelations();
    // Starts the chart, joins the window and the power-down observer.
    void initialize(const SYMI::CConfirmationTokenPtr& token);
    // Which record counts in the run mode.
    void setRunMode(std::int32_t runMode);
    void deinitialize(const SYMI::CConfirmationTokenPtr& token);

    OMThread* getThread() override { return OMReactive::getThread(); }
    void onPowerDown() override;

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    std::int32_t getStitches(ERecord record) const { return mStitches[record].load(); }
    std::int32_t getTotalStitches() const;
    std::int32_t getWorkingMinutes(ERecord record) const { return mWorkingMinutes[record]; }
    std::int32_t getTotalWorkingMinutes() const;
    std::int32_t getPowerOnMinutes() const { return mPowerOnMinutes; }
    std::int32_t getWeightedStitches() const;
    std::int32_t getLubricationMark() const { return mLubricationMark; }
    std::int32_t getMaintenanceMark() const { return mMaintenanceMark; }
    bool isMotorRunning() const { return mMotorRunning; }
    bool isPowerDown() const;
    bool isDeinitialized() const;

    bool mStoreCountersAtPowerdown = true;

private:
    struct Chart;

    void post(OMEvent* event);
    void readStoredRecord();
    // One minute more: power-on, and working while the motor runs.
    void countMinute();
    void publishCounters();
    void publish(std::int32_t id, std::int32_t value);
    // Into the EEPROM's counter record; normal is false at power failure.
    void storeCounters(bool normal);
    void storeAndPublish();

    bool mMotorRunning = false;
    std::int32_t mMinuteCount = 0;
    std::int32_t mLubricationMark = 0;
    std::int32_t mMaintenanceMark = 0;
    std::uint16_t mObjectId = 1;
    // The totals are the sums of the records: nothing to keep in step.
    std::atomic<std::int32_t> mStitches[eRecords] {};
    std::int32_t mWorkingMinutes[eRecords] {};
    std::int32_t mPowerOnMinutes = 0;
    // Null in run modes that count nothing.
    std::atomic<std::atomic<std::int32_t>*> mCurrent { nullptr };
    std::int32_t mCurrentRecord = -1;
    bool mPowerDownRegistered = false;

    OMChartPtr<Chart> mChart;
};

} // namespace MAC
