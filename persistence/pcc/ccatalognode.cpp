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
    : m_properties(new PARI::CRwParamSet), m_parent(parent), m_name(name)
{
    if (m_parent != nullptr)
        m_parent->lockChildren();
}

CCatalogNode::~CCatalogNode()
{
    ZEL_ASSERT(m_refCount.load() == 0);
    delete m_properties;
    // Last: the parent may go with this.
    if (m_parent != nullptr)
        m_parent->unlockChildren();
}

void CCatalogNode::unloadOrDelete()
{
    delete this;
}

void CCatalogNode::addRef()
{
    m_refCount.fetch_add(1, std::memory_order_acq_rel);
}

void CCatalogNode::release()
{
    const std::uint16_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
    ZEL_ASSERT(before != 0);
    if (before == 1)
        unloadOrDelete();
}

bool CCatalogNode::isHeld() const
{
    return m_refCount.load(std::memory_order_acquire) != 0;
}

void CCatalogNode::loadProperty(PARI::PARAM_ID id)
{
    if (m_properties->contains(id))
        return;
    if (IChildNodeFactory* factory = getChildNodeFactory())
        factory->loadProperties(*this, *m_properties, id);
}

PARI::CParameterPtr CCatalogNode::getProperty(PARI::PARAM_ID id)
{
    if (id == PARI::ZEL_CATALOG_NODE_NAME)
        return makeParameter(id, new PARI::CVariant(m_name));
    if (id == PARI::ZEL_CATALOG_NODE_SIZE)
        return makeParameter(id, new PARI::CVariant(static_cast<std::int32_t>(m_size)));
    loadProperty(id);
    if (PARI::CParameter* member = m_properties->find(id))
        return PARI::CParameterPtr(member);
    if (id == PARI::ZEL_CATALOG_IS_READ_ONLY)
        return makeParameter(id, new PARI::CVariant(false));
    return PARI::CParameterPtr();
}

bool CCatalogNode::hasProperty(PARI::PARAM_ID id)
{
    if (id == PARI::ZEL_CATALOG_NODE_NAME || id == PARI::ZEL_CATALOG_NODE_SIZE || id == PARI::ZEL_CATALOG_IS_READ_ONLY)
        return true;
    loadProperty(id);
    return m_properties->contains(id);
}

PARI::CReadParamSet CCatalogNode::getProperties()
{
    // A member of id 0xFFFF marks a set that is loaded whole.
    if (!m_properties->contains(PARI::kNoParameter)) {
        if (IChildNodeFactory* factory = getChildNodeFactory())
            factory->loadProperties(*this, *m_properties, PARI::kNoParameter);
    }
    PARI::CReadParamSet copy;
    copy.assign(*m_properties);
    return copy;
}

void CCatalogNode::setProperty(PARI::CParameter* parameter)
{
    if (parameter != nullptr)
        m_properties->addParameter(parameter);
}

void CCatalogNode::setReadOnly(bool readOnly)
{
    if (isReadOnly() == readOnly)
        return;
    PARI::CParameterPtr flag = makeParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(readOnly));
    setProperty(flag.get());
}

bool CCatalogNode::isReadOnly()
{
    PARI::CParameterPtr flag = getProperty(PARI::ZEL_CATALOG_IS_READ_ONLY);
    PARI::CVariant* value = flag ? flag->getValue(PARI::LAYER_TEMP) : nullptr;
    return value != nullptr && (value->isBool() || value->isNumeric()) && value->getBool();
}

bool CCatalogNode::matchesProperties(PARI::IParameterSet& properties)
{
    for (const auto& [id, wanted] : properties.getMembers()) {
        PARI::CParameterPtr own = getProperty(static_cast<PARI::PARAM_ID>(id));
        if (!own || !own->hasSameValue(wanted))
            return false;
    }
    return true;
}

void CCatalogNode::setPropertySet(PARI::CRwParamSet* properties)
{
    PARI::CRwParamSet* old = m_properties;
    m_properties = properties != nullptr ? properties : new PARI::CRwParamSet;
    if (old != m_properties)
        delete old;
}

CCatalogNodePtr CCatalogNode::getParent() const
{
    return CCatalogNodePtr(m_parent);
}

std::string CCatalogNode::getPath() const
{
    std::vector<const CCatalogNode*> chain;
    for (const CCatalogNode* node = this; node != nullptr; node = node->m_parent)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += "/" + (*it)->m_name;
    return path;
}

std::string CCatalogNode::getFolderPath() const
{
    std::vector<const CCatalogNode*> chain;
    for (const CCatalogNode* node = m_parent; node != nullptr; node = node->m_parent)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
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
    SERI::CComplexAttribute properties("Properties", m_properties);
    sink.addComplexAttribute(properties);
}

} // namespace PCC
