/*
 * Implements the common part of the element tree and the defaults that the levels override. The
 * parent is a plain upward link, and lookups of properties, control links and state outputs climb
 * it until a level has an entry, so the nearest one wins. Own parameters sit in a property set
 * that is made on first use and deleted when it runs empty; links sit in two lists with one entry
 * per id. The range queries combine inherited limits with the coordinate extremes of the level. An
 * operation that belongs to one level reports its misuse and returns a neutral value.
 */
#include "usp/usp/aelement.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/ctracearea.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace USP {

namespace {

    constexpr const char* kSource = "usp/aelement";

    // A destroyed element's count.
    constexpr std::uint16_t kDestroyedCount = std::numeric_limits<std::uint16_t>::max();

    // The line is passed in by the caller: __LINE__ written here would name this helper and not
    // the operation that was misused.
    void reportLevelOnly(const std::string& text, std::int32_t line) { reportMisuse(text, kSource, line); }

    // The limit as a double; false when the parameter has none.
    bool limitOf(const PARI::CVariant* limit, double& out)
    {
        // Leaves out untouched when there is no limit. The range queries rely on that: they set
        // their defaults first and let a limit overwrite them.
        if (limit == nullptr || limit->isEmpty())
            return false;
        out = limit->getDouble();
        return true;
    }

    // Rounded to a step of 0.001, halves away from zero.
    double roundToMilli(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

// The services are copied once from the factory. Without a factory they are null, which is why the
// range queries test the error manager before each message.
AElement::AElement(IElementFactory* factory, float x, float y)
    : mY(y)
    , mX(x)
    , mFactory(factory)
{
    if (factory != nullptr) {
        mErrorManager = factory->getErrorManager();
        mOperandFactory = factory->getOperandFactory();
    }
}

// The property set is held by a plain pointer and has to be deleted here; the link lists hold
// counted references that clear() gives back.
AElement::~AElement()
{
    mControlLinks.clear();
    mStateOutputs.clear();
    dropPropertySet();
}

// The pattern for operations that only some levels support: report the misuse, then return a
// neutral value so that the caller can go on.
std::uint16_t AElement::getObjectId() const
{
    reportLevelOnly("AElement::getObjectId()  nur in Combination/Pattern", __LINE__);
    return 0;
}

std::int32_t AElement::getVersion() const
{
    reportLevelOnly("AElement::getVersion()  nur in Pattern/Combination", __LINE__);
    return 0;
}

void AElement::setObjectId(std::uint16_t)
{
    reportLevelOnly("AElement::setObjectId()  base class does nothing", __LINE__);
}

void AElement::setVersion(std::int32_t)
{
    reportLevelOnly("AElement::setVersion()  base class does nothing", __LINE__);
}

// --- the tree ----------------------------------------------------------------

AElement* AElement::getParent() const { return mParent; }

// Stores the link and nothing else: no reference is counted, and the parent's child list is not
// touched. Whoever changes a child list must keep this link in step.
void AElement::setParent(AElement* parent) { mParent = parent; }

// An element without a parent is its own root, so the result is not null.
AElement* AElement::getRoot()
{
    AElement* element = this;
    while (element->mParent != nullptr)
        element = element->mParent;
    return element;
}

const AElement* AElement::getRoot() const { return const_cast<AElement*>(this)->getRoot(); }

// The defaults from here describe an element without children: no child at any index, a count of
// 0, index -1 and no list.
RcElementPtr AElement::getChildByNumber(std::int32_t) const { return {}; }

std::int32_t AElement::getChildCount() const { return 0; }

std::int32_t AElement::getChildIndex(const AElement*) const { return -1; }

const CElementVector* AElement::getChildren() const { return nullptr; }

std::int32_t AElement::getDescendantCount() const { return 0; }

std::int32_t AElement::getElementCount(bool) const { return 1; }

void AElement::addChild(AElement*) { reportLevelOnly("AElement::addChild()  Actions haben keine Childs!!", __LINE__); }

void AElement::insertChild(AElement*, std::int32_t)
{
    reportLevelOnly("AElement::insertChild()  base class does nothing", __LINE__);
}

void AElement::removeChild(AElement*) { reportLevelOnly("AElement::removeChild()  base class does nothing", __LINE__); }

// Silent, unlike adding or removing a child: an element without children is already clear.
void AElement::clearChildren() {}

void AElement::relinkTree() { relinkLevel(); }

void AElement::relinkLevel() {}

void AElement::reverseChildren(bool) {}

AElement* AElement::findElement(const AElement* element) { return element == this ? this : nullptr; }

// Climbs to the root and notes the index at each step, so the list runs from the element outwards.
// An action at 2 in segment 0 of pattern 1 gives 2, 0, 1, which is read as action 2, segment 0,
// pattern 1. For the root itself the list is empty and the outputs are -1.
bool AElement::getElementIndexes(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) const
{
    std::vector<std::int32_t> indexes;
    const AElement* element = this;
    while (element->mParent != nullptr) {
        const AElement* parent = element->mParent;
        // A destroyed parent is asked nothing: only its count is read.
        if (parent->getRefCount() == kDestroyedCount) {
            std::string title;
            element->getTitle(title);
            traceText(TCSI::eTraceError, " invalid RefCount - parent of: \"" + title + "\"");
            return false;
        }
        indexes.push_back(parent->getChildIndex(element));
        element = parent;
    }
    // More than three steps do not fit the three outputs. They are written only after this test,
    // so they keep the caller's values on false.
    if (indexes.size() > 3)
        return false;
    pattern = -1;
    segment = -1;
    action = -1;
    // The depth tells the level: one step up to the root means a pattern, two a segment, three an
    // action.
    switch (indexes.size()) {
    case 1:
        pattern = indexes[0];
        break;
    case 2:
        segment = indexes[0];
        pattern = indexes[1];
        break;
    case 3:
        action = indexes[0];
        segment = indexes[1];
        pattern = indexes[2];
        break;
    default:
        break;
    }
    return true;
}

// Builds the text from the element upwards and puts each parent in front, which gives the order
// from root to element with " || " between the parts.
void AElement::getElementPath(std::string& out) const
{
    std::string text;
    for (const AElement* element = this; element != nullptr; element = element->mParent) {
        std::string part;
        element->getTitle(part);
        // Level 4 elements and those without a title are named by class name and index, for
        // instance index 3 gives the class name followed by 3.
        if (element->getType() == 4 || part.empty()) {
            part = element->getClassName();
            // A root has no index to give.
            if (element->mParent != nullptr)
                part += std::to_string(element->mParent->getChildIndex(element));
        }
        if (!text.empty())
            part += " || " + text;
        text = std::move(part);
    }
    out = std::move(text);
}

void AElement::getElementInfo(std::string& out) const
{
    std::string path;
    getElementPath(path);
    // Begins with a line break, so that the text can follow a message on a line of its own.
    out = "\r\nCombinationInfo: " + path;
}

// --- properties --------------------------------------------------------------

PARI::CParameterPtr AElement::getProperty(PARI::PARAM_ID id) const
{
    return mPropertySet != nullptr ? mPropertySet->getParameter(id) : PARI::CParameterPtr();
}

PARI::CParameterPtr AElement::getPropertyCopy(PARI::PARAM_ID id) const
{
    return mPropertySet != nullptr ? mPropertySet->getParameterCopy(id) : PARI::CParameterPtr();
}

bool AElement::hasProperty(PARI::PARAM_ID id) const { return mPropertySet != nullptr && mPropertySet->contains(id); }

// Starts with the element itself, so an own property counts as well as one of a parent.
bool AElement::hasInheritedProperty(PARI::PARAM_ID id) const
{
    for (const AElement* element = this; element != nullptr; element = element->mParent) {
        if (element->hasProperty(id))
            return true;
    }
    return false;
}

// The own property hides a referenced one. The base has no reference properties, so the second
// step matters just for levels that override getRefProperty.
PARI::CParameterPtr AElement::getPropertyOrReference(PARI::PARAM_ID id) const
{
    PARI::CParameterPtr property = getProperty(id);
    if (property)
        return property;
    const RcOperandPtr reference = getRefProperty(id);
    return reference ? reference->getParameter() : PARI::CParameterPtr();
}

// Made on first use: a null pointer stands for "no properties", and the readers test for that.
PARI::CRwParamSet& AElement::makePropertySet()
{
    if (mPropertySet == nullptr) {
        mPropertySet = new PARI::CRwParamSet;
        if (mPropertySet == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
    }
    return *mPropertySet;
}

bool AElement::addPropertyParameter(PARI::CParameter* parameter)
{
    if (parameter == nullptr)
        return false;
    makePropertySet().addParameter(parameter);
    return true;
}

bool AElement::removePropertyParameter(PARI::PARAM_ID id)
{
    if (!hasProperty(id))
        return false;
    // hasProperty was true, so the set exists and can be used without a further test.
    mPropertySet->remove(id);
    // Deletes the set with its last member, which keeps "no properties" and the null pointer the
    // same state. A pointer got earlier from getPropertySet is dead afterwards.
    if (mPropertySet->getSize() == 0)
        dropPropertySet();
    return true;
}

// Copies clones, so later changes to the given set do not reach this element. An empty set changes
// nothing and does not create a property set.
void AElement::copyPropertySet(const PARI::IParameterSet& set)
{
    if (set.getSize() == 0)
        return;
    if (mPropertySet == nullptr) {
        set.copyClonesTo(makePropertySet());
        return;
    }
    // The merge takes the given members; what they replace is dropped.
    PARI::CRwParamSet given;
    set.copyClonesTo(given);
    PARI::CRwParamSet replaced;
    mPropertySet->merge(given, replaced);
}

void AElement::dropPropertySet()
{
    delete mPropertySet;
    // Set back to null so that the next makePropertySet builds a new set, and a second call
    // deletes nothing.
    mPropertySet = nullptr;
}

std::int32_t AElement::getPropertyCount() const { return mPropertySet != nullptr ? mPropertySet->getSize() : 0; }

void AElement::getPropertyKeys(PARI::CParamIdKeySet& ids) const
{
    // Starts from an empty set, unlike the collect operations for links, which add to what the
    // caller already has.
    ids.clear();
    if (mPropertySet == nullptr)
        return;
    for (const auto& member : mPropertySet->getMembers())
        ids.insert(member.first);
}

PARI::CRwParamSet* AElement::getPropertySet() const { return mPropertySet; }

// Lets a caller swap the set itself. The element remains the owner, since its destructor deletes
// whatever the slot then points to.
PARI::CRwParamSet** AElement::getPropertySetSlot() { return &mPropertySet; }

// The answer depends on the parameter having a value, not on its limits. A limit that is missing
// leaves min or max as the caller set it, even when the result is true.
bool AElement::calculateParameterLimits(double& min, double& max, const PARI::CParameterPtr& parameter) const
{
    if (!parameter.hasValue(PARI::LAYER_TEMP, true))
        return false;
    limitOf(parameter->getMinValue(), min);
    limitOf(parameter->getMaxValue(), max);
    return true;
}

// Narrows the given range by the parameter's own limits and stores the result as its dynamic
// limits. With 0.5 to 6.0 given and own limits of 1.0 and 7.5, min rises to 1.0 and max stays 6.0.
void AElement::limitParameterRange(double min, double max, const PARI::CParameterPtr& parameter)
{
    if (!parameter)
        return;
    double limit = 0.0;
    // Compared as float, the precision in which the limits are stored below, so a difference that
    // float cannot hold does not replace the value.
    if (limitOf(parameter->getMinValue(), limit) && static_cast<float>(limit) > static_cast<float>(min))
        min = limit;
    if (limitOf(parameter->getMaxValue(), limit) && static_cast<float>(limit) < static_cast<float>(max))
        max = limit;
    parameter->setDynamicMinValue(new PARI::CVariant(static_cast<float>(roundToMilli(min))));
    parameter->setDynamicMaxValue(new PARI::CVariant(static_cast<float>(roundToMilli(max))));
}

// Copies the temporary values of the own property set to the default or the user layer. Parameters
// without a temporary value are left alone, and linked parameters are not included.
void AElement::commitTemporaryValues(bool toDefault)
{
    if (mPropertySet == nullptr)
        return;
    for (const auto& member : mPropertySet->getMembers()) {
        PARI::CParameter* parameter = member.second;
        if (!parameter->hasLayerValue(PARI::LAYER_TEMP))
            continue;
        // A clone, because the temporary layer keeps its value and two layers must not share one
        // object.
        PARI::CVariant* copy = parameter->getValue(PARI::LAYER_TEMP, true)->clone();
        if (toDefault)
            parameter->setDefaultValue(copy);
        else
            parameter->setUserValue(copy);
    }
}

// Gathers the own properties first, then what stands behind the control links and state outputs. A
// parameter that is both a property and linked appears twice. The callers work on this copied list
// and not on the containers.
std::vector<PARI::CParameterPtr> AElement::collectAllParameters() const
{
    std::vector<PARI::CParameterPtr> parameters;
    if (mPropertySet != nullptr) {
        for (const auto& member : mPropertySet->getMembers())
            parameters.emplace_back(member.second);
    }
    for (const TLinkList* list : { &mControlLinks, &mStateOutputs }) {
        for (const auto& entry : *list) {
            PARI::CParameterPtr parameter = entry.second->getParameter();
            // A link need not lead to a parameter; such a link is left out, so the callers can use
            // the entries without a null test.
            if (parameter)
                parameters.push_back(std::move(parameter));
        }
    }
    return parameters;
}

void AElement::saveParameterLayerTempToUser()
{
    // Runs just for elements with a property set; where there is one, the linked parameters are
    // covered too.
    if (mPropertySet == nullptr)
        return;
    for (const PARI::CParameterPtr& parameter : collectAllParameters()) {
        if (parameter->hasLayerValue(PARI::LAYER_TEMP))
            parameter->setUserValue(parameter->getValue(PARI::LAYER_TEMP, false)->clone());
    }
}

void AElement::clearParameterLayer(std::int32_t layer, PARI::IParameterSet& changed, std::int32_t id)
{
    if (mPropertySet == nullptr)
        return;
    for (const PARI::CParameterPtr& parameter : collectAllParameters()) {
        // An id of -1 stands for all parameters. The clearing comes last in the condition, so a
        // parameter with another id is not touched, and one goes into changed only if clearLayer
        // answers true.
        if ((id == -1 || parameter->getId() == id) && parameter->clearLayer(layer))
            changed.addParameter(parameter);
    }
}

// Goes through the whole set even after a hit, so that each user setting gets its trace line. The
// answer does not depend on tracing being enabled.
bool AElement::traceUserSettings(const PARI::IParameterSet* set) const
{
    if (set == nullptr)
        return false;
    bool found = false;
    for (const auto& member : set->getMembers()) {
        if (!member.second->hasLayerValue(PARI::LAYER_USER))
            continue;
        found = true;
        // The title is fetched only when the line will be written, which saves the work on a
        // normal run.
        if (getTraceArea().isEnabled(TCSI::eTraceInfo)) {
            std::string title;
            getTitle(title);
            traceText(TCSI::eTraceInfo,
                std::string(getClassName()) + "  " + title + " ---> user setting on  "
                    + PARI::getParameterName(member.first));
        }
    }
    return found;
}

// --- control links and state outputs -----------------------------------------

void AElement::addLink(TLinkList& list, PARI::PARAM_ID id, RcOperandPtr link)
{
    // Only control operands are taken. Anything else is ignored without a report, and a link
    // already stored under the id stays.
    if (!link || link->getType() != eControl)
        return;
    // Dropping the old entry first keeps one entry per id; findLink relies on this when it returns
    // the first match.
    dropLink(list, id);
    list.emplace_back(id, std::move(link));
}

void AElement::dropLink(TLinkList& list, PARI::PARAM_ID id)
{
    // remove_if only moves the entries to keep to the front; erase then cuts off the rest. Without
    // a match nothing changes.
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }), list.end());
}

RcOperandPtr AElement::findLink(const TLinkList& list, PARI::PARAM_ID id)
{
    for (const auto& entry : list) {
        if (entry.first == id)
            return entry.second;
    }
    return {};
}

void AElement::addControlLink(PARI::PARAM_ID id, RcOperandPtr link) { addLink(mControlLinks, id, std::move(link)); }

void AElement::addStateOutput(PARI::PARAM_ID id, RcOperandPtr link) { addLink(mStateOutputs, id, std::move(link)); }

void AElement::dropControlLink(PARI::PARAM_ID id) { dropLink(mControlLinks, id); }

void AElement::dropStateOutput(PARI::PARAM_ID id) { dropLink(mStateOutputs, id); }

RcOperandPtr AElement::getControlLink(PARI::PARAM_ID id) const { return findLink(mControlLinks, id); }

RcOperandPtr AElement::getStateOutput(PARI::PARAM_ID id) const { return findLink(mStateOutputs, id); }

PARI::CParameterPtr AElement::getControlLinkParameter(PARI::PARAM_ID id) const
{
    const RcOperandPtr link = getControlLink(id);
    return link ? link->getParameter() : PARI::CParameterPtr();
}

PARI::CParameterPtr AElement::getStateOutputParameter(PARI::PARAM_ID id) const
{
    const RcOperandPtr link = getStateOutput(id);
    return link ? link->getParameter() : PARI::CParameterPtr();
}

// The own link hides one of the same id further up. The search ends at the root with null.
RcOperandPtr AElement::findControlLink(PARI::PARAM_ID id) const
{
    RcOperandPtr link = getControlLink(id);
    if (!link && mParent != nullptr)
        return mParent->findControlLink(id);
    return link;
}

RcOperandPtr AElement::findStateOutput(PARI::PARAM_ID id) const
{
    RcOperandPtr link = getStateOutput(id);
    if (!link && mParent != nullptr)
        return mParent->findStateOutput(id);
    return link;
}

// The same climb for properties: a child's property hides its parent's, and null means that no
// level up to the root has one.
PARI::CParameterPtr AElement::findProperty(PARI::PARAM_ID id) const
{
    PARI::CParameterPtr property = getProperty(id);
    if (!property && mParent != nullptr)
        return mParent->findProperty(id);
    return property;
}

// Adds to the given set without clearing it, so ids of several elements can be gathered in one.
// The recursion flag has no use here, as there are no children.
void AElement::collectControlLinkIds(PARI::CParamIdKeySet& ids, bool) const
{
    for (const auto& entry : mControlLinks)
        ids.insert(entry.first);
}

void AElement::collectStateOutputIds(PARI::CParamIdKeySet& ids, bool) const
{
    for (const auto& entry : mStateOutputs)
        ids.insert(entry.first);
}

// Passes the question to the root, whose level has to supply the ids. The test against this stops
// a root that uses the base version from calling itself without end; it then adds nothing.
void AElement::getControlLinkIds(PARI::CParamIdKeySet& ids) const
{
    const AElement* root = getRoot();
    if (root != this)
        root->getControlLinkIds(ids);
}

void AElement::getStateOutputIds(PARI::CParamIdKeySet& ids) const
{
    const AElement* root = getRoot();
    if (root != this)
        root->getStateOutputIds(ids);
}

bool AElement::collectLinkedParameters(PARI::IParameterSet& set) const
{
    PARI::CParamIdKeySet ids;
    // Not recursive: only links of this element count, since the parameters are fetched from its
    // own lists below.
    collectControlLinkIds(ids, false);
    std::vector<PARI::PARAM_ID> keys;
    ids.toVector(keys);
    for (PARI::PARAM_ID id : keys) {
        const PARI::CParameterPtr parameter = getControlLinkParameter(id);
        if (parameter)
            set.addParameter(parameter);
    }
    ids.clear();
    collectStateOutputIds(ids, false);
    ids.toVector(keys);
    for (PARI::PARAM_ID id : keys) {
        const PARI::CParameterPtr parameter = getStateOutputParameter(id);
        if (parameter)
            set.addParameter(parameter);
    }
    return true;
}

// Splits the own ids into those also declared and the others. Own 1, 2, 3 against declared 2, 3, 9
// gives shared 2, 3 and rest 1; the 9 is in neither, because the element does not have it.
void AElement::partition(const PARI::CParamIdKeySet& own, const PARI::CParamIdKeySet& declared,
    std::vector<PARI::PARAM_ID>& shared, std::vector<PARI::PARAM_ID>& rest)
{
    PARI::CParamIdKeySet both;
    own.getIntersection(declared, both);
    PARI::CParamIdKeySet others;
    own.getDifference(both, others);
    both.toVector(shared);
    others.toVector(rest);
}

void AElement::partitionControlInputKeys()
{
    PARI::CParamIdKeySet own;
    collectControlLinkIds(own, false);
    PARI::CParamIdKeySet declared;
    // Without a parent nothing is declared, so all ids of the element end up in its own list.
    if (mParent != nullptr)
        mParent->getControlLinkIds(declared);
    partition(own, declared, mCombinationControlInputKeys, mOwnControlInputKeys);
}

void AElement::partitionStateOutputKeys()
{
    PARI::CParamIdKeySet own;
    collectStateOutputIds(own, false);
    PARI::CParamIdKeySet declared;
    // Two sources are united here: what the root declares and, if there is a parent, what that one
    // answers. An id found in either counts as shared.
    getStateOutputIds(declared);
    if (mParent != nullptr) {
        PARI::CParamIdKeySet parents;
        mParent->getStateOutputIds(parents);
        declared.unite(parents);
    }
    partition(own, declared, mCombinationStateOutputKeys, mOwnStateOutputKeys);
}

// Sorts the ids as they are at the moment of the call. Links added or dropped later are not in the
// key lists until this runs again.
bool AElement::registerParameterKeys()
{
    partitionControlInputKeys();
    partitionStateOutputKeys();
    return true;
}

bool AElement::clearKeyLists()
{
    mCombinationControlInputKeys.clear();
    mOwnControlInputKeys.clear();
    mCombinationStateOutputKeys.clear();
    mOwnStateOutputKeys.clear();
    return true;
}

const std::vector<PARI::PARAM_ID>& AElement::getCombinationControlInputKeys() const
{
    return mCombinationControlInputKeys;
}

const std::vector<PARI::PARAM_ID>& AElement::getOwnControlInputKeys() const { return mOwnControlInputKeys; }

const std::vector<PARI::PARAM_ID>& AElement::getOwnStateOutputKeys() const { return mOwnStateOutputKeys; }

void AElement::setParameterNotifier(IParameterNotifier* notifier) { mNotifier = notifier; }

IParameterNotifier* AElement::getParameterNotifier() const { return mNotifier; }

void AElement::onControlLinkChanged(PARI::PARAM_ID) {}

// Hands the map upwards until a level overrides this and keeps it. If none does, it is dropped at
// the root without a report.
void AElement::setControlLinkMap(const TLinkMap& links)
{
    if (mParent != nullptr)
        mParent->setControlLinkMap(links);
}

void AElement::setStateOutputMap(const TLinkMap& links)
{
    if (mParent != nullptr)
        mParent->setStateOutputMap(links);
}

// --- preparation -------------------------------------------------------------

bool AElement::prepare(bool force)
{
    // An element already prepared is skipped unless forced; clearing the flag with
    // setPrepared(false) has the same effect for the next call.
    if (force || !mPrepared) {
        // Takes back the earlier preparation first, so that doPrepare starts from a released
        // state. Its answer does not stop the preparation.
        doUnprepare();
        const bool ok = doPrepare();
        // A failure is stored as not prepared, so the next call tries again even without force.
        setPrepared(ok);
    }
    return mPrepared;
}

// Without children there is no order and no recursion, so only force matters.
bool AElement::prepareTree(bool force, bool, bool) { return prepare(force); }

bool AElement::isPrepared() const { return mPrepared; }

void AElement::setPrepared(bool prepared) { mPrepared = prepared; }

bool AElement::bindAfterPrepare() { return true; }

bool AElement::unprepareNow() { return doUnprepare(); }

bool AElement::updateCountersInTree(bool, bool, std::int32_t arg) { return resetCounters(arg); }

// The two parts are joined by &&, so the first failure ends the check and the other part is not
// run. The order flag thus also decides which failure is found first.
bool AElement::checkValuesTree(bool recursive, bool childrenFirst)
{
    if (!recursive)
        return checkValues();
    if (childrenFirst)
        return checkChildrenValues(recursive, true) && checkValues();
    return checkValues() && checkChildrenValues(recursive, false);
}

bool AElement::checkChildrenValues(bool, bool) { return true; }

bool AElement::checkProcessedTree(bool recursive, bool childrenFirst)
{
    if (!recursive)
        return checkProcessed();
    if (childrenFirst) {
        // Both answers are stored before they are joined, so that both parts run even if the first
        // fails, unlike in checkValuesTree.
        const bool children = checkChildrenProcessed(recursive, true);
        const bool own = checkProcessed();
        return children && own;
    }
    const bool own = checkProcessed();
    const bool children = checkChildrenProcessed(recursive, false);
    return own && children;
}

bool AElement::checkChildrenProcessed(bool, bool) { return true; }

// --- ranges and modes --------------------------------------------------------

void AElement::getScaleRangeX(double& min, double& max)
{
    double a1 = 0.0;
    double a2 = 0.0;
    // These defaults hold when a link, its parameter or one of its limits is missing: no least
    // step, and at most 100 to either side.
    double b1 = -100.0;
    double b2 = 100.0;
    if (const RcOperandPtr link = findControlLink(PARI::SEW_MIN_STEP_X)) {
        const PARI::CParameterPtr parameter = link->getParameter();
        if (parameter) {
            limitOf(parameter->getMinValue(), a1);
            limitOf(parameter->getMaxValue(), a2);
        }
    }
    if (const RcOperandPtr link = findControlLink(PARI::SEW_MAX_STEP_X)) {
        const PARI::CParameterPtr parameter = link->getParameter();
        if (parameter) {
            limitOf(parameter->getMinValue(), b1);
            limitOf(parameter->getMaxValue(), b2);
        }
    }
    // Only a segment below a parent passes its index; other levels pass -1.
    const std::int32_t segment = getType() == 3 && mParent != nullptr ? mParent->getChildIndex(this) : -1;
    double e1 = 0.0;
    double e2 = 0.0;
    double e3 = 0.0;
    double e4 = 0.0;
    // The base version leaves the four values at 0, and the replacements below then apply.
    findCoordinateExtremaX(e1, e2, e3, e4, -1, segment);
    // A missing extreme does not limit the scale.
    if (std::fabs(e1) < 0.001)
        e1 = -100.0;
    if (std::fabs(e2) < 0.001)
        e2 = 100.0;
    if (std::fabs(e3) < 0.001)
        e3 = -0.1;
    if (std::fabs(e4) < 0.001)
        e4 = 0.1;
    // Each side gives its own bound, and the stricter one is taken: the larger for min, the
    // smaller for max. A least step of 0.5 at a coordinate of 2.0 needs a scale of 0.25; a largest
    // step of 9.0 at 4.5 allows 2.0. The result may have min above max, which the caller has to
    // handle.
    min = std::max(std::fabs(a1 / e1), std::fabs(a2 / e2));
    max = std::min(std::fabs(b1 / e3), std::fabs(b2 / e4));
}

void AElement::getScaleRangeY(double& min, double& max)
{
    double a = 0.0;
    double b = 100.0;
    if (const RcOperandPtr link = findControlLink(PARI::SEW_MIN_STEP_Y)) {
        const PARI::CParameterPtr parameter = link->getParameter();
        // For Y both links contribute their maximum, unlike for X, where minimum and maximum serve
        // the two directions.
        if (parameter)
            limitOf(parameter->getMaxValue(), a);
    }
    if (const RcOperandPtr link = findControlLink(PARI::SEW_MAX_STEP_Y)) {
        const PARI::CParameterPtr parameter = link->getParameter();
        if (parameter)
            limitOf(parameter->getMaxValue(), b);
    }
    const std::int32_t segment = getType() == 3 && mParent != nullptr ? mParent->getChildIndex(this) : -1;
    double e1 = 0.0;
    double e2 = 0.0;
    double e3 = 0.0;
    double e4 = 0.0;
    findCoordinateExtremaY(e1, e2, e3, e4, -1, segment);
    // An extreme of practically 0 cannot be divided by and sets no bound, so the defaults 0 and
    // 100 are given. Otherwise a limit of 0.2 at 0.5 gives a least scale of 0.4, and 5.0 at 2.5 a
    // largest of 2.0.
    min = std::fabs(e2) < 1e-13 ? 0.0 : std::fabs(a / e2);
    max = std::fabs(e4) < 1e-13 ? 100.0 : std::fabs(b / e4);
}

// Reads the limits from the state output found upwards. Without one it gives -10000 to 10000 with
// a warning and still answers true; false is kept for a range whose limits are crossed.
bool AElement::getSewableRange(double& min, double& max)
{
    std::string info;
    getElementInfo(info);
    const RcOperandPtr link = findStateOutput(PARI::SEW_RANGE_SEWABLE);
    const PARI::CParameterPtr parameter = link ? link->getParameter() : PARI::CParameterPtr();
    if (parameter) {
        // If the parameter has just one of the limits, the other output keeps the value the caller
        // passed in, so it should be set before the call.
        limitOf(parameter->getMinValue(), min);
        limitOf(parameter->getMaxValue(), max);
    } else {
        min = -10000.0;
        max = 10000.0;
        if (mErrorManager != nullptr)
            mErrorManager->doWarning(USPI::eWarningSewableRange, PARI::SEW_RANGE_SEWABLE, info.c_str());
    }
    // Equal limits pass: a range of a single value is still a range.
    if (min > max) {
        if (mErrorManager != nullptr)
            mErrorManager->doError(USPI::eErrorFatalScaleRestrictionX, PARI::SEW_RANGE_SEWABLE, info.c_str());
        return false;
    }
    return true;
}

namespace {

    // The machine range of one axis: the inherited link's limits, else the
    // defaults, with a warning once the element is prepared.
    bool machineRange(AElement& element, PARI::PARAM_ID id, double fallback, USPI::EError error, IErrorManager* errors,
        double& min, double& max)
    {
        // Built before it is known whether a message follows, because both the warning and the
        // error use it.
        std::string info;
        element.getElementInfo(info);
        const RcOperandPtr link = element.findControlLink(id);
        const PARI::CParameterPtr parameter = link ? link->getParameter() : PARI::CParameterPtr();
        if (parameter) {
            limitOf(parameter->getMinValue(), min);
            limitOf(parameter->getMaxValue(), max);
        } else {
            // Symmetric about 0: a fallback of 4.5 gives -4.5 to 4.5.
            min = -fallback;
            max = fallback;
            // Before the element is prepared the link may not be set yet, so its absence is
            // reported only afterwards. The defaults apply either way.
            if (element.isPrepared() && errors != nullptr)
                errors->doWarning(USPI::eWarningMachineRange, id, info.c_str());
        }
        // Tested for the defaults as well as for the limits read; min and max keep their crossed
        // values when false is returned.
        if (max < min) {
            if (errors != nullptr)
                errors->doError(error, id, info.c_str());
            return false;
        }
        return true;
    }

} // namespace

bool AElement::getMachineRangeX(double& min, double& max)
{
    return machineRange(*this, PARI::SEW_MACHINE_RANGE_X, 4.5, USPI::eErrorMachineRangeX, mErrorManager, min, max);
}

bool AElement::getMachineRangeY(double& min, double& max)
{
    return machineRange(*this, PARI::SEW_MACHINE_RANGE_Y, 6.0, USPI::eErrorMachineRangeY, mErrorManager, min, max);
}

void AElement::getScaleMeasureY(double& min, double& max)
{
    const RcOperandPtr link = findControlLink(PARI::SEW_SCALE_MEASURE_Y);
    PARI::CParameterPtr parameter = link ? link->getParameter() : PARI::CParameterPtr();
    // Without the link, the published parameter only once it holds a value.
    if (!parameter) {
        // The parameter published under the id takes the place of the missing link.
        parameter = PARI::getParameter(PARI::SEW_SCALE_MEASURE_Y);
        if (!parameter.hasValue(PARI::LAYER_TEMP, true))
            return;
    }
    limitOf(parameter->getMinValue(), min);
    limitOf(parameter->getMaxValue(), max);
}

// Turns lengths into scales by dividing by the extent. With value 3, extent 2, a parameter range
// of 1 to 8 and a maxScale of 5, minScale becomes 1.5, its lower limit asks for 0.5 and changes
// nothing, and maxScale falls to 4.
void AElement::applyScaleLimits(
    double value, double extent, double& minScale, double& maxScale, const PARI::CParameterPtr& parameter) const
{
    // An extent of 0 has no scale; minScale then stays as given.
    if (extent != 0.0)
        minScale = value / extent;
    double low = 0.0;
    double high = 0.0;
    // Only for a positive extent: dividing by a negative one would turn lower and upper limit
    // round.
    if (calculateParameterLimits(low, high, parameter) && extent > 0.0) {
        minScale = std::max(minScale, low / extent);
        maxScale = std::min(maxScale, high / extent);
    }
    // When the two cross, the upper limit wins and minScale is lowered to it, so the caller gets
    // an ordered pair.
    if (maxScale < minScale)
        minScale = maxScale;
}

// The presence of the property on this element or a parent decides; its value is not read, so one
// that holds false counts as active too. The similar queries below work the same way.
bool AElement::isLengthMeasurementActive() const { return static_cast<bool>(findProperty(PARI::SEW_LMS_IS_ACTIVE)); }

bool AElement::isManualActive() const { return static_cast<bool>(findProperty(PARI::SEW_MANUAL_IS_ACTIVE)); }

bool AElement::isMmCounterActive() const { return static_cast<bool>(findProperty(PARI::SEW_MM_COUNTER_IS_ACTIVE)); }

bool AElement::isStitchCounterActive() const
{
    return static_cast<bool>(findProperty(PARI::SEW_STITCH_COUNTER_IS_ACTIVE));
}

bool AElement::isTaperingActive() const { return static_cast<bool>(findProperty(PARI::SEW_TAPERING_IS_ACTIVE)); }

bool AElement::isCombinationMode() const
{
    const RcOperandPtr link = findControlLink(PARI::SEW_MODE_IS_COMBINATION);
    double value = 0.0;
    // A link that cannot give a value counts as off, the same as a missing one.
    return link && link->getValue(value) && value != 0.0;
}

bool AElement::hasInitialWidth() const
{
    // Both properties are needed, but they may come from different levels, as each is searched
    // upwards by itself.
    return findProperty(PARI::SEW_LENGTH_CONTROL_MODE) && findProperty(PARI::SEW_PATTERN_INITIAL_WIDTH);
}

bool AElement::isManualLengthControl() const
{
    const RcOperandPtr link = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    double mode = 0.0;
    // Needs mode 4 from the control link and the manual property as well; either alone is not
    // enough.
    return link && link->getValue(mode) && mode == 4.0 && findProperty(PARI::SEW_MANUAL_IS_ACTIVE);
}

bool AElement::isLengthModeSupported() const
{
    const PARI::CParameterPtr property = findProperty(PARI::SEW_LENGTH_CONTROL_MODE);
    // A pattern file may hold a property of any type.
    double mode = 0.0;
    if (!property.hasValue(PARI::LAYER_TEMP, true) || !property->getValue(PARI::LAYER_TEMP, true)->readDouble(mode))
        return false;
    // Modes 5, 2 and 6 count as supported only while the property that goes with them is present.
    // Other modes give false, among them 4, which isManualLengthControl covers. The exact
    // comparison works because these are small whole numbers.
    if (mode == 5.0)
        return isLengthMeasurementActive();
    if (mode == 2.0)
        return isStitchCounterActive();
    if (mode == 6.0)
        return isMmCounterActive();
    return false;
}

// --- geometry and repetition -------------------------------------------------

bool AElement::getWidth(double&)
{
    // The output is not written, so a caller must look at the answer before it uses the value. The
    // same holds for the other extent and size queries here that return false.
    reportLevelOnly("AElement::getWidth()  nur in Segment", __LINE__);
    return false;
}

bool AElement::getHeight(double&)
{
    reportLevelOnly("AElement::getHeight()  nur in Segment!", __LINE__);
    return false;
}

bool AElement::getScaledExtendY(double&, double)
{
    reportLevelOnly("AElement::getScaledExtendY()  nur in Segment!", __LINE__);
    return false;
}

bool AElement::getScaledExtendY(double&)
{
    reportLevelOnly("AElement::getScaledExtendY()  nur in Segment!", __LINE__);
    return false;
}

bool AElement::getCurrentLength(double&)
{
    reportLevelOnly("AElement::getCurrentLength()  base implementation does nothing", __LINE__);
    return false;
}

bool AElement::getCurrentWidth(double&)
{
    reportLevelOnly("AElement::getCurrentWidth()  base implementation does nothing", __LINE__);
    return false;
}

bool AElement::getExtentX(double&)
{
    reportLevelOnly("base class does nothing", __LINE__);
    return false;
}

double AElement::getAscender()
{
    reportLevelOnly("AElement::getAscender()  only valid for a CPattern!!", __LINE__);
    return 0.0;
}

double AElement::getDescender()
{
    reportLevelOnly("AElement::getDescender()  only valid for a CPattern!", __LINE__);
    return 0.0;
}

float AElement::getFirstAbsoluteX()
{
    reportLevelOnly("AElement::getFirstAbsoluteX()  nur in Pattern!", __LINE__);
    return 0.0F;
}

float AElement::getLastAbsoluteX()
{
    reportLevelOnly("AElement::getLastAbsoluteX()  nur in Pattern!", __LINE__);
    return 0.0F;
}

void AElement::setFirstAbsoluteX(float)
{
    reportLevelOnly("AElement::setFirstAbsoluteX()  base class does nothing", __LINE__);
}

void AElement::setLastAbsoluteX(float)
{
    reportLevelOnly("AElement::setLastAbsoluteX()  base class does nothing", __LINE__);
}

double AElement::getPatternValue()
{
    // Raises the assertion without a trace text of its own; the operations here that call
    // assertFailed directly do the same.
    TCSI::assertFailed(kSource, __LINE__);
    return 0.0;
}

void AElement::setPatternValue(double) { TCSI::assertFailed(kSource, __LINE__); }

float AElement::getFirstAbsoluteY()
{
    TCSI::assertFailed(kSource, __LINE__);
    return 0.0F;
}

float AElement::getLastAbsoluteY()
{
    TCSI::assertFailed(kSource, __LINE__);
    return 0.0F;
}

// Leaves the four outputs alone. The scale range queries pass zeros and take a remaining 0 as "no
// such extreme".
void AElement::findCoordinateExtremaX(double&, double&, double&, double&, std::int32_t, std::int32_t)
{
    reportLevelOnly("AElement::findCoordinateExtremaX()  base class does nothing!!", __LINE__);
}

void AElement::findCoordinateExtremaY(double&, double&, double&, double&, std::int32_t, std::int32_t)
{
    reportLevelOnly("AElement::findCoordinateExtremaY()  base class does nothing!!", __LINE__);
}

bool AElement::needsFillGapY(double&, bool)
{
    reportLevelOnly("AElement::needsFillGapY()  only valid for segments", __LINE__);
    return false;
}

std::int32_t AElement::getRepeatCountSnapshot(double&)
{
    reportLevelOnly("AElement::getRepeatCountSnapshot()  base class does nothing", __LINE__);
    return 0;
}

RcOperandPtr AElement::getScalerX() const
{
    reportLevelOnly("AElement::getScalerX()  nur auf Pattern/Segment", __LINE__);
    return {};
}

RcOperandPtr AElement::getScalerY() const
{
    reportLevelOnly("AElement::getScalerY()  nur auf Pattern/Segment", __LINE__);
    return {};
}

RcOperandPtr AElement::getTranslatorX() const
{
    reportLevelOnly("AElement::getTranslatorX()  nur auf Pattern/Segment", __LINE__);
    return {};
}

RcRepeatConditionPtr AElement::getMyRepeatCondition() const
{
    reportLevelOnly("AElement::getMyRepeatCondition()  base class does nothing", __LINE__);
    return {};
}

// Answers without a report, as the other repetition calls that follow do: an element without a
// condition runs once, so being asked is no misuse.
bool AElement::needsRepeat() { return false; }

bool AElement::hasRepeatCondition() const { return false; }

void AElement::resetRepeatCondition() {}

void AElement::stepRepeatCondition() {}

void AElement::onSegmentDone() {}

void AElement::setTaperingAngle(double) {}

void AElement::setTaperingCenterLinePosition(double) {}

void AElement::switchTapering(bool) {}

void AElement::announceRecordingFinished() {}

// There is no useful default: a level that reaches this has not supplied its own version, and the
// assertion shows it.
bool AElement::hasUserSettings()
{
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

bool AElement::refreshUserSettingsFlag()
{
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

// --- elongation and density --------------------------------------------------

double AElement::getElongationSizeFactor() const { return mElongationSizeFactor; }

void AElement::setElongationSizeFactor(double factor) { mElongationSizeFactor = factor; }

void AElement::setCurrentElongationX(double factor) { mCurrentElongationX = factor; }

void AElement::setCurrentElongationY(double factor) { mCurrentElongationY = factor; }

double AElement::getElongationY() const { return mElongationY; }

void AElement::setStitchDensity(double density) { mStitchDensity = density; }

// --- reference properties ----------------------------------------------------

void AElement::acquireRefProperties(PARI::CParamIdKeySet&) const
{
    reportLevelOnly("AElement::acquireRefProperties()  only valid for segments", __LINE__);
}

RcOperandPtr AElement::getRefExtX() const { return {}; }

RcOperandPtr AElement::getRefExtY() const { return {}; }

RcOperandPtr AElement::getRefOffX() const { return {}; }

// Quiet, unlike the other reference calls, because getPropertyOrReference asks it on any level
// that lacks the property.
RcOperandPtr AElement::getRefProperty(PARI::PARAM_ID) const { return {}; }

std::int32_t AElement::getRefPropertyCount() const
{
    reportLevelOnly("AElement::getRefPropertyCount()  only valid for segments", __LINE__);
    return 0;
}

COperandMap* AElement::getRefPropertyMap() const
{
    reportLevelOnly("AElement::getRefPropertyMap()  only valid for segments", __LINE__);
    return nullptr;
}

bool AElement::hasRefProperty(PARI::PARAM_ID id) const
{
    reportLevelOnly("AElement::hasRefProperty( " + std::to_string(id) + " )  only valid for segments", __LINE__);
    return false;
}

bool AElement::hasPropertyOrRefProperty(PARI::PARAM_ID) const
{
    TCSI::assertFailed(kSource, __LINE__);
    return false;
}

void AElement::setRefExtX(RcOperandPtr)
{
    reportLevelOnly("AElement::setRefExtX()  base class does nothing", __LINE__);
}

void AElement::setRefExtY(RcOperandPtr)
{
    reportLevelOnly("AElement::setRefExtY()  base class does nothing", __LINE__);
}

void AElement::setRefOffX(RcOperandPtr)
{
    reportLevelOnly("AElement::setRefOffX()  base class does nothing", __LINE__);
}

bool AElement::setRefProperty(PARI::PARAM_ID, RcOperandPtr)
{
    reportLevelOnly("AElement::setRefProperty()  base class does nothing", __LINE__);
    return false;
}

void AElement::setRefPropertyMap(COperandMap*)
{
    reportLevelOnly("AElement::setRefPropertyMap()  base class does nothing", __LINE__);
}

bool AElement::removeRefProperty(PARI::PARAM_ID)
{
    reportLevelOnly("AElement::removeRefProperty()  base class does nothing", __LINE__);
    return false;
}

// True is the neutral answer where a parent joins its children's results with "and": an element
// without references must not make the pass fail.
bool AElement::resolveReferenceInformation(const CElementPointer&, bool, bool) { return true; }

bool AElement::resolveReverseReferenceInformation() { return true; }

// False is neutral here, since one child that answers true is enough for the parent.
bool AElement::hasReferenceTo(const CElementPointer&, bool) { return false; }

// --- level slots -------------------------------------------------------------

void AElement::addDefaultProperties() {}

// Having no extent to compute is a success; the argument is left as it was.
bool AElement::computeExtents(double&) { return true; }

bool AElement::isMirroredVertically(bool askParent) const
{
    // The base has no mirroring of its own, so it can only pass the question up. With askParent
    // false, or at the root, the answer is false.
    return askParent && mParent != nullptr && mParent->isMirroredVertically(true);
}

bool AElement::hasReferenceX() const { return false; }

bool AElement::hasReferencedExtent() const { return false; }

double AElement::getDefaultOffsetX() { return 0.0; }

bool AElement::hasFabricFeedX() const { return false; }

bool AElement::hasElongationStyleOne() const { return false; }

bool AElement::isOffsetBalancePattern() const { return false; }

bool AElement::isMarked() const { return false; }

bool AElement::isReversed() const { return false; }

double AElement::copyActionsShifted(double, bool) { return 0.0; }

RcElementPtr AElement::getActionCopy(std::int32_t) const { return {}; }

std::int32_t AElement::getActionCopyCount() const { return 0; }

bool AElement::applyReferences(const CElementPointer&, std::int32_t) { return false; }

// Writes all four outputs, so the caller needs no defaults of its own, unlike with the queries
// that report.
void AElement::getExtentCorners(double& a, double& b, double& c, double& d)
{
    a = 0.0;
    b = 0.0;
    c = 0.0;
    d = 0.0;
}

bool AElement::publishStateOutputs() { return true; }

CExtent AElement::getBoundingRect() const { return {}; }

// 1.0 leaves a product unchanged; 0 would wipe it out.
float AElement::getFactor1() const { return 1.0F; }

float AElement::getFactor2() const { return 1.0F; }

void AElement::clearSecuringStitchRequest() {}

void AElement::setPatternStartX(double) {}

RcOperandPtr AElement::getValueOperand() const { return {}; }

bool AElement::hasLmsMode() { return false; }

bool AElement::hasManualMode() { return false; }

bool AElement::hasStitchCounterMode() { return false; }

bool AElement::hasOrientationOrDistortionY() const { return false; }

std::int32_t AElement::getCounterValue() const { return 0; }

// Searches the element first and then its children in depth, and ends at the first true value. An
// element without children has a count of 0, which ends the recursion.
bool AElement::hasTruePropertyInTree(PARI::PARAM_ID id) const
{
    const PARI::CParameterPtr own = getProperty(id);
    const PARI::CVariant* value = own ? own->getValue(PARI::LAYER_TEMP, true) : nullptr;
    // A missing value, or one of type 0, is not read as a bool; the search then goes on with the
    // children.
    if (value != nullptr && value->getType() != 0 && value->getBool())
        return true;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        // The counted pointer holds the child while its subtree is searched; an empty entry is
        // passed over.
        const RcElementPtr child = getChildByNumber(i);
        if (child && child->hasTruePropertyInTree(id))
            return true;
    }
    return false;
}

// The empty bodies from here are slots: a level overrides those it needs, and the others may be
// called without effect.
void AElement::resetLimits() {}

void AElement::mirrorHorizontally() {}

void AElement::resetRunState() {}

void AElement::resetSegmentState() {}

void AElement::clearRepeatFlags() {}

void AElement::reverseSegmentOrder() {}

void AElement::reverseDirection(float, float, float, bool, bool) {}

// False tells the caller that the two outputs were not written.
bool AElement::getExtremaX(double&, double&) const { return false; }

void AElement::recalculateTaperingLength() {}

void AElement::publishRecordingState() {}

void AElement::refreshTapering() {}

void AElement::splitTaperingLength() {}

void AElement::publishRemainder() {}

// --- the factory's parts -----------------------------------------------------

IElementFactory* AElement::getElementFactory() const { return mFactory; }

IErrorManager* AElement::getErrorManager() const { return mErrorManager; }

IOperandFactory* AElement::getOperandFactory() const { return mOperandFactory; }

} // namespace USP
