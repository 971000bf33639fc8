#pragma once

#include "drive/ums/umstrace.h"
#include "drive/umsi/cmsgumshammerforbid.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>
#include <string>

class OMThread;

namespace IOPI {
class IMachinePosition;
}

namespace UMS {

class CDrive;

// Frees a stuck shaft with hammer pulses: while the drive runs forward at
// 100 rpm or more and the shaft is in "UMS_ObserveHammer", an encoder step
// that stays the same over TimeoutMs starts the pulser; hammering longer
// than TimeoutHammerMs blocks the drive ("Blocked in HammerMode"). Leaving
// the window, stopping the observing or forbidding it ends hammering.
// deactivated, forbiddenDeactivated, forbiddenObserve,
// observe { outWindow, Idle, Hammer, HammerTimeOut }; its events are taken
// at once on the drive's thread.
class CHammerObserver : public OMReactive,
                        public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                        public MSGI::CMsgTimer::CMsgTimerReceiver,
                        public SERI::IComplexType,
                        public SERI::IComplexTypeFactory,
                        public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                        public UMSI::CMsgUMSHammerForbid::CMsgUMSHammerForbidReceiver {
public:
    static constexpr const char* kClassName = "UMS_CHammerObserver";
    static constexpr const char* kWindowName = "UMS_ObserveHammer";

    // What gives the pulses; IntervalMs is the period, WeightMs the part of
    // it the pulse is on or off (by variant).
    class IPulser : public SERI::IComplexType {
    public:
        // Looks its outputs up; false when one it needs is missing.
        virtual bool initialize() = 0;
        virtual void startPulse() = 0;
        virtual void stopPulse() = 0;

        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}

        std::uint32_t mIntervalMs = 43;
        std::uint32_t mWeightMs = 15;

    protected:
        void describeTiming(SERI::ISerContext& sink);
    };

    // On the drive's thread.
    CHammerObserver(CDrive& drive, OMThread* thread);
    ~CHammerObserver() override;

    // The drive's initialise step: without use (or without a pulser, its
    // outputs or the machine position) hammering stays off for good.
    void initialize();
    bool isInUse() const { return mInUse; }
    // The drive's requests; only while in use.
    void startObserve();
    void stopObserve();
    // The active leaf state's name.
    std::string getStateName() const;
    IPulser* getPulser() const { return mPulser; }
    // Takes the pulser over, in place of the record's.
    void setPulser(IPulser* pulser);

    // Pulsers by class name, given the drive; none for another name.
    SERI::IComplexType* create(const char* className) override;

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;
    void onMessage(const UMSI::CMsgUMSHammerForbid& message) override;

    const char* getClassName() const override { return kClassName; }
    // "InUse", "TimeoutMs", "TimeoutHammerMs", "Pulser".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    bool mInUse = false;
    std::uint32_t mTimeoutMs = 50;
    std::uint32_t mTimeoutHammerMs = 3000;

private:
    struct Chart;

    void take(OMEvent& ev);
    void readLastStep();
    bool isStuck();
    void raiseBlocked();

    CDrive& mDrive;
    // The observer's own area, from its construction on.
    TCSI::CTraceArea& mArea;
    IPulser* mPulser = nullptr;
    IOPI::IMachinePosition* mPosition = nullptr;
    std::int32_t mLastStep = 0;
    std::uint16_t mObjectId = 1;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
