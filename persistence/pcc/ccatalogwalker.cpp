#include "persistence/pcc/ccatalogwalker.h"

#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <mutex>

namespace PCC {

CCatalogNodePtr CCatalogWalker::search(CCatalogNode& start)
{
    m_found.reset();
    m_folders.clear();
    start.accept(*this);
    CCatalogNodePtr found = m_found;
    m_parameter = PARI::CParameterPtr();
    m_properties = nullptr;
    return found;
}

CCatalogNodePtr CCatalogWalker::findByProperty(CCatalogNode& start, const PARI::CParameterPtr& parameter)
{
    m_parameter = parameter;
    m_properties = nullptr;
    return search(start);
}

CCatalogNodePtr CCatalogWalker::findByProperties(CCatalogNode& start, PARI::IParameterSet& properties)
{
    m_parameter = PARI::CParameterPtr();
    m_properties = &properties;
    return search(start);
}

void CCatalogWalker::visitEntry(const CCatalogNodePtr& entry)
{
    bool matches = false;
    if (m_parameter) {
        PARI::CParameterPtr own = entry->getProperty(m_parameter->getId());
        matches = own && own->hasSameValue(m_parameter.get());
    } else if (m_properties != nullptr) {
        matches = entry->matchesProperties(*m_properties);
    }
    if (matches)
        m_found = entry;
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
        if (m_found)
            break;
        child->accept(*this);
    }
    if (m_found)
        m_folders.push_back(folder);
}

std::int32_t CChildrenCounter::count(CCatalogNode& folder, bool recursive, bool countFolders)
{
    m_count = 0;
    m_recursive = recursive;
    m_countFolders = countFolders;
    countChildren(folder);
    return m_count;
}

void CChildrenCounter::countChildren(CCatalogNode& folder)
{
    if (folder.isEntry())
        return;
    // The snapshot is taken under the lock and visited without it.
    CCatalogFolder::CCatalogConstIterator children = static_cast<CCatalogFolder&>(folder).getConstIterator();
    while (children.hasMore())
        children.next()->accept(*this);
}

void CChildrenCounter::visitEntry(const CCatalogNodePtr&)
{
    ++m_count;
}

void CChildrenCounter::visitFolder(const CCatalogNodePtr& folder)
{
    if (m_countFolders)
        ++m_count;
    if (m_recursive)
        countChildren(*folder);
}

} // namespace PCC
