#pragma once

#include "drive/ums/cmintimecb.h"
#include "drive/ums/cwindowcb.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <memory>
#include <vector>

class OMThread;

namespace UMS {

// Turns the windows' minimum times and maximum speeds into a start gate and
// a maximum speed for the position controller: a start waits until the
// minimum time of every window the shaft is in has passed (refused after
// TimeoutMs); the speed is the lowest window maximum, never below MinSpeed,
// and a window slower than MinSpeed stops the motor at each entry for its
// minimum time instead. waitForStart, checkTimeOut { checkWait { Count } }.
class CMinTimeManager : public OMReactive, public CMinTimeCB, public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "UMS_CMinTimeManager";

    // What the gate tells the position controller.
    class IStartGateCB {
    public:
        virtual ~IStartGateCB() = default;
        virtual void setMaxSpeed(std::int32_t rpm, bool useBrake) = 0;
        virtual void onStartAccepted() = 0;
        virtual void onStartRefused() = 0;
    };

    // Stops the motor at each entry into a slow window for its minimum time.
    // waitForWindow, waitMinTime.
    class CTempStopControl : public OMReactive, public CWindowCB, public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        CTempStopControl(CMinTimeManager& manager, CManager2Encoder& window, OMThread* thread);
        ~CTempStopControl() override;

        bool isStopActive() const { return mStopActive; }
        CManager2Encoder& getWindow() const { return mWindow; }

        void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
            UMSI::CWindow2ReceiverList* list) override;
        void onMessage(const MSGI::CMsgTimer& tick) override;

    private:
        struct Chart;

        void setStop();
        void resetStop();

        CMinTimeManager& mManager;
        CManager2Encoder& mWindow;
        std::uint32_t mMinTimeMs;
        bool mStopActive = false;

        OMChartPtr<Chart> mChart;
    };

    explicit CMinTimeManager(OMThread* thread);
    ~CMinTimeManager() override;

    void setStartGateCB(IStartGateCB* callback) { mGate = callback; }
    // Keeps the defaults (with an Info trace) when there is no record.
    bool readConfiguration();
    // The position controller's requests.
    void wantStart();
    void cancelStart();

    void onWindowNotice(CManager2Encoder& window) override;
    void addWindow(CManager2Encoder& window) override;
    void removeWindow(CManager2Encoder& window) override;

    std::int32_t getMaxSpeed() const { return mMaxSpeed; }
    std::size_t getTempStopCount() const { return mTempStops.size(); }
    std::int32_t getWaitMs() const { return mWaitMs; }

    const char* getClassName() const override { return kClassName; }
    // "MinSpeed", "TimeoutMs".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::uint32_t mMinSpeed = 70;
    std::uint32_t mTimeoutMs = 5000;

private:
    struct Chart;

    void updateMaxSpeed();
    void post(OMEvent* ev);

    IStartGateCB* mGate = nullptr;
    std::vector<CManager2Encoder*> mWindows;
    std::vector<std::unique_ptr<CTempStopControl>> mTempStops;
    std::int32_t mWaitMs = 0;
    std::int32_t mElapsedMs = 0;
    std::int32_t mMaxSpeed = 0x7FFFFFFF;
    CManager2Encoder* mLimitingWindow = nullptr;
    std::int32_t mLongestNoticeUs = 0;
    std::uint16_t mObjectId = 1;
    TCSI::CObservableLong mNoticeTime;
    TCSI::CObservableLong mMaxSpeedObservable;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
