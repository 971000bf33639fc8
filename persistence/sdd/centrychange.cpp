/*
 * Carries a change to one catalogue node through its parent folder. apply() notes the node's name
 * and visits the parent; changeChild() then looks for that name in a fresh listing, sets the
 * properties, stores, and visits the child so that it becomes the result. An empty result stands
 * for a refusal or failure at any of these steps.
 */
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
    // Cleared so that one object can serve several changes: a leftover mParent would make
    // visitFolder() take the next parent for the changed folder.
    mResult.reset();
    mParent.reset();
    mProperties = properties;
    if (!node) {
        TCSI::assertFailed(mSource, __LINE__);
        return {};
    }
    m_name = node->getName();
    const PCC::CCatalogNodePtr parent = node->getParent();
    if (!parent) {
        TCSI::assertFailed(mSource, __LINE__);
        return {};
    }
    parent->accept(*this);
    mProperties.reset();
    return mResult;
}

void CNodeChange::visitFolder(const PCC::CCatalogNodePtr& folder)
{
    // mParent tells the two visits apart: the first one brings the parent, a later one the changed
    // child.
    if (!mParent) {
        mParent = folder;
        changeChild(folder);
        return;
    }
    // The changed folder, after its parent stored it.
    if (mChangesFolder && !mResult)
        mResult = folder;
}

void CNodeChange::visitEntry(const PCC::CCatalogNodePtr& entry)
{
    if (!mChangesFolder && !mResult)
        mResult = entry;
}

void CNodeChange::changeChild(const PCC::CCatalogNodePtr& parent)
{
    PCC::IChildNodeFactory* factory = parent->getChildNodeFactory();
    if (factory == nullptr) {
        TCSI::assertFailed(mSource, __LINE__);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(factory->getLock());
    if (!mProperties)
        return;
    // The node given to apply() may stem from the list let go here, so the child is found again by
    // name and not by pointer.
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
    // The child is visited only after a successful store, so a failure in either step leaves
    // mResult empty.
    if (applyProperties(*factory, child) && factory->storeChildren())
        child->accept(*this);
}

bool CNodeChange::applyProperties(PCC::IChildNodeFactory& factory, const PCC::CCatalogNodePtr& child)
{
    for (const auto& [id, parameter] : mProperties->getMembers()) {
        if (id != PARI::ZEL_CATALOG_NODE_NAME) {
            child->setProperty(parameter);
            continue;
        }
        if (mChangesFolder) {
            TCSI::assertFailed(mSource, __LINE__);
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
