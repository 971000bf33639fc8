#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "io/uhdi/isteppercmdtrigger.h"

#include <cstdint>
#include <string>

namespace IOPI {
class IDigitalOutput;
}

namespace UHD {

// Lets a command move while the main shaft is inside a named window: fires
// the waiting command when the window is entered (or at once when the shaft
// is in it and the drive is not moving to a window), asks the drive for a
// window at least as long as the motion needs, drives an optional probe
// output while a command runs, and traces motions that outlast the window.
// Runs on the thread that builds it, which is its runner's.
class CStepperCmdTriggerUMSRestricted
    : public UHDI::IStepperCmdTrigger,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
public:
    // Window times above this are taken as this.
    static constexpr std::int32_t kMaxWindowTimeUs = 200000;

    // sendMinWindowTime: whether the times the motions need are sent to the drive.
    CStepperCmdTriggerUMSRestricted(const std::string& windowName, bool sendMinWindowTime);

    // The switch happens with the first message of the new window while no
    // command waits or runs, or at the next cancel.
    void setWindow(const std::string& windowName);
    void setMinWindowTime(std::uint32_t minWindowTimeUs);
    // Set to 1 while a fired command runs; not owned.
    void setProbeOutput(IOPI::IDigitalOutput* output) { mProbeOutput = output; }

    void cancel() override;
    void release(UHDI::IStepperCmd* command) override;
    std::int32_t getWindowTime() const override { return mWindowTimeUs; }
    bool isReady() const override;
    void waitForTrigger(UHDI::IStepperCmd* command, UHDI::IStepperCmdTriggerCB* callback) override;

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

    const std::string& getWindowName() const { return mWindowName; }
    const std::string& getNextWindowName() const { return mNextWindowName; }
    bool isRunning() const { return mRunning; }

private:
    void sendMinWindowTime(std::uint32_t timeUs);
    void fire(UHDI::IStepperCmdTriggerCB& callback);
    std::int32_t usSinceFired() const;

    std::uint32_t mMinWindowTimeUs = 0;
    std::string mWindowName;
    bool mRunning = false;
    std::uint32_t mRequiredTimeUs = 0;
    bool mInWindow = false;
    bool mNextInWindow = false;
    std::string mNextWindowName;
    std::int32_t mNextWindowTimeUs = 0;
    bool mSendMinWindowTime;
    bool mQuiet = false;
    std::uint64_t mFiredStamp = 0;
    std::int32_t mWindowTimeUs = 0;
    IOPI::IDigitalOutput* mProbeOutput = nullptr;
};

} // namespace UHD
