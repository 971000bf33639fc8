#pragma once

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IOPI {
class IAnalogInput;
class IDigitalInput;
} // namespace IOPI

namespace PARI {
class CPublicParamSetPacker;
}

namespace MSSOM2 {

// The manual speed sensor: turns the foot control, the speed slider, the
// start/stop key and the needle stop-position key into speed requests for
// upper-shaft control, and follows its answers. Stored as
// "MSS_ManualSpeedSensor". Everything runs on the owner "MSS"'s thread;
// the observers' events are handled at once.
class CManualSpeedSensor : public OMReactive,
                           public SERI::IComplexType,
                           public MSSI::CMsgMSSSet::CMsgMSSSetSender,
                           public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                           public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    class CFootControlConnectObserver;
    class CFootControlSensorObserver;
    class CStartStopSensorObserver;
    class CVFMObserver;
    class CChangeNeedleStopPosition;

    static constexpr const char* kClassName = "MSS_ManualSpeedSensor";
    static constexpr const char* kCalibrationSet = "SRC_CALIBRATION_SSU";
    static constexpr std::uint32_t kKickTimeMs = 250;

    // The pedal's zones.
    enum EZone : std::int32_t { eZoneUndefined = -1, eZoneInactive = 0, eZoneBackKick = 2, eZoneForward = 3 };

    // The events of the chart, ids 31000 to 31019.
    enum EEvent : std::int16_t {
        toMSSButtonPress = 31000,
        toMSSButtonRelease = 31001,
        toMSSKickbackButton = 31002,
        toMSSKickbackButtonRelease = 31004,
        toMSSResultAbort = 31005,
        toMSSResultStart = 31006,
        toMSSResultStop = 31007,
        toMSSResultStopNozero = 31008,
        toMSSSliderChange = 31009,
        toMSSStart = 31010,
        toMSSStartStopWithBackKick = 31011,
        toMSSStop = 31012,
        toMSS_FC_Connect = 31013,
        toMSS_FC_Disconnect = 31014,
        toMSS_FC_Forward = 31015,
        toMSS_FC_Inactive = 31016,
        toMSS_FC_Kickback = 31017,
        toMSS_FC_Undefined = 31018,
        toTimeOut = 31019,
    };

    explicit CManualSpeedSensor(OMThread* thread);
    ~CManualSpeedSensor() override;
    CManualSpeedSensor(const CManualSpeedSensor&) = delete;
    CManualSpeedSensor& operator=(const CManualSpeedSensor&) = delete;

    // The boot steps of the manager, on the sensor's thread.
    bool readConfiguration();
    void createObservers();
    void initialize(SYMI::CConfirmationTokenPtr token);
    // Hands the polling period and the hold time to the observers.
    void applyConfiguration();
    // Looks the two points up; an unknown name is an Error line and false.
    bool takeIOPoints();

    // Calls of the observers.
    void onConnectionChanged(bool connected);
    void onPedalReading(std::uint32_t value, std::int32_t zone);
    void onSliderChanged(std::uint32_t value);
    void onVirtualFunction(std::uint16_t functionCode);

    // The speed of the inputs now: slider x pedal x 100 over the ranges'
    // product, in 0 .. 100.
    std::uint32_t computeSpeedValue() const;
    // The pedal input's range (0 .. 0 without one), the slider's (0 .. 100
    // without one).
    std::int32_t getPedalMin() const;
    std::int32_t getPedalMax() const;
    std::int32_t getSliderMin() const;
    std::int32_t getSliderMax() const;

    // The innermost active state's name ("" before the start).
    const char* getActiveState() const;

    // For tests: what the manager's read step finds.
    void setInputs(IOPI::IDigitalInput* connect, IOPI::IAnalogInput* pedal, IOPI::IAnalogInput* slider);

    std::uint32_t getSpeedValue() const { return mSpeedValue; }
    std::uint32_t getFootControlValue() const { return mFootControlValue; }
    std::uint32_t getSliderValue() const { return mSliderValue; }
    std::int32_t getLastRequest() const { return mLastRequest; }
    bool hasStartKey() const { return mStartKey; }
    CFootControlSensorObserver* getPedalObserver() const { return mPedal.get(); }
    CStartStopSensorObserver* getSliderObserver() const { return mSlider.get(); }
    CChangeNeedleStopPosition* getStopPositionChanger() const { return mNeedleStop.get(); }
    PARI::CPublicParamSetPacker* getCalibration() const { return mCalibration.get(); }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // A stored PollingRateMs of 0, which no poller can take, is a format error.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    void onMessage(const MSSI::CMsgMSSResult& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

    // Configuration.
    std::string mIOPointFCConnect;
    std::string mIOPointFootControl;
    std::uint32_t mWaitButtonStartMs = 2000;
    std::uint32_t mWaitButtonStartEmbMs = 200;
    std::uint32_t mWaitInactiveMs = 500;
    std::uint32_t mPollingRateMs = 200;
    std::uint32_t mWaitToggleStopMs = 2000;
    std::uint32_t mKickBackKeyCode = 0;

private:
    struct Chart;

    void raise(std::int16_t id);
    // send R(v): the speed value becomes v (Abort keeps it); the sequence
    // number becomes the last request.
    void request(std::int32_t state, std::uint32_t value);
    void requestWithSpeed(std::int32_t state);
    void requestChangeIfChanged();
    void requestAbort() { request(MSSI::eMSSAbort, mSpeedValue); }
    void sendKickKey(bool pressed);
    bool consumeStartStopWithFC();
    std::uint32_t buttonHoldMs() const;
    void startMessageTimer(std::uint32_t ms);
    void publishBool(std::int32_t id, bool value);
    void showFootControlBox();
    void closeFootControlBox();
    void startInputs();
    void stopInputs();
    void startPedal();
    void stopPedal();
    static void traceInfo(const char* text);

    std::uint16_t mObjectId = 1;
    std::uint32_t mFootControlValue = 0;
    std::int32_t mLastRequest = 0;
    std::int32_t mFootControlZone = eZoneInactive;
    std::uint32_t mSpeedValue = 0;
    std::uint32_t mSliderValue = 0;
    std::int32_t mLastResultState = 0;
    std::int32_t mMessageBoxId = 0;
    bool mKickReleased = false;
    bool mStartKey = false;
    bool mConnectionInput = false;

    IOPI::IDigitalInput* mConnectInput = nullptr;
    IOPI::IAnalogInput* mPedalInput = nullptr;
    IOPI::IAnalogInput* mSliderInput = nullptr;

    KICI::CMsgKICKeyStateChanged::Sender mKeySender;
    UICI::CMsgUICMessageBoxShow::Sender mBoxShow;
    UICI::CMsgUICMessageBoxClose::Sender mBoxClose;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mPublisher;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender mChangeRequests;

    std::unique_ptr<PARI::CPublicParamSetPacker> mCalibration;
    std::unique_ptr<CFootControlConnectObserver> mConnect;
    std::unique_ptr<CFootControlSensorObserver> mPedal;
    std::unique_ptr<CStartStopSensorObserver> mSlider;
    std::unique_ptr<CVFMObserver> mStartStopKey;
    std::unique_ptr<CVFMObserver> mBackKickKey;
    std::unique_ptr<CVFMObserver> mNeedleStopKey;
    std::unique_ptr<CChangeNeedleStopPosition> mNeedleStop;
    OMChartPtr<Chart> mChart;
};

} // namespace MSSOM2
