#include "persistence/sdd/ccatalogentryfinder.h"

#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <mutex>

namespace SDD {

PCC::CCatalogNodePtr CCatalogEntryFinder::findFolder(const PCC::CCatalogNodePtr& start, const std::string& path)
{
    mFolder.reset();
    mEntry.reset();
    mRemaining = path;
    if (start)
        start->accept(*this);
    return mFolder;
}

void CCatalogEntryFinder::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (mRemaining.empty()) {
        mFolder = folder;
        return;
    }
    PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
    if (factory == nullptr)
        return;
    const std::size_t separator = mRemaining.find_first_of("\\/");
    const std::string head = mRemaining.substr(0, separator);
    const std::string rest = separator == std::string::npos ? std::string() : mRemaining.substr(separator + 1);
    std::lock_guard<std::recursive_mutex> lock(factory->getLock());
    // A copy: visiting a child may list this folder again.
    const PCC::IChildNodeFactory::TNodeList children = factory->getChildren();
    for (const PCC::CCatalogNodePtr& child : children) {
        if (!child || child->getName() != head)
            continue;
        mRemaining = rest;
        child->accept(*this);
        mWalked.push_back(folder);
    }
    factory->releaseChildren();
}

void CCatalogEntryFinder::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    if (mRemaining.empty())
        mEntry = entry;
}

} // namespace SDD
