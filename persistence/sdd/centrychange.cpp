#include "persistence/sdd/centrychange.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "persistence/sddi/ilogicdevicerequest.h"
#include "trace/tcsi/tcsiassert.h"

#include <mutex>

namespace SDD {

PCC::CCatalogNodePtr CNodeChange::apply(const PCC::CCatalogNodePtr& node, SDDI::CPropertySet* properties)
{
    m_result.reset();
    m_parent.reset();
    m_properties = properties;
    if (!node) {
        TCSI::assertFailed(m_source, __LINE__);
        return {};
    }
    m_name = node->getName();
    const PCC::CCatalogNodePtr parent = node->getParent();
    if (!parent) {
        TCSI::assertFailed(m_source, __LINE__);
        return {};
    }
    parent->accept(*this);
    m_properties.reset();
    return m_result;
}

void CNodeChange::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    if (!m_parent) {
        m_parent = folder;
        changeChild(folder);
        return;
    }
    // The changed folder, after its parent stored it.
    if (m_changesFolder && !m_result)
        m_result = folder;
}

void CNodeChange::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    if (!m_changesFolder && !m_result)
        m_result = entry;
}

void CNodeChange::changeChild(const PCC::CCatalogNodePtr& parent)
{
    PCC::IChildNodeFactory* factory = parent->getChildNodeFactory();
    if (factory == nullptr) {
        TCSI::assertFailed(m_source, __LINE__);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(factory->getLock());
    if (!m_properties)
        return;
    factory->releaseChildren();
    PCC::CCatalogNodePtr child;
    for (const PCC::CCatalogNodePtr& candidate : factory->getChildren()) {
        if (candidate && candidate->getName() == m_name) {
            child = candidate;
            break;
        }
    }
    if (!child)
        return;
    if (applyProperties(*factory, child) && factory->storeChildren())
        child->accept(*this);
}

bool CNodeChange::applyProperties(PCC::IChildNodeFactory& factory, const PCC::CCatalogNodePtr& child)
{
    for (const auto& [id, parameter] : m_properties->getMembers()) {
        if (id != PARI::ZEL_CATALOG_NODE_NAME) {
            child->setProperty(parameter);
            continue;
        }
        if (m_changesFolder) {
            TCSI::assertFailed(m_source, __LINE__);
            return false;
        }
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        // A new name names a file inside the same folder, never a path.
        if (value == nullptr || !value->isString() || !SDDI::isPlainName(value->getString()))
            return false;
        if (!factory.renameEntry(*child, value->getString()))
            return false;
    }
    return true;
}

} // namespace SDD
