#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/fsai/ifileenumerator.h"
#include "persistence/sddi/ilogicdevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PCC {
class IChildNodeValidator;
}

namespace SDDWin32 {

// A folder below the working directory as a storage device of that name.
// Its catalogue mirrors the folder's files (those its filter accepts) and
// sub-folders; an entry's file is read and written as a serialised object.
class CWin32FsDevice : public SDDI::ILogicDeviceProvider {
public:
    // Takes the filter, which must be given.
    CWin32FsDevice(const std::string& name, PCC::IChildNodeValidator* filter);
    ~CWin32FsDevice() override;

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
    // The disk of the working directory, for every device.
    float getFreeSpace() override;
    float getFreeUserSpace() override { return getFreeSpace(); }
    std::string getName() override { return m_name; }
    float getTotalSpace() override;
    // "a" and eight hex digits with the filter's extension, naming no file
    // of the folder yet.
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    // An error when the folder was missing when the device was made.
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    // Every tree opened so shares the device's one filter set, which the
    // last call sets.
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    bool isAvailable() override { return true; }

    // The file of a node in the system's path form.
    std::string getFilePath(const PCC::CCatalogNode& node) const;
    // Restarts the unique names from the seed (tests).
    static void seedUniqueNames(std::uint32_t seed);

    // The four PC folders, attached to the device manager in order, and
    // detached again.
    static void registerDevices();
    static void unregisterDevices();

private:
    void open(SDDI::CPropertySet* propertyFilter, SDDI::ILogicDeviceClientCB* callback);

    FSAI::CFileEnumeratorPtr mFolder;
    std::string m_name;
    MMU::CRcPtr<SDDI::CPropertySet> mProperties;
    // Shared with the factories of its trees.
    std::shared_ptr<PCC::IChildNodeValidator> mFilter;
};

} // namespace SDDWin32
