#pragma once

// For tests only: a notification callback that keeps the names of the
// active devices it is told of.

#include "persistence/sddi/cdeviceenumerator.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <string>
#include <vector>

namespace SDDI::test {

class CKnownDevices : public IDeviceNotificationCB {
public:
    void deviceNotificationCurrentDevices(CDeviceEnumerator* devices) override
    {
        for (auto at = devices->begin(); devices->hasMore(at);)
            names.push_back(devices->getNext(at)->getName());
        delete devices;
    }
    void deviceNotificationOnActivated(ILogicDevice*) override {}
    void deviceNotificationOnPassivated(ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(ILogicDevice*) override {}

    std::vector<std::string> names;
};

} // namespace SDDI::test
