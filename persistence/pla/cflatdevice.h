#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <string>

namespace PLA {

class CFlatDeviceNodeFactory;

// Another device's entries as one flat list without folders; it can be
// read, never changed. Space questions go to the other device.
class CFlatDevice : public SDDI::ILogicDeviceProvider {
public:
    // Holds the underlying device while it lives; none makes a device that
    // answers errors.
    CFlatDevice(std::string deviceName, SDDI::ILogicDeviceProvider* underlying);
    ~CFlatDevice() override;

    void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool deleteFile,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties, const PCC::CCatalogNodePtr& folder,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteCatalogEntry(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    float getFreeSpace() override;
    float getFreeUserSpace() override;
    std::string getName() override { return mDeviceName; }
    float getTotalSpace() override;
    float getTotalUserSpace() override { return getTotalSpace(); }
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override { openCatalogPF(nullptr, callback); }
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    bool isAvailable() override { return true; }

    // The underlying root arrived: the flat root for the client.
    void receiveRoot(const PCC::CCatalogNodePtr& root, SDDI::ILogicDeviceClientCB* client);

private:
    std::string mDeviceName;
    MMU::CRcPtr<SDDI::ILogicDeviceProvider> mUnderlying;
    MMU::CRcPtr<SDDI::CPropertySet> mFilter;
    PCC::CCatalogNodePtr mUnderlyingRoot;
    // The flat root keeps the factory it was made with; this one serves
    // the readers.
    CFlatDeviceNodeFactory* mFactory = nullptr;
    PCC::CCatalogNodePtr mRoot;
};

// Passes one answer of the underlying device on to the flat device's client.
class CFlatDeviceCallbackWrapper : public SDDI::ILogicDeviceClientCB {
public:
    CFlatDeviceCallbackWrapper(SDDI::ILogicDeviceClientCB* client, CFlatDevice* device);

    void logicDeviceError() override;
    void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& folder) override;
    void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* reader) override;

private:
    SDDI::ILogicDeviceClientCB* mClient;
    CFlatDevice* mDevice;
};

} // namespace PLA
