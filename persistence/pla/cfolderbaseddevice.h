#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/pla/cfreeuserspacecalculator.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PCC {
class IChildNodeValidator;
}

namespace PLA {

class CStorageHandler;

// A folder of the working directory as a device of the internal memory:
// its files (those the filter accepts) are the entries, streamed in one
// text-file form, and each entry's properties lie in a hidden ".meta" file
// beside it. Every listing reads the folder anew.
class CFolderBasedDevice : public CFreeUserspaceCalculator::CInternalSpaceProvider {
public:
    // form: 2 compact XML, 3 the byte stream; maxEntries 0 or less: no limit.
    CFolderBasedDevice(std::string deviceName, std::string folderPath, std::string namePrefix, std::int32_t form,
        std::int32_t maxEntries, CStorageHandler* storageHandler, std::shared_ptr<PCC::IChildNodeValidator> filter);
    ~CFolderBasedDevice() override;

    void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool deleteFile,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties, const PCC::CCatalogNodePtr& folder,
        SDDI::ILogicDeviceClientCB* callback) override;
    void createCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteCatalogEntry(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    // Answers the folder the removed one lay in.
    void deleteCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    float getFreeUserSpace() override;
    std::string getName() override { return mDeviceName; }
    // The prefix, one more than the largest number after it, the filter's
    // extension.
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override { openCatalogPF(nullptr, callback); }
    // A new root each time; a given filter replaces the device's.
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    bool isAvailable() override { return true; }

    const std::string& getFolderPath() const { return mFolderPath; }
    std::int32_t getForm() const { return mForm; }
    CStorageHandler* getStorageHandler() const { return mStorageHandler; }
    // The file of an entry: the folder path, the entry's folders below the
    // device's root folder, its name.
    std::string getEntryPath(const PCC::CCatalogNode& entry) const;

private:
    std::string mDeviceName;
    std::string mFolderPath;
    std::string mNamePrefix;
    std::int32_t mForm;
    std::int32_t mMaxEntries;
    MMU::CRcPtr<SDDI::CPropertySet> mFilter;
    CStorageHandler* mStorageHandler;
    std::shared_ptr<PCC::IChildNodeValidator> mFileFilter;
};

// The children of one folder of a folder-based device.
class CFolderBasedNodeFactory : public PCC::IChildNodeFactory {
public:
    CFolderBasedNodeFactory(CFolderBasedDevice* device, std::string folderPath, SDDI::CPropertySet* propertyFilter,
        std::shared_ptr<PCC::IChildNodeValidator> fileFilter, bool showSubFolders);
    ~CFolderBasedNodeFactory() override;

    // Preview and colour information from the files beside the node.
    void loadProperties(PCC::CCatalogNode& node, PARI::IParameterSet& properties, PARI::PARAM_ID id) override;
    // With a new object id, the next index and a meta file; no entry file.
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    PCC::CCatalogNodePtr createFolder(const std::string& name) override;
    const TNodeList& getChildren() override;
    void releaseChildren() override;
    bool removeEntry(const std::string& name) override;
    bool removeFolder(const std::string& name) override;
    bool storeChildren() override { return true; }

    // 1 + the largest index among the visible children.
    std::int32_t nextIndex();
    const std::string& getFolderPath() const { return mFolderPath; }
    bool needsLoading() const { return mNeedsLoading; }

    // The meta file of an entry of that name in the folder.
    static std::string metaFileOf(const std::string& folderPath, const std::string& name);
    static bool writeMetaFile(const std::string& path, const PARI::IParameterSet& properties);
    static void readMetaFile(PCC::CCatalogNode& node, const std::string& path);

private:
    void acceptPendingNodes();
    PCC::CCatalogNodePtr makeFolder(const std::string& name);

    CFolderBasedDevice* mDevice;
    std::string mFolderPath;
    bool mShowSubFolders;
    MMU::CRcPtr<SDDI::CPropertySet> mPropertyFilter;
    std::shared_ptr<PCC::IChildNodeValidator> mFileFilter;
    bool mNeedsLoading = true;
    TNodeList mPending;
    TNodeList mChildren;
};

class CFolderBasedDeviceReader : public SDDI::CDeviceCatalogReader {
public:
    CFolderBasedDeviceReader(std::string filePath, std::int32_t form);
    const char* getClassName() const override { return "CFolderBasedDeviceReader"; }
    void describe(SERI::ISerContext& sink) override;
    bool read(SERI::ISerializable& object) override;

private:
    std::string mFilePath;
    std::int32_t mForm;
};

class CFolderBasedDeviceWriter : public SDDI::CDeviceCatalogWriter {
public:
    CFolderBasedDeviceWriter(std::string filePath, std::int32_t objectId, std::int32_t form);
    const char* getClassName() const override { return "CFolderBasedDeviceWriter"; }
    void describe(SERI::ISerContext& sink) override;
    bool write(SERI::ISerializable& object) override;

private:
    std::string mFilePath;
    std::int32_t mObjectId;
    std::int32_t mForm;
};

} // namespace PLA
