// The element base's property checks and the steps that turn properties
// into control inputs and state outputs, and take them back.

#include "usp/usp/aelement.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/creadparamset.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iparameternotifier.h"

#include <initializer_list>

namespace USP {

namespace {

    // Source name given with assertions. It names the element base and not this file, so
    // assertions raised here are found under the same name as those of the base's other code.
    constexpr const char* kSource = "usp/aelement";

    // The parameter's effective value, or 0.
    double valueOf(const PARI::CParameterPtr& parameter)
    {
        // A pattern file may hold a value of any type.
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        // Stays 0 when the value cannot be read as a number. A caller that has to tell a missing
        // value from a real 0 must ask hasValue first.
        double number = 0.0;
        return value != nullptr && value->readDouble(number) ? number : 0.0;
    }

    // A number in the type of the parameter's definition (float when unknown).
    PARI::CVariant* numberFor(PARI::PARAM_ID id, float value)
    {
        // An id without a definition is treated as a float. Definitions of types other than bool,
        // long and float also end in a plain float value.
        const PARI::CParamInfo* info = PARI::getParamInfo(id);
        const std::int32_t type = info != nullptr ? info->type : PARI::FLOAT;
        if (type == PARI::BOOL || type == PARI::LONG || type == PARI::FLOAT)
            return PARI::CVariant::createFromNumber(value, type);
        return new PARI::CVariant(value);
    }

    std::string nameOf(PARI::PARAM_ID id) { return PARI::getParameterName(id); }

} // namespace

// Wraps a parameter in a control link. An empty parameter gives an empty pointer; with observe
// set, this element is registered as an observer of the new link.
RcOperandPtr AElement::linkOn(const PARI::CParameterPtr& parameter, bool observe)
{
    if (!parameter)
        return {};
    RcOperandPtr link(new CControlLink(parameter));
    if (observe)
        link->addControlLinkObserver(this);
    return link;
}

// Links a property as a control input and tells whether there was one to link. With reference set,
// the look-up also accepts a referenced property. When nothing is found the link list is left as
// it was.
bool AElement::linkControlInput(PARI::PARAM_ID id, bool reference, bool observe)
{
    const PARI::CParameterPtr parameter = reference ? getPropertyOrReference(id) : getProperty(id);
    if (!parameter)
        return false;
    addControlLink(id, linkOn(parameter, observe));
    return true;
}

// Counterpart of linkControlInput for state outputs. These links are made without an observer.
bool AElement::linkStateOutput(PARI::PARAM_ID id, bool reference)
{
    const PARI::CParameterPtr parameter = reference ? getPropertyOrReference(id) : getProperty(id);
    if (!parameter)
        return false;
    addStateOutput(id, linkOn(parameter, false));
    return true;
}

// --- checks ------------------------------------------------------------------

bool AElement::checkValues()
{
    if (mPropertySet == nullptr)
        return true;
    std::string info;
    getElementInfo(info);
    for (const auto& member : mPropertySet->getMembers()) {
        PARI::CParameter* parameter = member.second;
        if (parameter == nullptr || !PARI::CParameterPtr(parameter).hasValue())
            continue;
        // Both limits are needed. A value of 12 with a minimum of 0 and no maximum is passed over
        // without a check.
        if (parameter->hasNoMinValue() || parameter->hasNoMaxValue())
            continue;
        if (!parameter->isOutOfRange(parameter->getValue(PARI::LAYER_TEMP, true)))
            continue;
        const std::string text = "\r\n <<< value is out of range!!! >>> \r\n"
                                 "\r\n Make sure the desired value is within the min and max.  \r\n"
            + info;
        if (mErrorManager != nullptr)
            mErrorManager->doWarning(USPI::eWarningPropertyInconsistent, parameter->getId(), text.c_str());
    }
    return true;
}

// Tells whether a property's required partner exists, on this element alone or also on its
// ancestors. If not, the warning is filed under key, the property that has the need, and its text
// names the missing one.
bool AElement::checkNeededProperty(PARI::PARAM_ID key, PARI::PARAM_ID neededKey, bool ownOnly)
{
    if (ownOnly ? hasProperty(neededKey) : hasInheritedProperty(neededKey))
        return true;
    std::string info;
    getElementInfo(info);
    const std::string text = "\r\n <<< This property needs " + nameOf(neededKey) + " as well >>> \r\n" + info;
    if (mErrorManager != nullptr)
        mErrorManager->doWarning(USPI::eWarningCollaborationProperty, key, text.c_str());
    return false;
}

// --- linking -----------------------------------------------------------------

bool AElement::linkPatternBalance()
{
    // The result is kept because the default X balance below is made only when a Y balance was
    // linked.
    const bool balanceY = linkControlInput(PARI::SEW_BALANCE_Y, true);
    if (linkControlInput(PARI::SEW_BALANCE_X, true))
        return true;
    if (balanceY
        && (hasProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE) || hasProperty(PARI::SEW_PATTERN_ORIENTATION_ANGLE))) {
        // Rotated directional sewing needs a balance in X; this one is not
        // stored with the pattern.
        const PARI::CParameterPtr balanceX(new PARI::CParameter(
            PARI::SEW_BALANCE_X, new PARI::CVariant(0.0F), new PARI::CVariant(-0.5F), new PARI::CVariant(0.5F)));
        // The default of 0, with limits -0.5 and 0.5, exists only through this link. It is not
        // among the properties, so dropping the link is enough to take it back.
        addControlLink(PARI::SEW_BALANCE_X, linkOn(balanceX, false));
        std::string text;
        getElementInfo(text);
        text += "\r\nReason: Pattern has DirectionalSewing and needs balanceX in rotated state.\r\n";
        if (mErrorManager != nullptr)
            mErrorManager->doWarning(USPI::eWarningDefaultAdded, PARI::SEW_BALANCE_X, text.c_str());
    }
    return true;
}

// Warns and then removes the property itself, not just a link, so linkRemainingProperties cannot
// pick it up later. The removal changes the property set, so this must not be called while looping
// over its members.
void AElement::dropDensity(PARI::PARAM_ID id, const char* reason)
{
    std::string text;
    getElementInfo(text);
    text += "\r\nparameter " + nameOf(id) + " will be removed because " + reason + "\r\n";
    if (mErrorManager != nullptr)
        mErrorManager->doWarning(USPI::eWarningPropertyIgnored, id, text.c_str());
    removePropertyParameter(id);
}

// Links the elongation properties and the densities that depend on them. A density without its
// partner is removed with a warning; a satin segment without a density only causes a warning. The
// inputs are linked with this element as observer.
bool AElement::linkElongationAndDensity()
{
    const auto satinWithout = [this](PARI::PARAM_ID density) {
        std::string text;
        getElementInfo(text);
        text += "\r\nSatin-Segment found, but no " + nameOf(density)
            + " --> Satin-Stitch-Density will be set to a default value and may not be changeable!\r\n";
        if (mErrorManager != nullptr)
            mErrorManager->doWarning(USPI::eWarningCollaborationProperty, density, text.c_str());
    };
    const bool satin = hasElongationStyleOne();

    const PARI::CParameterPtr style = getProperty(PARI::SEW_ELONGATION_STYLE);
    if (style.hasValue())
        linkStateOutput(PARI::SEW_ELONGATION_STYLE);
    linkControlInput(PARI::SEW_ELONGATION_FACTOR, false, true);
    if (linkControlInput(PARI::SEW_ELONGATION_SIZE_FACTOR, false, true)) {
        const PARI::CParameterPtr size = getProperty(PARI::SEW_ELONGATION_SIZE_FACTOR);
        // The member is overwritten only by a real value. A property without one is linked but
        // leaves the earlier factor in place.
        if (size.hasValue())
            mElongationSizeFactor = valueOf(size);
        if (satin && !hasProperty(PARI::SEW_STITCH_DENSITY))
            satinWithout(PARI::SEW_STITCH_DENSITY);
    }
    // The stitch density needs both a size factor and a satin segment. The missing size factor is
    // tested first, so if both are absent only that reason is reported.
    if (hasProperty(PARI::SEW_STITCH_DENSITY)) {
        if (!hasProperty(PARI::SEW_ELONGATION_SIZE_FACTOR))
            dropDensity(PARI::SEW_STITCH_DENSITY, "it needs elongation as well...");
        else if (!satin)
            dropDensity(PARI::SEW_STITCH_DENSITY, "it needs at least one satin segment...");
        else
            linkControlInput(PARI::SEW_STITCH_DENSITY, false, true);
    }

    // Becomes true if either axis has an elongation property, even one without a value.
    bool elongation = false;
    if (linkControlInput(PARI::SEW_ELONGATION_X, false, true)) {
        elongation = true;
        const PARI::CParameterPtr x = getProperty(PARI::SEW_ELONGATION_X);
        if (x.hasValue())
            mElongationX = valueOf(x);
    }
    if (linkControlInput(PARI::SEW_ELONGATION_Y, false, true)) {
        elongation = true;
        const PARI::CParameterPtr y = getProperty(PARI::SEW_ELONGATION_Y);
        if (y.hasValue())
            mElongationY = valueOf(y);
    }
    if (elongation && satin && !hasProperty(PARI::SEW_ELONGATION_SATIN_DENSITY))
        satinWithout(PARI::SEW_ELONGATION_SATIN_DENSITY);
    if (hasProperty(PARI::SEW_ELONGATION_SATIN_DENSITY)) {
        // One of the two axes is enough to keep the satin density. With neither it is removed,
        // whatever the segment's style.
        if (!hasProperty(PARI::SEW_ELONGATION_X) && !hasProperty(PARI::SEW_ELONGATION_Y))
            dropDensity(PARI::SEW_ELONGATION_SATIN_DENSITY, "it needs elongation as well...");
        else if (!satin)
            dropDensity(PARI::SEW_ELONGATION_SATIN_DENSITY, "it needs at least one satin segment...");
        else
            linkControlInput(PARI::SEW_ELONGATION_SATIN_DENSITY, false, true);
    }
    return true;
}

// The property is optional: the answer of linkControlInput is ignored and the step succeeds
// without it.
bool AElement::linkBreakAtEnd()
{
    linkControlInput(PARI::SEW_BREAK_AT_END);
    return true;
}

bool AElement::linkPermanentReverseLock()
{
    linkStateOutput(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
    return true;
}

// Links the element's own presser foot pressure after setting its limits to those of the machine,
// as far as the root has a link for them.
bool AElement::linkPresserFootPressure()
{
    const PARI::CParameterPtr pressure = getProperty(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
    if (!pressure)
        return true;
    // Fallback limits. Each is replaced on its own, so a machine parameter with a maximum of 0.8
    // and an empty minimum gives -0.25 to 0.8.
    float low = -0.25F;
    float high = 1.0F;
    if (const PARI::CParameterPtr machine = getRoot()->getControlLinkParameter(PARI::SEW_PRESSER_FOOT_PRESSURE)) {
        if (const PARI::CVariant* min = machine->getMinValue(); min != nullptr && !min->isEmpty())
            low = min->getFloat();
        if (const PARI::CVariant* max = machine->getMaxValue(); max != nullptr && !max->isEmpty())
            high = max->getFloat();
    }
    // The fixed and the dynamic limits are both set, so neither keeps an older range. Each call
    // gets a variant of its own, so no two limits share one object.
    pressure->setMinValue(new PARI::CVariant(low));
    pressure->setDynamicMinValue(new PARI::CVariant(low));
    pressure->setMaxValue(new PARI::CVariant(high));
    pressure->setDynamicMaxValue(new PARI::CVariant(high));
    addControlLink(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, linkOn(pressure, false));
    return true;
}

// Links what the other steps left over as plain control inputs and publishes these through the
// notifier. It has to come after the specific link steps: run earlier, it would claim properties
// that belong among the state outputs.
bool AElement::linkRemainingProperties()
{
    PARI::CReadParamSet* fresh = mNotifier != nullptr ? &mNotifier->getNewControlInputs() : nullptr;
    // The processor hands its notifier down before it prepares a tree.
    if (fresh == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    if (mPropertySet != nullptr) {
        for (const auto& member : mPropertySet->getMembers()) {
            const PARI::PARAM_ID id = member.first;
            // A property linked by an earlier step keeps that link, with its observer or its place
            // among the state outputs.
            if (getControlLink(id) || getStateOutput(id))
                continue;
            const PARI::CParameterPtr parameter(member.second);
            addControlLink(id, linkOn(parameter, false));
            if (fresh != nullptr)
                fresh->addParameterRef(parameter);
        }
    }
    // Published once after the loop, so the notifier gets the new inputs together and not one by
    // one.
    if (fresh != nullptr)
        mNotifier->publishControlInputs(*fresh);
    return true;
}

bool AElement::linkSnapshotSegmentLength()
{
    linkControlInput(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH);
    return true;
}

// A speed limit may also come from a reference, unlike the properties that are linked from the
// element alone.
bool AElement::linkMaxSpeed()
{
    linkControlInput(PARI::SEW_MAX_SPEED, true);
    return true;
}

bool AElement::linkTemporaryReverseLock()
{
    linkStateOutput(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
    return true;
}

// Links the thread tension in one of three ways: no strategy, a strategy with a value, or a
// strategy without one.
bool AElement::linkThreadTension()
{
    const PARI::CParameterPtr strategy = getProperty(PARI::SEW_THREAD_TENSION_STRATEGY);
    if (!strategy) {
        const PARI::CParameterPtr tension = getPropertyOrReference(PARI::SEW_THREAD_TENSION);
        if (!tension)
            return true;
        addControlLink(PARI::SEW_THREAD_TENSION, linkOn(tension, false));
        linkStateOutput(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
        // An existing backup keeps its stored value. A new one starts with the tension's present
        // value, so a tension of 3 gives a backup of 3, and it becomes a property first because
        // linkControlInput looks there.
        if (!hasProperty(PARI::SEW_THREAD_TENSION_BACKUP)) {
            const PARI::CParameterPtr backup(new PARI::CParameter(PARI::SEW_THREAD_TENSION_BACKUP,
                numberFor(PARI::SEW_THREAD_TENSION_BACKUP, static_cast<float>(valueOf(tension)))));
            addPropertyParameter(backup.get());
            linkControlInput(PARI::SEW_THREAD_TENSION_BACKUP);
        }
        return true;
    }

    linkStateOutput(PARI::SEW_THREAD_TENSION_STRATEGY);
    if (strategy.hasValue()) {
        bool dependent = false;
        // Tension and backup are linked here only if the strategy is not 0 and the flag can be
        // read and is true. In the other cases this branch links neither.
        if (valueOf(strategy) != 0.0
            && PARI::getBoolParameterValue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_SL_SW_IS_ACTIV, dependent) && dependent) {
            const PARI::CParameterPtr tension = getProperty(PARI::SEW_THREAD_TENSION);
            if (tension) {
                // The default becomes 0, and the backup's value is then set as the user value.
                // With a backup of 3 the tension has default 0 and user value 3.
                tension->setDefaultValue(numberFor(PARI::SEW_THREAD_TENSION, 0.0F));
                addControlLink(PARI::SEW_THREAD_TENSION, linkOn(tension, false));
            }
            if (const PARI::CParameterPtr backup = getProperty(PARI::SEW_THREAD_TENSION_BACKUP)) {
                if (tension)
                    tension->setUserFloat(static_cast<float>(valueOf(backup)));
                addControlLink(PARI::SEW_THREAD_TENSION_BACKUP, linkOn(backup, false));
            }
        }
    } else {
        // Without a value for the strategy the tension is linked as it stands, with its layers
        // untouched.
        linkControlInput(PARI::SEW_THREAD_TENSION);
    }
    linkStateOutput(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
    return true;
}

bool AElement::linkUpperBalance()
{
    linkControlInput(PARI::SEW_BALANCE_UPPER_Y);
    return true;
}

// --- unlinking ---------------------------------------------------------------

namespace {

    // Calls drop for each id in the given order. The ids are not checked beforehand, so drop has
    // to cope with one that has no link.
    template <class Drop> void dropAll(Drop drop, std::initializer_list<PARI::PARAM_ID> ids)
    {
        for (PARI::PARAM_ID id : ids)
            drop(id);
    }

} // namespace

// Also takes away a default X balance. That one is not a property, so unlinkRemainingProperties
// would not come across it.
bool AElement::unlinkPatternBalance()
{
    dropAll([this](PARI::PARAM_ID id) { dropControlLink(id); }, { PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X });
    return true;
}

bool AElement::unlinkElongationAndDensity()
{
    dropControlLink(PARI::SEW_ELONGATION_FACTOR);
    dropStateOutput(PARI::SEW_ELONGATION_STYLE);
    dropControlLink(PARI::SEW_ELONGATION_SIZE_FACTOR);
    dropControlLink(PARI::SEW_STITCH_DENSITY);
    return true;
}

bool AElement::unlinkBreakAtEnd()
{
    dropControlLink(PARI::SEW_BREAK_AT_END);
    return true;
}

bool AElement::unlinkOverlockDifferentialFeed()
{
    dropControlLink(PARI::ZEL_OVERLOCK_DIFFERENTIAL_FEED);
    return true;
}

bool AElement::unlinkOverlockThreadTensions()
{
    dropAll([this](PARI::PARAM_ID id) { dropControlLink(id); },
        { PARI::SEW_OVERLOCK_THREAD_TENSION_PURPLE, PARI::SEW_OVERLOCK_THREAD_TENSION_YELLOW,
            PARI::SEW_OVERLOCK_THREAD_TENSION_GREEN, PARI::SEW_OVERLOCK_THREAD_TENSION_BLUE,
            PARI::SEW_OVERLOCK_THREAD_TENSION_RED });
    return true;
}

// Has to use the state output list, because linkPermanentReverseLock put the property there and
// not among the control inputs.
bool AElement::unlinkPermanentReverseLock()
{
    dropStateOutput(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
    return true;
}

// Removes the link only. The limits that linkPresserFootPressure wrote stay on the parameter until
// it is linked again.
bool AElement::unlinkPresserFootPressure()
{
    dropControlLink(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
    return true;
}

// Goes through the whole property set and drops the link of each member, whichever step made it,
// then withdraws the published inputs.
bool AElement::unlinkRemainingProperties()
{
    if (mPropertySet != nullptr) {
        for (const auto& member : mPropertySet->getMembers()) {
            if (getControlLink(member.first))
                dropControlLink(member.first);
            else
                dropStateOutput(member.first);
        }
    }
    // By now the links are gone already; without a notifier there is nothing to withdraw, and the
    // step still reports success.
    if (mNotifier == nullptr) {
        TCSI::assertFailed(kSource, __LINE__);
        return true;
    }
    PARI::CReadParamSet& fresh = mNotifier->getNewControlInputs();
    // Withdraw first, then empty. Both calls work on the notifier's own set, so clearing it
    // earlier would leave nothing to withdraw.
    mNotifier->withdrawControlInputs(fresh);
    fresh.removeAll();
    return true;
}

bool AElement::unlinkSnapshotSegmentLength()
{
    dropControlLink(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH);
    return true;
}

bool AElement::unlinkMaxSpeed()
{
    dropControlLink(PARI::SEW_MAX_SPEED);
    return true;
}

bool AElement::unlinkTemporaryReverseLock()
{
    dropStateOutput(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
    return true;
}

// Drops links only. A backup that linkThreadTension created remains a property, so the next
// linking finds it and does not make a new one.
bool AElement::unlinkThreadTension()
{
    dropControlLink(PARI::SEW_THREAD_TENSION);
    dropControlLink(PARI::SEW_THREAD_TENSION_BACKUP);
    dropStateOutput(PARI::SEW_THREAD_TENSION_STRATEGY);
    dropAll([this](PARI::PARAM_ID id) { dropControlLink(id); },
        { PARI::ZEL_OVERLOCK_TENSION_VIOLET, PARI::ZEL_OVERLOCK_TENSION_YELLOW, PARI::ZEL_OVERLOCK_TENSION_GREEN,
            PARI::ZEL_OVERLOCK_TENSION_BLUE, PARI::ZEL_OVERLOCK_TENSION_RED });
    return true;
}

bool AElement::unlinkUpperBalance()
{
    dropControlLink(PARI::SEW_BALANCE_UPPER_Y);
    return true;
}

bool AElement::linkSuppressTripleStitch()
{
    linkStateOutput(PARI::SEW_SUPPRESS_TRIPLE_STITCH);
    return true;
}

bool AElement::unlinkSuppressTripleStitch()
{
    dropStateOutput(PARI::SEW_SUPPRESS_TRIPLE_STITCH);
    return true;
}

} // namespace USP
