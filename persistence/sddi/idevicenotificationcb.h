#pragma once

namespace SDDI {

class CDeviceEnumerator;
class ILogicDevice;

// Told of the devices, on the device manager's thread.
class IDeviceNotificationCB {
public:
    // The handler owns the enumerator.
    virtual void deviceNotificationCurrentDevices(CDeviceEnumerator* devices) = 0;
    virtual void deviceNotificationOnActivated(ILogicDevice* device) = 0;
    virtual void deviceNotificationOnPassivated(ILogicDevice* device) = 0;
    // Null when no device has the name.
    virtual void deviceNotificationReceiveDevice(ILogicDevice* device) = 0;

protected:
    // Not deleted through the interface.
    ~IDeviceNotificationCB() = default;
};

} // namespace SDDI
