#pragma once

#include "frame/mmu/crcptr.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/pla/cfreeuserspacecalculator.h"
#include "persistence/sddi/cpropertyset.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace PLA {

class CInternalStorage;
class CStorageHandler;

// What the catalogue factories of a device need of it, shared by all of
// them: a folder a client still holds once the device has gone keeps
// reading its stored catalogue through the storage handler (which outlives
// the devices) and reaches nothing of the device.
class CStorageLink {
public:
    explicit CStorageLink(CInternalStorage& storage);

    // None once the device has gone.
    CInternalStorage* getStorage() const;
    // Called as the device goes.
    void cut();
    const std::string& getCatalogClassName() const { return mCatalogClassName; }
    std::uint16_t getRootObjectId() const { return mRootObjectId; }
    CStorageHandler* getStorageHandler() const { return mStorageHandler; }

private:
    mutable std::mutex mLock;
    CInternalStorage* mStorage;
    const std::string mCatalogClassName;
    const std::uint16_t mRootObjectId;
    CStorageHandler* const mStorageHandler;
};

using TStorageLink = std::shared_ptr<CStorageLink>;

// What the archive- and file-based devices share: a device of the
// internal memory whose catalogue is kept as stored objects of one
// catalogue class. The device's root folder is the child named like the
// device of the root object's catalogue. Every request is answered before
// it returns; creating folders and object ids waits for the storage
// thread, so no request may come on that thread. It may announce and
// request parameters and their saving as the other components do.
class CInternalStorage : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                         public CFreeUserspaceCalculator::CInternalSpaceProvider {
public:
    // The storage handler must be given.
    CInternalStorage(std::string catalogClassName, std::string deviceName, std::int32_t rootObject,
        CStorageHandler* storageHandler, std::string parentPath);
    ~CInternalStorage() override;

    // Removes what the entry stands for; whether that went well.
    virtual bool deleteStoredObject(const PCC::CCatalogNodePtr& entry) = 0;

    void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool deleteFile,
        SDDI::ILogicDeviceClientCB* callback) override;
    void changeCatalogFolder(const PCC::CCatalogNodePtr& folder, SDDI::CPropertySet* properties,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties, const PCC::CCatalogNodePtr& folder,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    std::string getName() override { return mDeviceName; }
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    bool isAvailable() override { return true; }

    const std::string& getCatalogClassName() const { return mCatalogClassName; }
    const std::string& getParentPath() const { return mParentPath; }
    std::uint16_t getRootObjectId() const { return static_cast<std::uint16_t>(mRootObject); }
    CStorageHandler* getStorageHandler() const { return mStorageHandler; }
    SDDI::CPropertySet* getFilterSet() const;
    std::uint16_t assignNewObjectId();
    PCC::IChildNodeFactory* getRootNodeFactory() const { return mRootFactory.get(); }
    const TStorageLink& getLink() const { return mLink; }

protected:
    // Takes the factory over.
    void setRootNodeFactory(PCC::IChildNodeFactory* factory) { mRootFactory.reset(factory); }

private:
    void open(SDDI::ILogicDeviceClientCB* callback);

    std::string mCatalogClassName;
    std::int32_t mRootObject;
    std::string mParentPath;
    std::string mDeviceName;
    MMU::CRcPtr<SDDI::CPropertySet> mFilter;
    CStorageHandler* mStorageHandler;
    TStorageLink mLink;
    std::unique_ptr<PCC::IChildNodeFactory> mRootFactory;
};

} // namespace PLA
