#include "parameters/pari/iparameterset.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/paritrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace PARI {

namespace {

// The members as the collection "Content" of "Element"s.
class CContent : public SERI::ICollectionAttribute {
public:
    explicit CContent(IParameterSet& set) : ICollectionAttribute("Content", set.getSize()), m_set(set) {}

    void readItems(SERI::IInputStreamer& streamer) override
    {
        const std::int32_t announced = getSize();
        std::int32_t taken = 0;
        while (taken < announced && streamer.isGood()) {
            CParameter* read = nullptr;
            CParameter::CStreamer parameter(&read);
            SERI::ISerContext& sink = streamer.beginAttributes();
            SERI::CComplexAttribute element("Element", &parameter);
            sink.addComplexAttribute(element);
            streamer.endAttributes();
            if (read == nullptr)
                break;
            ++taken;
            if (!m_set.contains(read->getId()))
                m_set.insert(read);
            read->release();
        }
        if (taken < announced) {
            traceError("ParameterSet: " + std::to_string(taken) + " of " + std::to_string(announced) +
                       " elements read");
            if (streamer.getState() == SERI::IStreamer::eGood)
                streamer.setState(SERI::IStreamer::eBadFormat);
        }
    }

    void writeItems(SERI::IOutputStreamer& streamer) override
    {
        for (const auto& [id, member] : m_set.getMembers()) {
            CParameter* written = member;
            CParameter::CStreamer parameter(&written);
            SERI::ISerContext& sink = streamer.beginAttributes();
            SERI::CComplexAttribute element("Element", &parameter);
            sink.addComplexAttribute(element);
            streamer.endAttributes();
        }
    }

private:
    IParameterSet& m_set;
};

} // namespace

IParameterSet::~IParameterSet()
{
    removeAll();
}

void IParameterSet::readFrom(SERI::IInputStreamer& streamer)
{
    removeAll();
    streamAttributes(streamer);
}

void IParameterSet::writeTo(SERI::IOutputStreamer& streamer)
{
    streamAttributes(streamer);
}

void IParameterSet::describe(SERI::ISerContext& sink)
{
    CContent content(*this);
    sink.addCollection(content);
    // Members read from a stream are observed as well.
    if (!m_archives.empty())
        observeMembers();
}

void IParameterSet::onParameterChanged(CParameter* parameter)
{
    const std::vector<CParameter::CParameterCB*> archives = m_archives;
    for (CParameter::CParameterCB* archive : archives)
        if (std::find(m_archives.begin(), m_archives.end(), archive) != m_archives.end())
            archive->onParameterChanged(parameter);
}

bool IParameterSet::isAlgebraTarget(const IParameterSet* other, const IParameterSet& target) const
{
    const bool valid = &target != this && &target != other;
    ZEL_ASSERT(valid);
    return valid;
}

void IParameterSet::getSymmetricDifference(IParameterSet& other, IParameterSet& target)
{
    if (!isAlgebraTarget(&other, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : m_members)
        if (!other.contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
    for (const auto& [id, member] : other.m_members)
        if (!contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
}

void IParameterSet::getIntersection(IParameterSet& other, IParameterSet& target)
{
    if (!isAlgebraTarget(&other, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : m_members)
        if (other.contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
}

void IParameterSet::getUnion(IParameterSet& other, IParameterSet& target)
{
    if (!isAlgebraTarget(&other, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : m_members)
        target.addParameter(member);
    for (const auto& [id, member] : other.m_members)
        if (!target.contains(static_cast<PARAM_ID>(id)))
            target.addParameter(member);
}

void IParameterSet::getUserLayerParameters(IParameterSet& target)
{
    if (!isAlgebraTarget(nullptr, target))
        return;
    target.removeAll();
    for (const auto& [id, member] : m_members)
        if (member->hasLayerValue(LAYER_USER))
            target.addParameter(member);
}

void IParameterSet::begin()
{
    m_cursor = 0;
}

bool IParameterSet::hasMore() const
{
    return m_cursor <= 0xFFFF && m_members.lower_bound(static_cast<std::uint16_t>(m_cursor)) != m_members.end();
}

PARAM_ID IParameterSet::getNextId()
{
    if (!hasMore())
        return kNoParameter;
    const auto at = m_members.lower_bound(static_cast<std::uint16_t>(m_cursor));
    m_cursor = at->first + 1;
    return static_cast<PARAM_ID>(at->first);
}

CParameter* IParameterSet::find(PARAM_ID id) const
{
    const auto at = m_members.find(static_cast<std::uint16_t>(id));
    return at != m_members.end() ? at->second : nullptr;
}

bool IParameterSet::contains(PARAM_ID id) const
{
    return m_members.count(static_cast<std::uint16_t>(id)) != 0;
}

void IParameterSet::forget(CParameter* member)
{
    member->removeCallback(this);
    member->release();
}

void IParameterSet::insert(CParameter* parameter)
{
    if (parameter == nullptr)
        return;
    parameter->addRef();
    CParameter*& slot = m_members[static_cast<std::uint16_t>(parameter->getId())];
    CParameter* old = slot;
    slot = parameter;
    if (old != nullptr)
        forget(old);
    if (!m_archives.empty())
        parameter->addCallback(this);
}

void IParameterSet::remove(PARAM_ID id)
{
    const auto at = m_members.find(static_cast<std::uint16_t>(id));
    if (at == m_members.end())
        return;
    CParameter* member = at->second;
    m_members.erase(at);
    forget(member);
}

CParameterPtr IParameterSet::take(PARAM_ID id)
{
    CParameterPtr taken(find(id));
    remove(id);
    return taken;
}

void IParameterSet::removeAll()
{
    TMembers members;
    members.swap(m_members);
    for (const auto& [id, member] : members)
        forget(member);
}

void IParameterSet::insertAll(const IParameterSet& other)
{
    if (&other == this)
        return;
    for (const auto& [id, member] : other.m_members)
        insert(member);
}

void IParameterSet::copyClonesTo(IParameterSet& target) const
{
    if (&target == this)
        return;
    target.removeAll();
    for (const auto& [id, member] : m_members)
        target.insert(member->clone());
}

void IParameterSet::shareTo(IParameterSet& target) const
{
    if (&target == this)
        return;
    target.removeAll();
    for (const auto& [id, member] : m_members)
        target.insert(member);
}

void IParameterSet::addArchive(CParameter::CParameterCB* archive)
{
    if (archive == nullptr)
        return;
    if (std::find(m_archives.begin(), m_archives.end(), archive) == m_archives.end())
        m_archives.push_back(archive);
    observeMembers();
}

void IParameterSet::removeArchive(CParameter::CParameterCB* archive)
{
    std::erase(m_archives, archive);
}

void IParameterSet::observeMembers()
{
    for (const auto& [id, member] : m_members)
        member->addCallback(this);
}

std::int32_t IParameterSet::countLayerValues(std::int32_t layer) const
{
    return static_cast<std::int32_t>(std::count_if(m_members.begin(), m_members.end(), [layer](const auto& entry) {
        return entry.second->hasLayerValue(layer);
    }));
}

void writeObjectAsXmlText(SERI::IComplexType& object, std::string& text)
{
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    writer.flush();
}

} // namespace PARI
