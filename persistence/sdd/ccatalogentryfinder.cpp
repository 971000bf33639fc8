#include "persistence/sdd/ccatalogentryfinder.h"

#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"

#include <mutex>

namespace SDD {

PCC::CCatalogNodePtr CCatalogEntryFinder::findFolder(const PCC::CCatalogNodePtr& start, const std::string& path)
{
    m_folder.reset();
    m_entry.reset();
    m_remaining = path;
    if (start)
        start->accept(*this);
    return m_folder;
}

void CCatalogEntryFinder::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (m_remaining.empty()) {
        m_folder = folder;
        return;
    }
    PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
    if (factory == nullptr)
        return;
    const std::size_t separator = m_remaining.find_first_of("\\/");
    const std::string head = m_remaining.substr(0, separator);
    const std::string rest = separator == std::string::npos ? std::string() : m_remaining.substr(separator + 1);
    std::lock_guard<std::recursive_mutex> lock(factory->getLock());
    // A copy: visiting a child may list this folder again.
    const PCC::IChildNodeFactory::TNodeList children = factory->getChildren();
    for (const PCC::CCatalogNodePtr& child : children) {
        if (!child || child->getName() != head)
            continue;
        m_remaining = rest;
        child->accept(*this);
        m_walked.push_back(folder);
    }
    factory->releaseChildren();
}

void CCatalogEntryFinder::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    if (m_remaining.empty())
        m_entry = entry;
}

} // namespace SDD
