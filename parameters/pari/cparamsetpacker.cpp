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
    bool isCompactXml(const SERI::ISerContext& sink) { return sink.getForm() == 1 || sink.getForm() == 2; }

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
    : ICollectionAttribute(name, set.countLayerValues(layer))
    , mLayer(layer)
    , mSet(set)
{
}

void CParameterSetValueStreamer::writeItems(SERI::IOutputStreamer& streamer)
{
    const std::int32_t announced = getSize();
    std::int32_t seen = 0;
    std::int32_t written = 0;
    bool passed = false;
    CParameterEEPromArchive* archive = nullptr;
    for (const auto& [key, member] : mSet.getMembers()) {
        if (seen >= announced)
            break;
        if (!member->hasLayerValue(mLayer))
            continue;
        ++seen;
        const std::uint32_t flags = getParameterFlags(member->getId());
        if ((flags & kWrittenFlags) == 0)
            continue;
        writeElement(streamer, static_cast<std::int16_t>(key), member->getValue(mLayer, false));
        ++written;
        if (mLayer == LAYER_USER && (flags & kFlagEeprom) != 0) {
            archive = &CParameterEEPromArchive::getInstance();
            archive->writeValue(member->getId(), member->getValue(LAYER_TEMP, true));
            passed = true;
        }
    }
    for (; written < announced && streamer.isGood(); ++written)
        writeElement(streamer, -1, nullptr);

    if (mLayer != LAYER_USER)
        return;
    for (const auto& [key, member] : mSet.getMembers()) {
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
            if (mLayer == LAYER_DEFAULT) {
                CParameterPtr added(new CParameter(id, value));
                mSet.insertShared(added);
            } else if (CParameter* member = mSet.find(id)) {
                if (mLayer == LAYER_USER)
                    member->setUserValue(value);
                else if (mLayer == LAYER_TEMP)
                    member->setTempValue(value);
            }
        }
        if (value != nullptr)
            value->release();
        if (!streamer.isGood())
            break;
    }
    checkItemsRead(streamer, taken);

    if (mLayer != LAYER_USER)
        return;
    // The EEPROM wins over the file.
    std::vector<CParameter*> mirrored;
    for (const auto& [key, member] : mSet.getMembers()) {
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

CParamSetPacker::CParameterRef::CParameterRef(CRwParamSet& set)
    : IReference(kClassName, kAlias)
    , mSet(set)
{
    IReference::setTarget(&set);
}

void CParamSetPacker::CParameterRef::readFrom(SERI::IInputStreamer& streamer) { streamAttributes(streamer); }

void CParamSetPacker::CParameterRef::writeTo(SERI::IOutputStreamer& streamer)
{
    IReference::setTarget(&mSet);
    streamAttributes(streamer);
}

void CParamSetPacker::CParameterRef::setTarget(SERI::IComplexType* target)
{
    if (target != &mSet)
        TCSI::assertFailed("cparamsetpacker", __LINE__);
    IReference::setTarget(&mSet);
}

CParamSetPacker::CParamSetPacker(const std::string& name)
    : m_name(name)
    , mSet(std::make_unique<CRwParamSet>())
    , mReference(std::make_unique<CParameterRef>(*mSet))
{
    mSet->addArchive(this);
}

CParamSetPacker::~CParamSetPacker()
{
    mReference.reset();
    mSet->removeArchive(this);
    mSet.reset();
}

void CParamSetPacker::onParameterChanged(CParameter*) { mChanged = true; }

void CParamSetPacker::describe(SERI::ISerContext& sink)
{
    if (isCompactXml(sink)) {
        sink.addObject(*mSet);
        return;
    }
    SERI::CComplexAttribute reference("ParameterSetRef", mReference.get());
    sink.addComplexAttribute(reference);
    sink.addObject(*mSet);
    CParameterSetValueStreamer temp("Temp", *mSet, LAYER_TEMP);
    sink.addCollection(temp);
    CParameterSetValueStreamer user("User", *mSet, LAYER_USER);
    sink.addCollection(user);
}

void CParamSetPacker::readFrom(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::readFrom(streamer);
    mChanged = false;
}

void CParamSetPacker::writeTo(SERI::IOutputStreamer& streamer)
{
    SERI::IComplexType::writeTo(streamer);
    mChanged = false;
}

CParameterPtr CParamSetPacker::clearLayerOfId(PARAM_ID id, std::int32_t layer, bool& removed)
{
    CParameterPtr member = mSet->getParameter(id);
    removed = member && member->clearLayer(layer);
    return member;
}

void CParamSetPacker::resetScope(IParameterSet& target, std::uint32_t mask)
{
    mSet->clearLayerByScope(LAYER_TEMP, target, mask);
    mSet->clearLayerByScope(LAYER_USER, target, mask);
}

} // namespace PARI
