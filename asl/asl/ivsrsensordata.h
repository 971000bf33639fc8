#pragma once

#include "asl/asl/ifootmodeclient.h"
#include "asl/asl/ipositionnotificationcb.h"

namespace ASL {

// The sensor-data command: told the switch-off and shot mode and every
// watched position window.
class IVsrSensorData : public IShotModeClient, public IPositionNotificationCB {
public:
    virtual void setSwitchOffEnabled(bool enabled) = 0;
};

} // namespace ASL
