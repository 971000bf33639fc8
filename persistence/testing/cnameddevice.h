/*
 * Answers the storage queries from plain members and gives each request an empty body. The client
 * callbacks passed in are therefore never called, neither with success nor with an error, so code
 * that waits for an answer from this device waits for good. Nodes and property sets handed over
 * are not touched.
 */
#pragma once

// For tests only: a storage device with a name and the free and total space
// the test sets; every request is ignored.

#include "persistence/sddi/ilogicdevice.h"

#include <string>
#include <utility>

namespace SDDI::test {

class CNamedDevice : public SDDI::ILogicDevice {
public:
    explicit CNamedDevice(std::string name)
        : mName(std::move(name))
    {
    }
    void changeCatalogEntry(
        const PCC::CCatalogNodePtr&, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void createCatalogEntry(
        const std::string&, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void createCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void deleteCatalogEntry(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    void deleteCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
    {
    }
    // Both free-space figures come from this one field, so a test cannot make them differ.
    float getFreeSpace() override { return mFree; }
    float getFreeUserSpace() override { return mFree; }
    std::string getName() override { return mName; }
    float getTotalSpace() override { return mTotal; }
    void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    void openCatalog(SDDI::ILogicDeviceClientCB*) override {}
    void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB*) override {}
    void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
    // Observers are not kept, so changing the figures below notifies nobody.
    void registerObserver(SDDI::ILogicDeviceClientCB*) override {}
    void unregisterObserver(SDDI::ILogicDeviceClientCB*) override {}

    // Zero until set, so a new device reports neither free nor total space.
    float mFree = 0;
    float mTotal = 0;

private:
    std::string mName;
};

} // namespace SDDI::test
