/*
 * Two visitors that walk a catalogue tree: accept on a node leads to visitEntry or visitFolder,
 * and visitFolder calls accept on the children in turn. The walker stops at the first matching
 * entry and notes the folders on the way back, while the counter adds up what it meets. Both keep
 * the state of a run in members, so one object serves one run at a time.
 */
#include "persistence/pcc/ccatalogwalker.h"

#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <mutex>

namespace PCC {

CCatalogNodePtr CCatalogWalker::search(CCatalogNode& start)
{
    mFound.reset();
    mFolders.clear();
    start.accept(*this);
    CCatalogNodePtr found = mFound;
    // The criteria are dropped after the run, so no pointer to the caller's set stays behind. The
    // folders remain for getFolders.
    mParameter = PARI::CParameterPtr();
    mProperties = nullptr;
    return found;
}

CCatalogNodePtr CCatalogWalker::findByProperty(CCatalogNode& start, const PARI::CParameterPtr& parameter)
{
    mParameter = parameter;
    mProperties = nullptr;
    return search(start);
}

CCatalogNodePtr CCatalogWalker::findByProperties(CCatalogNode& start, PARI::IParameterSet& properties)
{
    mParameter = PARI::CParameterPtr();
    mProperties = &properties;
    return search(start);
}

void CCatalogWalker::visitEntry(const CCatalogNodePtr& entry)
{
    bool matches = false;
    if (mParameter) {
        PARI::CParameterPtr own = entry->getProperty(mParameter->getId());
        matches = own && own->hasSameValue(mParameter.get());
    } else if (mProperties != nullptr) {
        matches = entry->matchesProperties(*mProperties);
    }
    if (matches)
        mFound = entry;
}

void CCatalogWalker::visitFolder(const CCatalogNodePtr& folder)
{
    IChildNodeFactory* factory = folder->getChildNodeFactory();
    if (factory == nullptr)
        return;
    auto& node = static_cast<CCatalogFolder&>(*folder);
    // Locks nest from a folder down to its sub-folders.
    std::lock_guard<std::recursive_mutex> guard(factory->getLock());
    std::vector<CCatalogNodePtr> children;
    node.getChildren(CCatalogFolder::kUnsorted, true, children);
    for (const CCatalogNodePtr& child : children) {
        // Tested before each child, so the siblings after a match are not visited.
        if (mFound)
            break;
        child->accept(*this);
    }
    // This runs as the recursion returns: a match in R/S/T adds T, then S, then R.
    if (mFound)
        mFolders.push_back(folder);
}

std::int32_t CChildrenCounter::count(CCatalogNode& folder, bool recursive, bool countFolders)
{
    mCount = 0;
    mRecursive = recursive;
    mCountFolders = countFolders;
    countChildren(folder);
    return mCount;
}

void CChildrenCounter::countChildren(CCatalogNode& folder)
{
    // An entry as the start gives a count of 0; the check also protects the cast below.
    if (folder.isEntry())
        return;
    // The snapshot is taken under the lock and visited without it.
    CCatalogFolder::CCatalogConstIterator children = static_cast<CCatalogFolder&>(folder).getConstIterator();
    while (children.hasMore())
        children.next()->accept(*this);
}

void CChildrenCounter::visitEntry(const CCatalogNodePtr&) { ++mCount; }

void CChildrenCounter::visitFolder(const CCatalogNodePtr& folder)
{
    if (mCountFolders)
        ++mCount;
    // Going down does not depend on the folder itself being counted.
    if (mRecursive)
        countChildren(*folder);
}

} // namespace PCC
