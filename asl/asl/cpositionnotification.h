/*
 * Registers for the messages of one window by its name and reports each entry with the id given at
 * construction. Nothing arrives before startWatching.
 */
#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"

#include <cstdint>
#include <string>

namespace ASL {

class IPositionNotificationCB;

// Tells its callback when the main shaft enters one named position window.
class CPositionNotification : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
public:
    CPositionNotification(IPositionNotificationCB* callback, std::uint16_t id, std::string windowName)
        : mCallback(callback)
        , mId(id)
        , mWindowName(std::move(windowName))
    {
    }

    void startWatching() { registerWindow(mWindowName, 0); }
    void stopWatching() { unregisterWindow(mWindowName); }
    const std::string& getWindowName() const { return mWindowName; }
    bool hasCallback() const { return mCallback != nullptr; }

    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;

private:
    // Not owned, so it must outlive the watching; with null, entries are dropped.
    IPositionNotificationCB* mCallback;
    // Lets one callback tell several windows apart.
    std::uint16_t mId;
    std::string mWindowName;
};

} // namespace ASL
