#pragma once

// For tests only: the children of a folder kept in a list, made by the test
// and never loaded or stored.

#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <string>

namespace PCC::test {

class CListNodeFactory : public IChildNodeFactory {
public:
    CCatalogNodePtr createEntry(const std::string& name, const PARI::IParameterSet&) override
    {
        return createEntry(name);
    }
    CCatalogNodePtr createEntry(const std::string& name) override
    {
        mChildren.emplace_back(new CCatalogEntry(name, mOwner));
        return mChildren.back();
    }
    CCatalogNodePtr createFolder(const std::string& name) override
    {
        mChildren.emplace_back(new CCatalogFolder(name, mOwner, new CListNodeFactory));
        return mChildren.back();
    }
    const TNodeList& getChildren() override { return mChildren; }
    void releaseChildren() override { mChildren.clear(); }
    bool removeEntry(const std::string&) override { return false; }
    bool removeFolder(const std::string&) override { return false; }
    bool storeChildren() override { return true; }

private:
    TNodeList mChildren;
};

} // namespace PCC::test
