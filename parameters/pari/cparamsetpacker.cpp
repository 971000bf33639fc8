#include "parameters/pari/cparamsetpacker.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparametereepromarchive.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cvariant.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <vector>

namespace PARI {

namespace {
constexpr std::uint32_t kWrittenFlags = kFlagPersistent | kFlagEeprom;
// Reading compact XML (1) or writing it (2).
bool isCompactXml(const SERI::ISerContext& sink)
{
    return sink.getForm() == 1 || sink.getForm() == 2;
}

void writeElement(SERI::IOutputStreamer& streamer, std::int16_t id, CVariant* value)
{
    SERI::ISerContext& sink = streamer.beginAttributes();
    SERI::CSimpleAttribute<std::int16_t> idAttribute("Id", &id);
    sink.addSimpleAttribute(idAttribute);
    CVariant::CStreamer variant(&value);
    SERI::CComplexAttribute valueAttribute("Value", &variant);
    sink.addComplexAttribute(valueAttribute);
    streamer.endAttributes();
}
} // namespace

CParameterSetValueStreamer::CParameterSetValueStreamer(const char* name, CRwParamSet& set, std::int32_t layer)
    : ICollectionAttribute(name, set.countLayerValues(layer)), m_layer(layer), m_set(set)
{
}

void CParameterSetValueStreamer::writeItems(SERI::IOutputStreamer& streamer)
{
    const std::int32_t announced = getSize();
    std::int32_t seen = 0;
    std::int32_t written = 0;
    bool passed = false;
    CParameterEEPromArchive* archive = nullptr;
    for (const auto& [key, member] : m_set.getMembers()) {
        if (seen >= announced)
            break;
        if (!member->hasLayerValue(m_layer))
            continue;
        ++seen;
        const std::uint32_t flags = getParameterFlags(member->getId());
        if ((flags & kWrittenFlags) == 0)
            continue;
        writeElement(streamer, static_cast<std::int16_t>(key), member->getValue(m_layer, false));
        ++written;
        if (m_layer == LAYER_USER && (flags & kFlagEeprom) != 0) {
            archive = &CParameterEEPromArchive::getInstance();
            archive->writeValue(member->getId(), member->getValue(LAYER_TEMP, true));
            passed = true;
        }
    }
    for (; written < announced && streamer.isGood(); ++written)
        writeElement(streamer, -1, nullptr);

    if (m_layer != LAYER_USER)
        return;
    for (const auto& [key, member] : m_set.getMembers()) {
        const std::uint32_t flags = getParameterFlags(member->getId());
        if ((flags & kFlagEeprom) != 0 && (flags & kFlagUserClearable) != 0 && !member->hasLayerValue(LAYER_USER)) {
            archive = &CParameterEEPromArchive::getInstance();
            archive->clearValue(member->getId());
        }
    }
    if (passed && archive != nullptr)
        archive->synchronize();
}

void CParameterSetValueStreamer::readItems(SERI::IInputStreamer& streamer)
{
    const std::int32_t announced = getSize();
    std::int32_t taken = 0;
    for (; taken < announced && canReadItem(streamer); ++taken) {
        std::int16_t id = -1;
        CVariant* value = nullptr;
        SERI::ISerContext& sink = streamer.beginAttributes();
        SERI::CSimpleAttribute<std::int16_t> idAttribute("Id", &id);
        sink.addSimpleAttribute(idAttribute);
        CVariant::CStreamer variant(&value);
        SERI::CComplexAttribute valueAttribute("Value", &variant);
        sink.addComplexAttribute(valueAttribute);
        streamer.endAttributes();
        // The streamer handed over the first reference.
        if (value != nullptr)
            value->addRef();
        if (streamer.isGood() && id != -1) {
            if (m_layer == LAYER_DEFAULT) {
                CParameterPtr added(new CParameter(id, value));
                m_set.insertShared(added);
            } else if (CParameter* member = m_set.find(id)) {
                if (m_layer == LAYER_USER)
                    member->setUserValue(value);
                else if (m_layer == LAYER_TEMP)
                    member->setTempValue(value);
            }
        }
        if (value != nullptr)
            value->release();
        if (!streamer.isGood())
            break;
    }
    checkItemsRead(streamer, taken);

    if (m_layer != LAYER_USER)
        return;
    // The EEPROM wins over the file.
    std::vector<CParameter*> mirrored;
    for (const auto& [key, member] : m_set.getMembers()) {
        if ((getParameterFlags(member->getId()) & kFlagEeprom) != 0)
            mirrored.push_back(member);
    }
    if (mirrored.empty())
        return;
    CParameterEEPromArchive& archive = CParameterEEPromArchive::getInstance();
    for (CParameter* member : mirrored) {
        if (CVariant* stored = archive.readValue(member->getId())) {
            member->setUserValue(stored);
            stored->release();
        }
    }
}

CParamSetPacker::CParameterRef::CParameterRef(CRwParamSet& set) : IReference(kClassName, kAlias), m_set(set)
{
    IReference::setTarget(&set);
}

void CParamSetPacker::CParameterRef::readFrom(SERI::IInputStreamer& streamer)
{
    streamAttributes(streamer);
}

void CParamSetPacker::CParameterRef::writeTo(SERI::IOutputStreamer& streamer)
{
    IReference::setTarget(&m_set);
    streamAttributes(streamer);
}

void CParamSetPacker::CParameterRef::setTarget(SERI::IComplexType* target)
{
    if (target != &m_set)
        TCSI::assertFailed("cparamsetpacker", __LINE__);
    IReference::setTarget(&m_set);
}

CParamSetPacker::CParamSetPacker(const std::string& name)
    : m_name(name), m_set(std::make_unique<CRwParamSet>()), m_reference(std::make_unique<CParameterRef>(*m_set))
{
    m_set->addArchive(this);
}

CParamSetPacker::~CParamSetPacker()
{
    m_reference.reset();
    m_set->removeArchive(this);
    m_set.reset();
}

void CParamSetPacker::onParameterChanged(CParameter*)
{
    m_changed = true;
}

void CParamSetPacker::describe(SERI::ISerContext& sink)
{
    if (isCompactXml(sink)) {
        sink.addObject(*m_set);
        return;
    }
    SERI::CComplexAttribute reference("ParameterSetRef", m_reference.get());
    sink.addComplexAttribute(reference);
    sink.addObject(*m_set);
    CParameterSetValueStreamer temp("Temp", *m_set, LAYER_TEMP);
    sink.addCollection(temp);
    CParameterSetValueStreamer user("User", *m_set, LAYER_USER);
    sink.addCollection(user);
}

void CParamSetPacker::readFrom(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::readFrom(streamer);
    m_changed = false;
}

void CParamSetPacker::writeTo(SERI::IOutputStreamer& streamer)
{
    SERI::IComplexType::writeTo(streamer);
    m_changed = false;
}

CParameterPtr CParamSetPacker::clearLayerOfId(PARAM_ID id, std::int32_t layer, bool& removed)
{
    CParameterPtr member = m_set->getParameter(id);
    removed = member && member->clearLayer(layer);
    return member;
}

void CParamSetPacker::resetScope(IParameterSet& target, std::uint32_t mask)
{
    m_set->clearLayerByScope(LAYER_TEMP, target, mask);
    m_set->clearLayerByScope(LAYER_USER, target, mask);
}

} // namespace PARI
