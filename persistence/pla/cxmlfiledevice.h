#pragma once

#include "frame/mmu/crcptr.h"
#include "persistence/pla/cfreeuserspacecalculator.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"

#include <string>

namespace PLA {

// A device over the members of the ZIP archive named after it: entries are
// read back as XML objects through "archive|member", written as XML files
// in the device's folder.
class CXMLFileDevice : public CFreeUserspaceCalculator::CInternalSpaceProvider {
public:
    explicit CXMLFileDevice(std::string deviceName);
    ~CXMLFileDevice() override;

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
    std::string getName() override { return mDeviceName; }
    // One more than the largest leading number of the children's names.
    void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogPF(SDDI::CPropertySet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* callback) override;
    bool isAvailable() override { return true; }

    // The file of an entry in the device's folder.
    std::string getEntryFile(const PCC::CCatalogNode& entry) const;

private:
    void open(SDDI::CPropertySet* properties, SDDI::ILogicDeviceClientCB* callback);

    std::string mDeviceName;
    MMU::CRcPtr<SDDI::CPropertySet> mProperties;
};

class CXMLFileDeviceReader : public SDDI::CDeviceCatalogReader {
public:
    explicit CXMLFileDeviceReader(std::string fileName);
    const char* getClassName() const override { return "Win32DeviceReader"; }
    void describe(SERI::ISerContext& sink) override;
    bool read(SERI::ISerializable& object) override;

private:
    std::string mFileName;
};

class CXMLFileDeviceWriter : public SDDI::CDeviceCatalogWriter {
public:
    explicit CXMLFileDeviceWriter(std::string fileName);
    const char* getClassName() const override { return "Win32DeviceWriter"; }
    void describe(SERI::ISerContext& sink) override;
    bool write(SERI::ISerializable& object) override;

private:
    std::string mFileName;
};

} // namespace PLA
