/*
 * Loads foot and family parameter sets from the persistence and publishes them with their gaps
 * filled from the default set. The family object chooses the set and is itself the sender; the
 * publisher completes the set and sends it through that object, and the recognized flag follows as
 * a parameter of its own. The name loaded last links the calls: loadFoot() and loadFamilyDefault()
 * set it, loadFamilyFoot() uses it.
 */
#include "axes/pfrostra2/cid2presserfootfamily.h"

#include "axes/pfrostra2/cfootsetpublisher.h"
#include "axes/pfrostra2/pfrostra2trace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <utility>

namespace PFROstra2 {

namespace {

    // The stored set of the name, or null.
    std::unique_ptr<PARI::CParamSetPacker> loadSet(const std::string& name)
    {
        // No set loaded yet, or a family row without a name: nothing to ask for.
        if (name.empty())
            return nullptr;
        // The packer carries the name to load and receives the content. When loading fails it is
        // dropped here, so no half-filled set reaches a caller.
        auto packer = std::make_unique<PARI::CParamSetPacker>(name);
        PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
        if (persistence == nullptr || !persistence->loadObject(*packer))
            return nullptr;
        return packer;
    }

} // namespace

// ---- CFootSetPublisher ----------------------------------------------------------

CFootSetPublisher::CFootSetPublisher() = default;

// Defined here because the header only declares the packer, and deleting it through the unique_ptr
// needs the complete type.
CFootSetPublisher::~CFootSetPublisher() = default;

void CFootSetPublisher::publish(
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender& through, const PARI::CRwParamSet& set)
{
    if (mDefaults == nullptr)
        mDefaults = loadSet(kDefaultSet);
    // Works on a copy: the caller's set stays as it is, and the trace below can still tell the
    // set's own members from added defaults.
    PARI::CRwParamSet completed(set);
    if (mDefaults != nullptr) {
        const PARI::CRwParamSet& defaults = mDefaults->getParamSet();
        // The set's own values win. With members A and B and defaults B and C, A and B go out from
        // the set and C from the defaults, and A is traced as unknown to the defaults.
        for (const auto& [id, parameter] : defaults.getMembers())
            if (!completed.contains(id))
                completed.addParameter(parameter);
        TCSI::CTraceArea& area = getTraceArea();
        for (const auto& [id, parameter] : set.getMembers())
            if (!defaults.contains(id) && area.isEnabled(TCSI::eTraceInfo))
                area.traceText(TCSI::eTraceInfo,
                    std::string("Parameter ") + PARI::getParameterName(id) + " not in Default Parameterset");
    }
    through.sendAll(completed);
}

// ---- CId2PresserFootFamily ------------------------------------------------------

CId2PresserFootFamily::CId2PresserFootFamily() = default;

CId2PresserFootFamily::CId2PresserFootFamily(std::int32_t id, std::string family)
    : mId(id)
    , mFamily(std::move(family))
{
}

CId2PresserFootFamily::~CId2PresserFootFamily() = default;

void CId2PresserFootFamily::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> id("Id", &mId);
    sink.addSimpleAttribute(id);
    SERI::CSimpleAttribute<std::string> family("Family", &mFamily);
    sink.addSimpleAttribute(family);
}

PARI::CParamSetPacker* CId2PresserFootFamily::familySet()
{
    // A failed load leaves the pointer null, so the next call tries again. The object keeps
    // ownership of what it returns.
    if (mFamilySet == nullptr)
        mFamilySet = loadSet(mFamily);
    return mFamilySet.get();
}

void CId2PresserFootFamily::publishRecognized(bool recognized)
{
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(recognized))));
}

bool CId2PresserFootFamily::loadFootSet(const std::string& setName, CFootSetPublisher& publisher)
{
    const std::unique_ptr<PARI::CParamSetPacker> packer = loadSet(setName);
    if (packer == nullptr)
        return false;
    publisher.publish(*this, packer->getParamSet());
    // Sent after the set, so this flag is the last word on recognition. Only a name that begins
    // with the family prefix gives false.
    publishRecognized(setName.rfind(kFamilyPrefix, 0) != 0);
    return true;
}

void CId2PresserFootFamily::loadFamilyDefault(CFootSetPublisher& publisher)
{
    PARI::CParamSetPacker* set = familySet();
    if (set == nullptr)
        return;
    // Remembered only once the family set is there; if it fails to load, the earlier name stays.
    mLastLoaded = mFamily;
    publisher.publish(*this, set->getParamSet());
    publishRecognized(false);
}

// False while nothing has been loaded, since the remembered name is then empty.
bool CId2PresserFootFamily::loadFamilyFoot(CFootSetPublisher& publisher) { return loadFootSet(mLastLoaded, publisher); }

bool CId2PresserFootFamily::loadFoot(const std::string& footName, CFootSetPublisher& publisher)
{
    // Remembered before loading, so even after a failure loadFamilyFoot() tries this foot again.
    mLastLoaded = kFootPrefix + footName;
    return loadFootSet(mLastLoaded, publisher);
}

bool CId2PresserFootFamily::containsFoot(const std::string& footName)
{
    if (familySet() == nullptr)
        return false;
    // A row may name a single foot's set directly: foot "X" matches the family "ZEL_PFT_X". The
    // possible names below are compared without the prefix.
    if (kFootPrefix + footName == mFamily)
        return true;
    const std::vector<std::string> names = getPossibleNames();
    return std::find(names.begin(), names.end(), footName) != names.end();
}

std::vector<std::string> CId2PresserFootFamily::getPossibleNames()
{
    PARI::CParamSetPacker* set = familySet();
    if (set == nullptr)
        return {};
    const PARI::CParameterPtr names = set->getParameter(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES);
    // The parameter, its value in this layer or the expected type may be missing; each case gives
    // an empty list.
    PARI::CVariant* value = names.hasValue() ? names->getValue(PARI::LAYER_TEMP) : nullptr;
    if (value == nullptr || !value->isStringVector())
        return {};
    return value->getStringVector();
}

} // namespace PFROstra2
