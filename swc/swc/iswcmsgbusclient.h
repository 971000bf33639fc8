#pragma once

#include "swc/swc/aswcobject.h"

#include <cstdint>

namespace SWC {

class ISewingController;
class ISwcOperations;
class ISwcStitchManager;

// What the controller asks of its message-bus client.
class ISwcMsgBusClient : public ASwcObject {
public:
    // False when its chart does not start.
    virtual bool startBehavior() = 0;
    virtual void setParts(ISwcOperations* operations, ISwcStitchManager* stitchManager, ISewingController* controller)
        = 0;
    virtual void setParameterQueueEnabled(bool enabled) = 0;
    virtual bool isParameterQueueEnabled() const = 0;
    // Posts the forced notification while the parameter queue is enabled.
    virtual void forceNotification() = 0;
    // Each post answers whether the event was queued.
    virtual bool enterAbsoluteCoordsActive() = 0;
    virtual bool disableSnapshot() = 0;
    virtual bool enableSnapshot() = 0;
    // Ors the flag into the recalculation request; posts the request unless
    // it is already queued.
    virtual bool requestMaxDifferenceCoordsRecalculation(bool flag) = 0;
    virtual void subscribe(
        std::uint16_t snapShotEnabledMs, std::uint16_t snapShotDisabledMs, bool hotSnapShotNotification)
        = 0;
    virtual void unsubscribe() = 0;
    virtual bool isSubscribed() const = 0;
};

} // namespace SWC
