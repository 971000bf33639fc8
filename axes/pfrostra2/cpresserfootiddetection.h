#pragma once

#include "axes/pfrostra2/csensor2id.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <vector>

class OMThread;

namespace IOPI {
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace PFROstra2 {

// Reads the optical code of the attached foot with the foot up: four
// readings of "diLmsAbSignal" under the combinations of the select outputs
// "doLmsCdSignalSelect" and "doLmsLed2Select", two bits each, one reading a
// timer tick. A code that changed is turned into a foot id by "Sensor2Id"
// and published as ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED. The length-measurement
// foot (a change of the signal between two samples while its detection is
// asked for) stands for the code 256, the stitch-regulator foot for 257.
// Stored as "PFROstra2_CPresserFootIdDetection"; runs on "PFROstra2".
class CPresserFootIdDetection : public OMReactive,
                                public MSGI::CMsgTimer::CMsgTimerReceiver,
                                public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                public SERI::IComplexType,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    static constexpr const char* kClassName = "PFROstra2_CPresserFootIdDetection";
    static constexpr const char* kSensor = "diLmsAbSignal";
    static constexpr const char* kCdSelect = "doLmsCdSignalSelect";
    static constexpr const char* kLed2Select = "doLmsLed2Select";
    static constexpr std::int32_t kLengthMeasurementFoot = 256;
    static constexpr std::int32_t kStitchRegulatorFoot = 257;

    explicit CPresserFootIdDetection(OMThread* thread);
    ~CPresserFootIdDetection() override;
    CPresserFootIdDetection(const CPresserFootIdDetection&) = delete;
    CPresserFootIdDetection& operator=(const CPresserFootIdDetection&) = delete;

    // The points, the parameters and the sampling timer (with the period
    // TimeoutMs holds now); false without the sensor input.
    bool resolveRelations();
    // The stored configuration; false when it does not load.
    bool readConfiguration();
    // Checks the points and starts the chart; fails the token otherwise.
    void initialize(SYMI::CConfirmationTokenPtr token);

    // The code last published, -1 before the first.
    std::int32_t getPublishedCode() const { return mPublishedCode; }
    // The active leaf state's name ("get01", "DriveRunning" ...), empty
    // before the start.
    const char* getStateName() const;

    const char* getClassName() const override { return kClassName; }
    // "TimeoutMs", "Sensor2Id".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;

    std::int32_t mTimeoutMs = 100;
    std::vector<CSensor2Id*> mSensor2Id;

private:
    struct Chart;
    // The entries of the reading states Init, get00 ... get11.
    void enterInit();
    void enterGet00();
    void enterGet01();
    void enterGet10();
    void enterGet11();
    std::int32_t readSensor();
    bool hasBothOutputs() const { return mCdSelect != nullptr && mLed2Select != nullptr; }
    // Each output that exists.
    void select(std::int32_t cd, std::int32_t led2);
    void publishCode();
    void take(OMEvent& ev);

    std::int32_t mPublishedCode = -1;
    std::int32_t mCode = -1;
    std::int32_t mLastSample = -1;
    bool mFootUp = true;
    std::uint16_t mObjectId = 1;
    IOPI::IDigitalInput* mSensor = nullptr;
    IOPI::IDigitalOutput* mCdSelect = nullptr;
    IOPI::IDigitalOutput* mLed2Select = nullptr;

    OMChartPtr<Chart> mChart;
};

} // namespace PFROstra2
