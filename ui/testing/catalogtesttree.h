#pragma once

// For tests only: a log that several threads write into and a tree of
// catalogue folders held in memory, as the storage-device tests build them.

#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"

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
    bool removeFolder(const std::string&) override { return false; }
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

} // namespace UICI::test
