#pragma once

#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

#include <atomic>
#include <memory>
#include <string>

class OMOSEventFlag;

namespace SDDI {

class IDeviceMGR;
class ILogicDevice;
class ILogicDeviceRequest;

// Turns a device request by name into a blocking call. Never on the device
// manager's thread, which answers it; one request at a time.
class CSynchronizedGetDevice : public IDeviceNotificationCB {
public:
    CSynchronizedGetDevice();
    ~CSynchronizedGetDevice();
    CSynchronizedGetDevice(const CSynchronizedGetDevice&) = delete;
    CSynchronizedGetDevice& operator=(const CSynchronizedGetDevice&) = delete;

    // Asks the manager and waits for the answer: the device, or null.
    ILogicDevice* getDevice(IDeviceMGR& manager, const std::string& name);
    // The last device received.
    ILogicDevice* getDevice() const { return mDevice.load(); }
    void wait();

    void deviceNotificationCurrentDevices(CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(ILogicDevice* device) override;
    void deviceNotificationOnPassivated(ILogicDevice* device) override;
    void deviceNotificationReceiveDevice(ILogicDevice* device) override;

private:
    std::unique_ptr<OMOSEventFlag> mFlag;
    std::atomic<ILogicDevice*> mDevice { nullptr };
};

// Opens a device's catalogue and waits for its root. Never on the device
// manager's thread.
class CSynchronizedGetDeviceCatalog : public ILogicDeviceClientCB {
public:
    CSynchronizedGetDeviceCatalog();
    ~CSynchronizedGetDeviceCatalog() override;
    CSynchronizedGetDeviceCatalog(const CSynchronizedGetDeviceCatalog&) = delete;
    CSynchronizedGetDeviceCatalog& operator=(const CSynchronizedGetDeviceCatalog&) = delete;

    // The root folder, empty after an error.
    PCC::CCatalogNodePtr getCatalog(ILogicDeviceRequest& device);
    bool holdsRoot() const { return static_cast<bool>(mRoot); }

    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceError() override;

private:
    std::unique_ptr<OMOSEventFlag> mFlag;
    PCC::CCatalogNodePtr mRoot;
};

} // namespace SDDI
