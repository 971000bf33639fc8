/*
 * Holds what entries and folders have in common: the reference count, the lock on the parent, the
 * property set and the paths. A node locks its parent's children when it is made and unlocks them
 * at the very end of its destruction, so the chain of parents can be followed while the node
 * exists. Property reads use the name and size fields first, then the set, and turn to the child
 * node factory only for what the set lacks. The count starts at zero, so a node belongs to nobody
 * until a first handle is made.
 */
#include "persistence/pcc/ccatalognode.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/pcc/ichildnodefactory.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <vector>

namespace PCC {

namespace {

    PARI::CParameterPtr makeParameter(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, value));
    }

} // namespace

CCatalogNode::CCatalogNode(const std::string& name, CCatalogFolder* parent)
    : mProperties(new PARI::CRwParamSet)
    , mParent(parent)
    , m_name(name)
{
    if (mParent != nullptr)
        mParent->lockChildren();
}

CCatalogNode::~CCatalogNode()
{
    // The last release arrives here with the count at zero. Deleting a node that is still held is
    // reported, but the destruction goes on.
    if (mRefCount.load() != 0)
        OSSI::assertFailed("pcc\\defaultconfig\\ccatalognode", 122);
    delete mProperties;
    // Last: the parent may go with this.
    if (mParent != nullptr)
        mParent->unlockChildren();
}

void CCatalogNode::unloadOrDelete() { delete this; }

void CCatalogNode::addRef() { mRefCount.fetch_add(1, std::memory_order_acq_rel); }

void CCatalogNode::release()
{
    // fetch_sub returns the old value, so of several releasing threads only the one that takes the
    // count from 1 to 0 goes on to unload. An old value of 0 means a release without its addRef.
    const std::uint16_t before = mRefCount.fetch_sub(1, std::memory_order_acq_rel);
    ZEL_ASSERT_AS("ccatalognode", before != 0);
    if (before == 1)
        unloadOrDelete();
}

bool CCatalogNode::isHeld() const { return mRefCount.load(std::memory_order_acquire) != 0; }

void CCatalogNode::loadProperty(PARI::PARAM_ID id)
{
    // A stored value wins over the factory. An id the factory does not supply is asked for again
    // at the next read.
    if (mProperties->contains(id))
        return;
    if (IChildNodeFactory* factory = getChildNodeFactory())
        factory->loadProperties(*this, *mProperties, id);
}

PARI::CParameterPtr CCatalogNode::getProperty(PARI::PARAM_ID id)
{
    // The fields answer before the set, so a name or size put in with setProperty is not seen
    // here.
    if (id == PARI::ZEL_CATALOG_NODE_NAME)
        return makeParameter(id, new PARI::CVariant(m_name));
    if (id == PARI::ZEL_CATALOG_NODE_SIZE)
        return makeParameter(id, new PARI::CVariant(static_cast<std::int32_t>(mSize)));
    loadProperty(id);
    if (PARI::CParameter* member = mProperties->find(id))
        return PARI::CParameterPtr(member);
    // Reached only when neither the set nor the factory has the flag; the default is returned
    // without being stored.
    if (id == PARI::ZEL_CATALOG_IS_READ_ONLY)
        return makeParameter(id, new PARI::CVariant(false));
    return PARI::CParameterPtr();
}

bool CCatalogNode::hasProperty(PARI::PARAM_ID id)
{
    if (id == PARI::ZEL_CATALOG_NODE_NAME || id == PARI::ZEL_CATALOG_NODE_SIZE || id == PARI::ZEL_CATALOG_IS_READ_ONLY)
        return true;
    loadProperty(id);
    return mProperties->contains(id);
}

PARI::CReadParamSet CCatalogNode::getProperties()
{
    // A member of id 0xFFFF marks a set that is loaded whole.
    if (!mProperties->contains(PARI::kNoParameter)) {
        // Nothing here adds the marker, so a factory that leaves it out is asked again at each
        // call.
        if (IChildNodeFactory* factory = getChildNodeFactory())
            factory->loadProperties(*this, *mProperties, PARI::kNoParameter);
    }
    PARI::CReadParamSet copy;
    copy.assign(*mProperties);
    return copy;
}

void CCatalogNode::setProperty(PARI::CParameter* parameter)
{
    if (parameter != nullptr)
        mProperties->addParameter(parameter);
}

void CCatalogNode::setReadOnly(bool readOnly)
{
    // False on a fresh node stores nothing, as the flag already reads false. After a true, false
    // is stored like any other change.
    if (isReadOnly() == readOnly)
        return;
    PARI::CParameterPtr flag = makeParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(readOnly));
    setProperty(flag.get());
}

bool CCatalogNode::isReadOnly()
{
    PARI::CParameterPtr flag = getProperty(PARI::ZEL_CATALOG_IS_READ_ONLY);
    PARI::CVariant* value = flag ? flag->getValue(PARI::LAYER_TEMP) : nullptr;
    // A value that is neither bool nor number, such as a string, counts as not read-only.
    return value != nullptr && (value->isBool() || value->isNumeric()) && value->getBool();
}

bool CCatalogNode::matchesProperties(PARI::IParameterSet& properties)
{
    // An empty set matches every node. Asking through getProperty lets name and size take part and
    // loads missing properties.
    for (const auto& [id, wanted] : properties.getMembers()) {
        PARI::CParameterPtr own = getProperty(static_cast<PARI::PARAM_ID>(id));
        if (!own || !own->hasSameValue(wanted))
            return false;
    }
    return true;
}

void CCatalogNode::setPropertySet(PARI::CRwParamSet* properties)
{
    PARI::CRwParamSet* old = mProperties;
    mProperties = properties != nullptr ? properties : new PARI::CRwParamSet;
    // Passing in the set already in use must not delete it.
    if (old != mProperties)
        delete old;
}

// The count lives in the node, so a handle made from the plain pointer shares it with the others.
// The root gives a null handle.
CCatalogNodePtr CCatalogNode::getParent() const { return CCatalogNodePtr(mParent); }

std::string CCatalogNode::getPath() const
{
    // Collected from the node upwards and read backwards: b, A, R becomes "/R/A/b".
    std::vector<const CCatalogNode*> chain;
    for (const CCatalogNode* node = this; node != nullptr; node = node->mParent)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += "/" + (*it)->m_name;
    return path;
}

std::string CCatalogNode::getFolderPath() const
{
    std::vector<const CCatalogNode*> chain;
    for (const CCatalogNode* node = mParent; node != nullptr; node = node->mParent)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The separator goes only between names, so there is none at the front.
        if (!path.empty())
            path += "\\";
        path += (*it)->m_name;
    }
    return path;
}

void CCatalogNode::describeNode(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> name("Name", &m_name, true);
    sink.addSimpleAttribute(name);
    SERI::CComplexAttribute properties("Properties", mProperties);
    sink.addComplexAttribute(properties);
}

} // namespace PCC
