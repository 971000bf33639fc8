#pragma once

#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

namespace UICUtil {

class ISDCatalogEntries;

// Hands every device answer to the catalogue, which posts it to its chart.
// Made by the catalogue; the catalogue outlives it.
class CUISDClientCB : public SDDI::ILogicDeviceClientCB {
public:
    explicit CUISDClientCB(ISDCatalogEntries& catalog)
        : mCatalog(catalog)
    {
    }

    void logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override;
    void logicDeviceReceiveEntryName(const std::string& name) override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer) override;
    void logicDeviceSuccess() override;

private:
    ISDCatalogEntries& mCatalog;
};

// Tells the catalogue of its own device coming and going, and of the device
// it asked for by name.
class CUISDNotificationCB : public SDDI::IDeviceNotificationCB {
public:
    explicit CUISDNotificationCB(ISDCatalogEntries& catalog)
        : mCatalog(catalog)
    {
    }
    virtual ~CUISDNotificationCB() = default;

    // The catalogue asks for one device by name; the list is dropped.
    void deviceNotificationCurrentDevices(SDDI::CDeviceEnumerator* devices) override;
    void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override;
    void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override;
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;

private:
    ISDCatalogEntries& mCatalog;
};

} // namespace UICUtil
