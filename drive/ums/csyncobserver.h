#pragma once

#include "drive/ums/cencoder2window.h"
#include "io/iopi/imachineposition.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <cstdint>

class OMThread;

namespace IOPI {
class IDigitalInput;
}

namespace UMS {

class CWindowEncoderManager;

// Finds the shaft's synchronisation mark: the encoder's sync edge, or
// "diSyncState" polled every 20 ms, tells the manager once (a second mark is
// a warning and still re-evaluates the windows).
class CSyncObserver : public OMReactive,
                      public IOPI::IMachinePosition::IPositionCB,
                      public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kPollMs = 20;

    CSyncObserver(CWindowEncoderManager& manager, OMThread* thread);
    ~CSyncObserver() override;

    // The sync edge; any thread.
    void onPosition(std::int32_t position, bool forward) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;
    OMTakeResult consumeEvent(OMEvent& ev) override;
    bool isSynchronised() const { return mSynchronised; }

private:
    CWindowEncoderManager& mManager;
    evUMSEncoder mEvent { 0, true };
    IOPI::IDigitalInput* mInput = nullptr;
    bool mSynchronised = false;
};

// Finds the loss of the mark ("diSyncBad" polled every 20 ms): the drive is
// blocked ("Sync Error").
class CSyncLostObserver : public OMReactive,
                          public IOPI::IMachinePosition::IPositionCB,
                          public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    CSyncLostObserver(CWindowEncoderManager& manager, OMThread* thread);
    ~CSyncLostObserver() override;

    void onPosition(std::int32_t position, bool forward) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;
    OMTakeResult consumeEvent(OMEvent& ev) override;

private:
    CWindowEncoderManager& mManager;
    evUMSEncoder mEvent { 0, true };
    IOPI::IDigitalInput* mInput = nullptr;
};

} // namespace UMS
