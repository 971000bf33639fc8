#pragma once

#include "persistence/pla/cinternalcatalognodefactory.h"
#include "persistence/pla/cinternalstorage.h"
#include "persistence/sddi/cdevicecatalogreader.h"

#include <cstdint>
#include <string>

namespace PLA {

// A device of the internal memory whose entries are stored objects: an
// entry's class is its folder's name (or its property 201), its object id
// property 45.
class CArchiveBasedDevice : public CInternalStorage {
public:
    // maxEntries 0 or less: no limit.
    CArchiveBasedDevice(std::string catalogClassName, std::string deviceName, std::int32_t rootObject,
        CStorageHandler* storageHandler, std::string parentPath, std::int32_t maxEntries);

    bool deleteStoredObject(const PCC::CCatalogNodePtr& entry) override;

    void deleteCatalogEntry(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    // Refused: the catalogue objects and entries below would stay orphaned.
    void deleteCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    // Cut further by the entries below the root against the limit; a device
    // over its limit answers less than nothing.
    float getFreeUserSpace() override;
    // One more than the largest leading number of the children's names.
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;

    std::int32_t getMaxEntries() const { return mMaxEntries; }

    // The stored object of an entry: property 201, else the folder's name.
    static std::string classNameOf(PCC::CCatalogNode& entry);
    // Property 45; 0 (an assertion) without it.
    static std::uint16_t objectIdOf(PCC::CCatalogNode& entry, const char* source, int line);

private:
    std::int32_t mMaxEntries;
};

class CArchiveBasedDeviceNodeFactory : public CInternalCatalogNodeFactory {
public:
    using CInternalCatalogNodeFactory::CInternalCatalogNodeFactory;

    CInternalCatalogNodeFactory* createChildFactory(SDDI::CPropertySet* propertyFilter, TStorageLink link) override;
    // With a new object id of the folder's class; none for a name taken.
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override;
    PCC::CCatalogNodePtr createEntry(const std::string& name) override;
    // The entry goes only with its stored object.
    bool removeEntry(const std::string& name) override;
};

class CArchiveBasedDeviceReader : public SDDI::CDeviceCatalogReader {
public:
    CArchiveBasedDeviceReader(CStorageHandler* storageHandler, const PCC::CCatalogNodePtr& entry);
    const char* getClassName() const override { return "ARCHIVE_BASESD_DEVICE_READER"; }
    void describe(SERI::ISerContext& sink) override;
    bool read(SERI::ISerializable& object) override;

private:
    std::string mClassName;
    std::uint16_t mObjectId = 0;
    std::string mFileName;
    CStorageHandler* mStorageHandler;
};

class CArchiveBasedDeviceWriter : public SDDI::CDeviceCatalogWriter {
public:
    CArchiveBasedDeviceWriter(CStorageHandler* storageHandler, const PCC::CCatalogNodePtr& entry);
    const char* getClassName() const override { return "ARCHIVE_BASESD_DEVICE_WRITER"; }
    void describe(SERI::ISerContext& sink) override;
    bool write(SERI::ISerializable& object) override;

private:
    std::string mClassName;
    std::uint16_t mObjectId = 0;
    CStorageHandler* mStorageHandler;
};

} // namespace PLA
