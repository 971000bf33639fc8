/*
 * Reacts to parameter messages and start requests by picking a foot family, loading sets through
 * it and answering the before-start handshake. A recognised id sets mCurrentFamily, loadFoot or a
 * family fallback publishes a set through mPublisher, and the list of selectable names follows.
 * Later checks compare against the published ZEL_PRESSER_FOOT_NAME, not against a private copy.
 * The condition item works as a latch: a recognition or a fitting foot sets it, and a denied start
 * clears it so that the next start passes. Relations are to be resolved before the configuration
 * is read, so that the published set reaches the handlers.
 */
#include "axes/pfrostra2/cpresserfootloader.h"

#include "axes/pfrostra2/cfootsetpublisher.h"
#include "axes/pfrostra2/cid2presserfootfamily.h"
#include "axes/pfrostra2/cpfrlocalfactory.h"
#include "axes/pfrostra2/pfrostra2trace.h"
#include "machine/ccvi/cconditionitems.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <optional>

namespace PFROstra2 {

namespace {

    template <class T> void add(SERI::ISerContext& sink, const char* name, T* field)
    {
        SERI::CSimpleAttribute<T> attribute(name, field, false);
        sink.addSimpleAttribute(attribute);
    }

    // Null stands for a missing parameter as well as for one without a value; the handlers rely on
    // this to treat both alike.
    PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        return parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP) : nullptr;
    }

    // The text of the parameter, none without a text value.
    std::optional<std::string> textOf(const PARI::CParameterPtr& parameter)
    {
        PARI::CVariant* value = valueOf(parameter);
        if (value == nullptr || !value->isString())
            return std::nullopt;
        return value->getString();
    }

} // namespace

CPresserFootLoader::CPresserFootLoader()
    : mPublisher(std::make_unique<CFootSetPublisher>())
    , mParameterSet(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet))
{
}

// Owns the families behind the raw pointers; mCurrentFamily merely points at one of them. It is
// defined here because the unique_ptr members need the complete types of publisher and packer to
// be destroyed.
CPresserFootLoader::~CPresserFootLoader()
{
    for (CId2PresserFootFamily* family : mId2Family)
        delete family;
}

void CPresserFootLoader::describe(SERI::ISerContext& sink)
{
    add(sink, "LoadOnOpticRecognized", &mLoadOnOpticRecognized);
    add(sink, "RememberLastSelectedFoot", &mRememberLastSelectedFoot);
    add(sink, "SaveFoot", &mSaveFoot);
    add(sink, "WrongFamilyCondition", &mWrongFamilyCondition);
    SERI::CComplexCollection<std::vector<CId2PresserFootFamily*>> families(
        "Id2Family", &mId2Family, &CPFRLocalFactory::getInstance());
    sink.addCollection(families);
}

bool CPresserFootLoader::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    if (!loaded)
        getTraceArea().traceText(TCSI::eTraceError, std::string("Configuration ") + kClassName + " not loaded");
    // The lookup has to follow loadObject, which fills in the condition's name. Both loads are
    // attempted even if the first fails, so one run traces both errors.
    mWrongFamilyItem = CCVI::getConditionItemId(mWrongFamilyCondition);
    const bool published = mParameterSet->loadAndPublish();
    if (!published)
        getTraceArea().traceText(TCSI::eTraceError, std::string("Parameter set ") + kParameterSet + " not loaded");
    return loaded && published;
}

bool CPresserFootLoader::resolveRelations()
{
    for (const std::int32_t id :
        { PARI::ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED, PARI::ZEL_CURRENT_PRESSER_FOOT_NAME, PARI::ZEL_LMS_REQUIRED })
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(id, true);
    for (const std::int32_t id : { PARI::ZEL_PRESSER_FOOT_NAME, PARI::ZEL_PRESSER_FOOT_RECOGNIZED })
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::listenToParameter(id, true);
    return true;
}

void CPresserFootLoader::initialize(SYMI::CConfirmationTokenPtr token)
{
    // Registering comes before the token is released, so the loader already takes part in the
    // handshake when this step counts as done.
    registerImmediatelyBeforeStart();
    token.reset();
}

// ---- the operations -------------------------------------------------------------

bool CPresserFootLoader::loadFoot(const std::string& footName)
{
    bool loaded = false;
    // Without a recognised family nothing is loaded, the result is false and mFootLoaded keeps its
    // value.
    if (mCurrentFamily != nullptr) {
        loaded = mCurrentFamily->loadFoot(footName, *mPublisher);
        mFootLoaded = loaded;
    }
    // Judges the name that is published now. With family A (1A, 2A) recognised, loading 9B
    // succeeds but does not fit, so the item is left as it was and the next start can be denied.
    if (checkFootFitsFamily() && mWrongFamilyItem != 0)
        publishWrongFamilyItem(true);
    return loaded;
}

// False also when no family is recognised or no foot name is published as text, so "does not fit"
// includes "not known".
bool CPresserFootLoader::checkFootFitsFamily()
{
    if (mCurrentFamily == nullptr)
        return false;
    const std::optional<std::string> name = textOf(PARI::getParameter(PARI::ZEL_PRESSER_FOOT_NAME));
    return name && mCurrentFamily->containsFoot(*name);
}

void CPresserFootLoader::publishPossibleNames()
{
    std::vector<std::string> names;
    if (mCurrentFamily != nullptr)
        names = mCurrentFamily->getPossibleNames();
    // A loader that reloads on recognition offers just the current family's names, and an empty
    // list without one. Otherwise the other families follow: 1A,2A from the current one, then 9B.
    if (!mLoadOnOpticRecognized) {
        for (CId2PresserFootFamily* family : mId2Family) {
            if (family == mCurrentFamily)
                continue;
            const std::vector<std::string> more = family->getPossibleNames();
            names.insert(names.end(), more.begin(), more.end());
        }
    }
    CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_POSSIBLE_NAMES, new PARI::CVariant(names))));
}

// Sends whatever id is held, so callers first make sure that mWrongFamilyItem is not 0.
void CPresserFootLoader::publishWrongFamilyItem(bool fulFilled)
{
    CCVI::CMsgCCVConditionItemStateChanged::Sender::send(mWrongFamilyItem, fulFilled, false);
}

void CPresserFootLoader::storeParameterSet()
{
    if (!mParameterSet->storeNow())
        getTraceArea().traceText(TCSI::eTraceError, std::string("Parameter set ") + kParameterSet + " not stored");
}

// ---- inputs ---------------------------------------------------------------------

void CPresserFootLoader::onFootId(std::int32_t id)
{
    // Each recognition sets the item again, which rearms the denial: a start is refused only while
    // the item is fulfilled.
    if (mWrongFamilyItem != 0)
        publishWrongFamilyItem(true);
    mCurrentFamily = nullptr;
    // The first entry wins when several families share an id, so their order in the configuration
    // matters.
    for (CId2PresserFootFamily* family : mId2Family) {
        if (family->mId == id) {
            mCurrentFamily = family;
            break;
        }
    }
    if (mCurrentFamily == nullptr) {
        publishPossibleNames();
        return;
    }
    // A foot is already loaded, so the saved name is not consulted. Without mLoadOnOpticRecognized
    // that foot stays, even if it belongs to another family, and just the names are offered again.
    if (mFootLoaded) {
        if (mLoadOnOpticRecognized) {
            if (mRememberLastSelectedFoot)
                mCurrentFamily->loadFamilyFoot(*mPublisher);
            else
                mCurrentFamily->loadFamilyDefault(*mPublisher);
        }
        publishPossibleNames();
        return;
    }
    const std::optional<std::string> saved = textOf(PARI::getParameter(PARI::ZEL_CURRENT_PRESSER_FOOT_NAME));
    if (mSaveFoot && saved)
        loadFoot(*saved);
    else
        mCurrentFamily->loadFamilyDefault(*mPublisher);
    publishPossibleNames();
}

void CPresserFootLoader::onCurrentFootName(const PARI::CParameterPtr& parameter)
{
    PARI::CVariant* value = valueOf(parameter);
    // A name without a value means the selection was cleared; that state is stored too.
    if (value == nullptr) {
        storeParameterSet();
        return;
    }
    if (!value->isString())
        return;
    const std::string name = value->getString();
    const PARI::CParameterPtr current = PARI::getParameter(PARI::ZEL_PRESSER_FOOT_NAME);
    PARI::CVariant* currentValue = valueOf(current);
    // A name that differs from the published one is loaded, an equal one is just stored. If 1A is
    // published and 2A arrives, 2A is loaded; if 2A is already published, the set is written.
    if (currentValue == nullptr || (currentValue->isString() && currentValue->getString() != name))
        loadFoot(name);
    else if (currentValue->isString())
        storeParameterSet();
}

void CPresserFootLoader::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    PARI::CVariant* value = valueOf(parameter);
    switch (parameter->getId()) {
    case PARI::ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED:
        // Anyone may publish it: a float beyond an id is none.
        if (std::int32_t id = 0; value != nullptr && value->isNumeric() && value->readInt(id))
            onFootId(id);
        break;
    case PARI::ZEL_CURRENT_PRESSER_FOOT_NAME:
        onCurrentFootName(parameter);
        break;
    case PARI::ZEL_LMS_REQUIRED:
        // A missing or non-boolean value counts as not required.
        mLengthMeasurementRequired = value != nullptr && value->isBool() && value->getBool();
        break;
    default:
        break;
    }
}

void CPresserFootLoader::onMessage(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    PARI::CVariant* value = parameter.isNull() ? nullptr : valueOf(parameter);
    if (value == nullptr)
        return;
    if (parameter->getId() == PARI::ZEL_PRESSER_FOOT_NAME) {
        if (!value->isString())
            return;
        const std::string name = value->getString();
        if (!loadFoot(name))
            return;
        // Requested after the load, so that ZEL_PRESSER_FOOT_NAME already holds this name when the
        // change arrives in onCurrentFootName, which then stores instead of loading a second time.
        CMsgPARChangeParameterSender::send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CURRENT_PRESSER_FOOT_NAME, new PARI::CVariant(name))));
        publishPossibleNames();
        return;
    }
    if (parameter->getId() != PARI::ZEL_PRESSER_FOOT_RECOGNIZED || (!value->isBool() && !value->isNumeric()))
        return;
    // A request can withdraw the loaded state but not create it: true with no foot loaded gives
    // false and takes the same fallback as a request of false.
    mFootLoaded = value->getBool() && mFootLoaded;
    if (mFootLoaded)
        return;
    if (mWrongFamilyItem != 0)
        publishWrongFamilyItem(true);
    if (mCurrentFamily != nullptr)
        mCurrentFamily->loadFamilyDefault(*mPublisher);
    // Carries no value on purpose: this clears the saved choice, so a later recognition does not
    // bring the withdrawn foot back.
    CMsgPARChangeParameterSender::send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CURRENT_PRESSER_FOOT_NAME)));
    publishPossibleNames();
}

void CPresserFootLoader::onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart&)
{
    // The item must still be fulfilled for a denial. Publishing it as not fulfilled below makes
    // the following start go through, until a recognition or a fitting foot sets it again.
    if (!checkFootFitsFamily() && mStarted && !mLengthMeasurementRequired && mWrongFamilyItem != 0
        && CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(mWrongFamilyItem)) {
        denyReadyForStart();
        publishWrongFamilyItem(false);
        return;
    }
    confirmReadyForStart();
}

} // namespace PFROstra2
