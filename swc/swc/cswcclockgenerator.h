#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "oxf/OMReactive.h"

#include <string>

namespace SWC {

class ISewingController;
class ISwcCoordDistributor;

// Turns the main shaft's trigger window into the two beats of the stitch
// loop: entering it forwards makes the relative coordinates due, leaving it
// forwards the absolute ones; each beat goes to the coordinate distributor.
// The relative beat can wait (30 ms at most) for a length-measurement value,
// and in silent mode the window is ignored. SWC thread only.
class CSwcClockGenerator : public OMReactive {
public:
    // Both are required (an assertion report otherwise); the chart is not
    // started.
    CSwcClockGenerator(ISewingController* controller, ISwcCoordDistributor* distributor, OMThread* thread);
    ~CSwcClockGenerator() override;

    // Traces a warning and answers false when the chart does not start.
    bool startBehavior() override;
    // For the window the configuration names; nothing without one.
    void registerWindowReceiver();
    void unregisterWindowReceiver();
    void setMyWaitForLMS(bool wait) { mWaitForLms = wait; }
    bool getMyWaitForLMS() const { return mWaitForLms; }
    // Also tells the distributor.
    void setInWindow(bool inWindow);
    bool isInWindow() const { return mInWindow; }

    // The triggered operations: each event is taken before the call returns.
    void toEnterAbsoluteCoordsWindowInPositiveDirection();
    void toEnterRelativeCoordsWindowInPositiveDirection();
    void toEnterSilentMode();
    void toExitSilentMode();
    void toValueFromLMSReceived();

    bool isAbsoluteCoordsActive() const;
    bool isRelativeCoordsActive() const;
    bool isWaitingForLmsValue() const;
    bool isLmsValueReceivedAndWaiting() const;
    bool isSilent() const;

    // The receiver of the trigger window's messages, made on the clock
    // generator's thread.
    class CSwcEnterRelativeCoordsWindow
        : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
    public:
        explicit CSwcEnterRelativeCoordsWindow(CSwcClockGenerator& owner)
            : mOwner(owner)
        {
        }
        void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

    private:
        CSwcClockGenerator& mOwner;
    };

private:
    struct Chart;
    // The configured window name; false without a configuration.
    bool windowName(std::string& name) const;
    void onWindow(const UMSI::CMsgUMSPositionWindowReached& message);
    void relativeBeat();

    ISewingController* mController;
    ISwcCoordDistributor* mDistributor;
    CSwcEnterRelativeCoordsWindow mReceiver;
    bool mInWindow = false;
    bool mWaitForLms = false;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
