#pragma once

#include "persistence/pla/cinternalcatalognodefactory.h"
#include "persistence/pla/cinternalstorage.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/csynchronizedgetdevice.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace PLA {

// A device of the internal memory whose entries are files below the
// device's parent path: an entry's file is the parent path, the entry's
// folder path and its name, the same for reading, writing, moving and
// deleting.
class CFileBasedDevice : public CInternalStorage {
public:
    // extension: of new entry names ("" for none); maxEntries 0 or less: no
    // limit.
    CFileBasedDevice(std::string catalogClassName, std::string deviceName, std::int32_t rootObject,
        CStorageHandler* storageHandler, std::string parentPath, std::string extension, std::int32_t maxEntries);

    bool deleteStoredObject(const PCC::CCatalogNodePtr& entry) override;

    void deleteCatalogEntry(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    // Cut further by the root's children against the limit.
    float getFreeUserSpace() override;
    // The folder's name, one more than the largest number after it in the
    // children's names, and the extension.
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;

    const std::string& getExtension() const { return mExtension; }
    std::int32_t getMaxEntries() const { return mMaxEntries; }
    // The folder of an entry's file, below the working directory.
    std::string getEntryFolder(const PCC::CCatalogNode& entry) const;
    // The entry's file.
    std::string getEntryPath(const PCC::CCatalogNode& entry) const;

private:
    std::string mExtension;
    std::int32_t mMaxEntries;
    // One count at a time: the getter serves one request.
    std::mutex mCatalogLock;
    SDDI::CSynchronizedGetDeviceCatalog mCatalog;
};

class CFileBasedDeviceNodeFactory : public CInternalCatalogNodeFactory {
public:
    using CInternalCatalogNodeFactory::CInternalCatalogNodeFactory;

    CInternalCatalogNodeFactory* createChildFactory(SDDI::CPropertySet* propertyFilter, TStorageLink link) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    // A fresh listing gives each entry the size of its file.
    const TNodeList& getChildren() override;
    bool removeEntry(const std::string& name) override;
    // Moves the file; the catalogue is stored by the caller.
    bool renameEntry(PCC::CCatalogNode& entry, const std::string& name) override;

private:
    CFileBasedDevice* device() const;
    // The catalogue holds no sizes: they are read from the folder.
    void takeFileSizes(const TNodeList& children);
};

class CFileBasedDeviceReader : public SDDI::CDeviceCatalogReader {
public:
    CFileBasedDeviceReader(
        CStorageHandler* storageHandler, const PCC::CCatalogNodePtr& entry, const std::string& folder);
    const char* getClassName() const override { return "FILE_BASESD_DEVICE_READER"; }
    void describe(SERI::ISerContext& sink) override;
    bool read(SERI::ISerializable& object) override;

private:
    std::string mFileName;
    std::string mPathName;
    CStorageHandler* mStorageHandler;
};

class CFileBasedDeviceWriter : public SDDI::CDeviceCatalogWriter {
public:
    CFileBasedDeviceWriter(CStorageHandler* storageHandler, const std::string& path);
    const char* getClassName() const override { return "FILE_BASESD_DEVICE_WRITER"; }
    void describe(SERI::ISerContext& sink) override;
    bool write(SERI::ISerializable& object) override;

private:
    std::string mFileName;
    CStorageHandler* mStorageHandler;
};

} // namespace PLA
