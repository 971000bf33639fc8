#pragma once

#include "persistence/pcc/icatalogvisitor.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace SDDI {

class CPropertySet;
class ILogicDeviceClientCB;

// A name in a request is a plain file or folder name inside the given
// folder: not empty, no "\", "/", ":", "|" or NUL, not "." or "..", no
// leading or trailing blank.
bool isPlainName(const std::string& name);

// The requests of a storage device; each is answered through the callback
// given with it.
class ILogicDeviceRequest {
public:
    virtual ~ILogicDeviceRequest() = default;
    virtual void changeCatalogEntry(
        const PCC::CCatalogNodePtr& entry, CPropertySet* properties, bool deleteFile, ILogicDeviceClientCB* callback)
        = 0;
    // Answers logicDeviceError unless the device kind defines it.
    virtual void changeCatalogFolder(
        const PCC::CCatalogNodePtr& folder, CPropertySet* properties, ILogicDeviceClientCB* callback);
    virtual void createCatalogEntry(const std::string& name, CPropertySet* properties,
        const PCC::CCatalogNodePtr& folder, ILogicDeviceClientCB* callback)
        = 0;
    virtual void createCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, ILogicDeviceClientCB* callback)
        = 0;
    virtual void deleteCatalogEntry(
        const std::string& name, const PCC::CCatalogNodePtr& folder, ILogicDeviceClientCB* callback)
        = 0;
    virtual void deleteCatalogFolder(
        const std::string& name, const PCC::CCatalogNodePtr& folder, ILogicDeviceClientCB* callback)
        = 0;
    virtual float getFreeSpace() = 0;
    virtual float getFreeUserSpace() = 0;
    virtual std::string getName() = 0;
    virtual float getTotalSpace() = 0;
    // The total space unless the device kind knows better.
    virtual float getTotalUserSpace() { return getTotalSpace(); }
    virtual void makeUniqueEntryName(const PCC::CCatalogNodePtr& folder, ILogicDeviceClientCB* callback) = 0;
    virtual void openCatalog(ILogicDeviceClientCB* callback) = 0;
    // Folder listings leave out entries whose properties differ from the
    // filter.
    virtual void openCatalogPF(CPropertySet* filter, ILogicDeviceClientCB* callback) = 0;
    virtual void openCatalogEntryReader(const PCC::CCatalogNodePtr& entry, ILogicDeviceClientCB* callback) = 0;
    virtual void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, ILogicDeviceClientCB* callback) = 0;
};

// What every device kind implements. Counted: the last release deletes it.
class ILogicDeviceProvider : public ILogicDeviceRequest {
public:
    // Whether it can serve requests now.
    virtual bool isAvailable() = 0;

    void addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    std::uint16_t getReferenceCount() const { return mCount.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint16_t> mCount { 0 };
};

// What clients hold of a device: its requests and its observers, who are
// told of every change of the catalogue.
class ILogicDevice : public ILogicDeviceRequest {
public:
    // Answered by logicDeviceSuccess.
    virtual void registerObserver(ILogicDeviceClientCB* observer) = 0;
    virtual void unregisterObserver(ILogicDeviceClientCB* observer) = 0;
};

} // namespace SDDI
