#pragma once

#include "drive/ussi/cmsgussstate.h"
#include "frame/symi/cconfirmationtoken.h"
#include "io/uhdi/iinputpollercb.h"
#include "machine/mssom2/cmanualspeedsensor.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

namespace UHD {
class CAnalogInputPoller;
}

namespace MSSOM2 {

// Sorts the pedal's readings into zones and position values and publishes
// the position; a press waits for the upper-shaft security to be active.
// Its ranges are stored as "MSS_FootControlSensorObserver". idle, waitUSS.
class CManualSpeedSensor::CFootControlSensorObserver : public OMReactive,
                                                       public UHDI::IInputPollerCB,
                                                       public SERI::IComplexType,
                                                       public USSI::CMsgUSSState::CMsgUSSStateReceiver {
public:
    static constexpr const char* kClassName = "MSS_FootControlSensorObserver";
    // No reading gives it: the next reading is always passed on.
    static constexpr std::int32_t kNoZone = 4;

    enum EEvent : std::int16_t { toPressFC = 31000, toReleaseFC = 31001, toUSSActive = 31002 };

    struct CReading {
        std::int32_t zone = eZoneUndefined;
        std::uint32_t value = 0;
        // SRC_FOOT_CONTROL_POSITION, or none.
        bool publishes = false;
        std::int32_t position = 0;
    };

    CFootControlSensorObserver(CManualSpeedSensor& sensor, OMThread* thread);
    ~CFootControlSensorObserver() override;

    // The zone, value and published position of a reading with the
    // input's range.
    CReading classify(std::int32_t reading, std::int32_t rangeMin, std::int32_t rangeMax) const;

    void setInput(IOPI::IAnalogInput* input) { mInput = input; }
    void setPollingRate(std::uint32_t ms) { mPollingRateMs = ms; }
    void start(SYMI::CConfirmationTokenPtr token);
    void startPolling();
    void stopPolling();
    void forgetZone() { mZone = kNoZone; }

    void onInputValue(std::int32_t value) override;
    void onMessage(const USSI::CMsgUSSState& message) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // A stored FilterCount the pedal's poller cannot take is a format error.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    std::uint32_t mRange0Inactive = 5;
    std::uint32_t mRange1Undefined = 40;
    std::uint32_t mRange2Backward = 55;
    std::uint32_t mRange3Undefined = 80;
    std::uint32_t mRange4ForwardMin = 105;
    std::uint32_t mRange5ForwardPercentage = 175;
    std::uint16_t mFilterCount = 5;

private:
    struct Chart;

    void passOn();
    void raise(std::int16_t id);

    CManualSpeedSensor& mSensor;
    std::uint16_t mObjectId = 1;
    std::int32_t mZone = eZoneUndefined;
    std::uint32_t mValue = 0;
    std::uint32_t mPollingRateMs = 200;
    IOPI::IAnalogInput* mInput = nullptr;
    std::unique_ptr<UHD::CAnalogInputPoller> mPoller;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mPublisher;
    OMChartPtr<Chart> mChart;
};

} // namespace MSSOM2
