#pragma once

// For tests only: a log that several threads write into, a tree of
// catalogue folders held in memory, as the storage-device tests build them,
// and a device that lists such a tree.

#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UICI::test {

using TLog = std::vector<std::string>;

// One log for the device's thread and the UI thread, in the order things
// happened.
class CSharedLog {
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mLines.push_back(line);
    }
    TLog take()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return std::exchange(mLines, {});
    }

private:
    std::mutex mLock;
    TLog mLines;
};

// The stored children of one folder: a release keeps them, as a device
// reloads them from its medium.
class CStoreFactory : public PCC::IChildNodeFactory {
public:
    PCC::CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet& properties) override
    {
        PCC::CCatalogNodePtr entry = createEntry(name);
        for (const auto& [id, parameter] : properties.getMembers())
            entry->setProperty(parameter);
        return entry;
    }
    PCC::CCatalogNodePtr createEntry(const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(getLock());
        mChildren.emplace_back(new PCC::CCatalogEntry(name, mOwner));
        return mChildren.back();
    }
    PCC::CCatalogNodePtr createFolder(const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(getLock());
        auto* factory = new CStoreFactory;
        auto* folder = new PCC::CCatalogFolder(name, mOwner, factory);
        factory->setOwnerNode(folder);
        mChildren.emplace_back(folder);
        return mChildren.back();
    }
    const TNodeList& getChildren() override { return mChildren; }
    void releaseChildren() override {}
    bool removeEntry(const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(getLock());
        for (auto child = mChildren.begin(); child != mChildren.end(); ++child)
            if ((*child)->isEntry() && (*child)->getName() == name) {
                mChildren.erase(child);
                return true;
            }
        return false;
    }
    bool removeFolder(const std::string& name) override
    {
        PCC::CCatalogNodePtr gone;
        {
            std::lock_guard<std::recursive_mutex> guard(getLock());
            for (auto child = mChildren.begin(); child != mChildren.end() && !gone; ++child)
                if (!(*child)->isEntry() && (*child)->getName() == name) {
                    gone = *child;
                    mChildren.erase(child);
                    break;
                }
        }
        if (gone)
            static_cast<CStoreFactory*>(gone->getChildNodeFactory())->dropAll();
        return static_cast<bool>(gone);
    }
    bool storeChildren() override { return true; }
    // Breaks the cycles of the tree (children hold their parent).
    void dropAll()
    {
        TNodeList children;
        {
            std::lock_guard<std::recursive_mutex> guard(getLock());
            children.swap(mChildren);
        }
        for (const PCC::CCatalogNodePtr& child : children)
            if (!child->isEntry())
                static_cast<CStoreFactory*>(child->getChildNodeFactory())->dropAll();
    }

private:
    TNodeList mChildren;
};

inline PCC::CCatalogNodePtr makeRoot(const std::string& name)
{
    auto* factory = new CStoreFactory;
    auto* root = new PCC::CCatalogFolder(name, nullptr, factory);
    factory->setOwnerNode(root);
    return PCC::CCatalogNodePtr(root);
}

inline CStoreFactory& storeOf(const PCC::CCatalogNodePtr& folder)
{
    return *static_cast<CStoreFactory*>(folder->getChildNodeFactory());
}

// A device of the given name that lists its tree at once and refuses every
// change; for screens that only show and select what a device holds.
class CListingDevice : public SDDI::ILogicDeviceProvider {
public:
    explicit CListingDevice(const std::string& name)
        : root(makeRoot(name))
        , mName(name)
    {
    }
    ~CListingDevice() override { storeOf(root).dropAll(); }

    PCC::CCatalogNodePtr addEntry(const std::string& name) { return storeOf(root).createEntry(name); }

    void changeCatalogEntry(
        const PCC::CCatalogNodePtr&, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    void createCatalogEntry(
        const std::string&, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    void createCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    void deleteCatalogEntry(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    void deleteCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    float getFreeSpace() override { return 0; }
    float getFreeUserSpace() override { return 0; }
    std::string getName() override { return mName; }
    float getTotalSpace() override { return 0; }
    void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    void openCatalog(SDDI::ILogicDeviceClientCB* cb) override { cb->logicDeviceReceiveFolder(root); }
    void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* cb) override { openCatalog(cb); }
    void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    void openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
    {
        cb->logicDeviceError();
    }
    bool isAvailable() override { return true; }

    PCC::CCatalogNodePtr root;

private:
    std::string mName;
};

} // namespace UICI::test
