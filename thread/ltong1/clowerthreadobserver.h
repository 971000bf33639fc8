/*
 * Takes in drive, parameter, timer, bobbin, condition item, cancel and hook position messages,
 * with one onMessage overload for each type, and turns them into state changes, sensor polls and
 * outgoing messages. The current state lives in a chart whose type stays private to the
 * implementation, so callers see no more of it than the name of the active leaf. The object is
 * also a stored one: its type name, object id and describe() tie it to its saved form, which
 * carries the polling rate and the thread-break detection.
 */
#pragma once

#include "axes/hsci/cmsghschookposition.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/cmsgiopbobbinrecognition.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemusercancelled.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMChart.h"
#include "oxf/OMReactive.h"
#include "trace/tcsi/cobservablereactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/ltoi/ilowerthreadobserver.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI {
class IDigitalInput;
}

namespace LTONG1 {

class CThreadBreakDetection;

// Watches the lower thread: in the operational run modes with the monitor
// on it runs the thread-break detection while the drive turns; it keeps
// the bobbin's condition item and ZEL_LOWER_THREAD_BOBBIN_DETECTED in step
// with the bobbin recognition; in the service sub mode "SensorLowerBobbin"
// it publishes the sensor's three signal bits. Stored as
// "LowerThreadObserver"; everything runs on the "LTO" thread.
class CLowerThreadObserver : public SERI::IComplexType,
                             public LTOI::ILowerThreadObserver,
                             public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                             public TCSI::CObservableReactive,
                             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                             public MSGI::CMsgTimer::CMsgTimerReceiver,
                             public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                             public IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedReceiver,
                             public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                             public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender,
                             public HSCI::CMsgHSCHookPosition::CMsgHSCHookPositionReceiver,
                             public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
public:
    static constexpr const char* kClassName = "LowerThreadObserver";
    static constexpr const char* kSensor = "diLtoAbSignal";
    // Condition item numbers as they travel in the messages, so they have to agree with every
    // other user of these items. The bobbin recognition reports 30; 36 and 37 are declared
    // fulfilled when the monitor is switched off.
    static constexpr std::int32_t kLowerBobbinRecognized = 30;
    static constexpr std::int32_t kLowerThreadInserted = 36;
    static constexpr std::int32_t kLowerThreadNotInserted = 37;
    static constexpr std::int32_t kLowerThreadLevelOk = 40;

    explicit CLowerThreadObserver(OMThread* thread);
    // Defined out of line because the detection and the chart are incomplete types here and their
    // owning pointers need the full types to destroy them.
    ~CLowerThreadObserver() override;
    CLowerThreadObserver(const CLowerThreadObserver&) = delete;
    CLowerThreadObserver& operator=(const CLowerThreadObserver&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Posts the event; a refused post is a program fault.
    void post(OMEvent* ev);

    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;
    void onMessage(const IOPI::CMsgIOPBobbinRecognition& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message) override;
    void onMessage(const HSCI::CMsgHSCHookPosition& message) override;

    // Dereferences without a check, so it may be called only while the detection exists.
    CThreadBreakDetection& getDetection() const { return *mDetection; }
    // The active leaf's name, "" before the start.
    const char* getStateName() const;
    // Milliseconds between two polls of the sensor in the service state, read from the stored
    // ServicePollingRate.
    std::uint32_t mServicePollingRate = 0;

private:
    struct Chart;

    void sendItem(std::int32_t item, bool fulFilled);
    void poll();
    void enterService();
    void leaveService();

    // The value published last. The three bits give 0 to 7, so -1 matches no reading and the next
    // poll publishes even a plain 0.
    std::int32_t mLastSensorValue = -1;
    std::uint16_t mObjectId = 1;
    std::unique_ptr<CThreadBreakDetection> mDetection;
    // Not owned. Stays null when the network has no such input; the service state is still entered
    // then, but publishes no signals.
    IOPI::IDigitalInput* mSensor = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace LTONG1
