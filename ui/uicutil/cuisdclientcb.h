#pragma once

#include "persistence/sddi/idevicenotificationcb.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"

#include <memory>
#include <mutex>

namespace UICUtil {

class ISDCatalogEntries;

// Hands every device answer to the catalogue, which posts it to its chart.
// Made by the catalogue. A device answers an unregistration on its own
// thread, later: a catalogue that ends detaches its callback and leaves it
// to the process (detach), so such an answer reaches nothing.
class CUISDClientCB : public SDDI::ILogicDeviceClientCB {
public:
    explicit CUISDClientCB(ISDCatalogEntries& catalog)
        : mCatalog(&catalog)
    {
    }

    // Kept for the life of the process; answers from here on go nowhere.
    static void detach(std::unique_ptr<CUISDClientCB> callback);

    void logicDeviceCatalogChanged(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& entry) override;
    void logicDeviceReceiveEntryName(const std::string& name) override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;
    void logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* writer) override;
    void logicDeviceSuccess() override;

private:
    // The catalogue's answer, under the lock detach takes.
    template <class F> void forward(F answer);

    std::mutex mMutex;
    ISDCatalogEntries* mCatalog;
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
