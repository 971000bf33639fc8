#pragma once

#include "persistence/plai/ipersistencemgr.h"

#include <memory>
#include <vector>

namespace SDDI {
class ILogicDeviceProvider;
}

namespace PLA {

class CStorageHandler;
class CZIPFileHandler;

// The persistence subsystem ("PLA", 20, stack 9192): owns the storage
// handler on its thread, the ZIP handler and the internal storage devices,
// which it attaches to the storage-device manager while the system runs.
class CPersistenceMGR : public PLAI::IPersistenceMGR {
public:
    CPersistenceMGR();
    ~CPersistenceMGR() override;

    std::string getName() const override { return "PLA"; }
    int getDefaultPriority() const override { return 20; }
    int getDefaultStackSize() const override { return 9192; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override {}

    void deleteObject(const char* className, std::uint16_t objectId, PLAI::IReceiveDataCB* callback) override;
    bool getObjIdsOfClass(const char* className, std::vector<std::uint16_t>& objectIds) override;
    PLAI::IStorageHandler* getStorageHandler() override;
    bool hasClass(const char* className) override;
    bool loadObject(SERI::IComplexType& object, const char* className) override;
    bool loadObject(SERI::IComplexType& object) override;
    void selectObject(const char* className, std::uint16_t objectId, SERI::IComplexTypeFactory* creator,
        PLAI::IReceiveDataCB* callback) override;
    void storeObject(SERI::IComplexType& object, PLAI::IReceiveDataCB* callback) override;
    // The storage handler's synchronous catalogue store.
    virtual bool storeCatalog();

    CStorageHandler* getHandler() const { return mHandler.get(); }
    bool isHandlerStarted() const { return mHandlerStarted; }
    bool hasDeviceManager() const { return mDeviceManagerPresent; }
    const std::vector<SDDI::ILogicDeviceProvider*>& getDevices() const { return mDevices; }

protected:
    // The internal storage devices, appended to the device list in their
    // order (an empty entry for one that could not be made).
    virtual void createDevices();
    // Takes over one reference of the device (null: an empty entry).
    void appendDevice(SDDI::ILogicDeviceProvider* device) { mDevices.push_back(device); }

private:
    // Without a handler: a program error; false then.
    bool hasHandler(int line) const;

    bool mHandlerStarted = false;
    bool mDeviceManagerPresent = false;
    std::unique_ptr<CZIPFileHandler> mZipHandler;
    std::unique_ptr<CStorageHandler> mHandler;
    std::vector<SDDI::ILogicDeviceProvider*> mDevices;
};

} // namespace PLA
