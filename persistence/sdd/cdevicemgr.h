#pragma once

#include "persistence/sddi/idevicemgr.h"

#include <memory>

namespace SDD {

class CDeviceRegistration;

// The storage-device manager: a thread owner ("SDD", 22), no subsystem. Its
// registration runs on the thread the thread manager gives it.
class CDeviceMGR : public SDDI::IDeviceMGR {
public:
    // Registers itself with the thread manager and starts the registration.
    CDeviceMGR();
    ~CDeviceMGR() override;

    void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback) override;
    void getKnownDevices(SDDI::IDeviceNotificationCB* callback) override;
    void attachDevice(SDDI::ILogicDeviceProvider* provider) override;
    void registerNotificationCB(SDDI::IDeviceNotificationCB* callback) override;
    void detachDevice(SDDI::ILogicDeviceProvider* provider) override;
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback) override;

    CDeviceRegistration& getRegistration() const { return *mRegistration; }

private:
    std::unique_ptr<CDeviceRegistration> mRegistration;
};

} // namespace SDD
