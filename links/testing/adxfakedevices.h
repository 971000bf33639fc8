#pragma once
// For tests: storage devices kept in memory whose answers come on a
// framework thread of the test, as a device manager's would.

#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/sddi/ilogicdevice.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class OMThread;

namespace oxf::test {
class Runner;
}

namespace ADXTest {

// Children kept in a list, made by the tests; removal and renaming work on
// the list.
class CFakeFolderFactory : public PCC::IChildNodeFactory {
public:
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    PCC::CCatalogNodePtr createFolder(const std::string& name) override;
    const TNodeList& getChildren() override { return mChildren; }
    void releaseChildren() override {}
    bool removeEntry(const std::string& name) override;
    bool removeFolder(const std::string& name) override { return removeEntry(name); }
    bool renameEntry(PCC::CCatalogNode& entry, const std::string& name) override;
    bool storeChildren() override { return true; }

private:
    TNodeList mChildren;
};

class CFakeDevice : public SDDI::ILogicDevice {
public:
    CFakeDevice(std::string name, oxf::test::Runner& answers);
    ~CFakeDevice() override;

    // Made on the test's thread before the device is asked.
    PCC::CCatalogNodePtr folder(const std::string& path);
    PCC::CCatalogNodePtr entry(const std::string& path, const std::string& bytes = {});
    const PCC::CCatalogNodePtr& getRoot() const { return mRoot; }
    // Null when the path names no node.
    PCC::CCatalogNodePtr find(const std::string& path);
    // The bytes of the entry at the path.
    std::string contents(const std::string& path);
    // The requests asked of the device, by name, in order.
    std::vector<std::string> requests();

    // Requests that answer logicDeviceError.
    bool refuseCatalog = false;
    bool refuseDelete = false;
    bool refuseReader = false;
    bool refuseChange = false;
    float freeSpace = 1000000;
    float totalSpace = 2000000;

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
    float getFreeSpace() override { return freeSpace; }
    float getFreeUserSpace() override { return freeSpace; }
    std::string getName() override { return mName; }
    float getTotalSpace() override { return totalSpace; }
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void registerObserver(SDDI::ILogicDeviceClientCB*) override {}
    void unregisterObserver(SDDI::ILogicDeviceClientCB*) override {}

private:
    void answer(const std::string& request, std::function<void()> work);

    std::string mName;
    oxf::test::Runner& mAnswers;
    PCC::CCatalogNodePtr mRoot;
    std::mutex mMutex;
    std::map<std::string, std::string> mContents;
    std::vector<std::string> mRequests;
};

// Devices by name; every answer is posted to the given thread.
class CFakeDeviceMGR : public SDDI::IDeviceMGR {
public:
    explicit CFakeDeviceMGR(OMThread* answers);
    ~CFakeDeviceMGR() override;

    CFakeDevice& addDevice(const std::string& name);
    oxf::test::Runner& getRunner() { return *mRunner; }
    // The names asked for, in order.
    std::vector<std::string> requested();

    void requestDevice(const std::string& name, SDDI::IDeviceNotificationCB* callback) override;
    void getKnownDevices(SDDI::IDeviceNotificationCB* callback) override;
    void attachDevice(SDDI::ILogicDeviceProvider*) override {}
    void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
    void detachDevice(SDDI::ILogicDeviceProvider*) override {}
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}

private:
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::vector<std::unique_ptr<CFakeDevice>> mDevices;
    std::mutex mMutex;
    std::vector<std::string> mRequested;
};

} // namespace ADXTest
