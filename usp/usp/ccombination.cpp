/*
 * Treats a row of patterns as one element: it checks them, merges their extents and speed limits,
 * and links its own properties so that others can control them or read its state. Preparation runs
 * in that order, checks and extents first, then the link steps; unpreparing walks through the
 * matching unlink steps. Links of its own take precedence over the maps the machine supplies.
 * After linking, a changed repeat count or horizontal mirror comes back through
 * onControlLinkChanged(), and a snapshot of the last repeat count lets the remainder follow such a
 * change.
 */
#include "usp/usp/ccombination.h"

#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/crepeatconditioncounteddescending.h"
#include "usp/usp/csegmentvalues.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/usp/usptexts.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace USP {

namespace {

    using segment::newParameter;
    using segment::valueOf;

    // Compared as a whole string, so the dots and double spaces have to match exactly.
    constexpr const char kDraftRelease[] = "DRAFT .......  NOT APPROVED";

    // The length-control properties of a pattern, in the order they are
    // looked at.
    constexpr PARI::PARAM_ID kLengthControls[] = { PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
        PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE };

    // Linking and unlinking both loop over this list, so an id added here is handled on both
    // sides.
    constexpr PARI::PARAM_ID kRecommendations[] = { PARI::ZEL_PRESSER_FOOT_RECOMMENDATION,
        PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, PARI::ZEL_PRESSER_FOOT_ACCESSORIES, PARI::ZEL_NEEDLE_RECOMMENDATION,
        PARI::ZEL_NEEDLE_ALTERNATIVES, PARI::ZEL_NEEDLE_ACCESSORIES, PARI::ZEL_STITCH_PLATE_RECOMMENDATION,
        PARI::ZEL_STITCH_PLATE_ALTERNATIVES, PARI::ZEL_STITCH_PLATE_ACCESSORIES };

    std::string nameOf(PARI::PARAM_ID id) { return PARI::getParameterName(id); }

    PARI::CParameterPtr make(
        PARI::PARAM_ID id, PARI::CVariant* value, PARI::CVariant* min = nullptr, PARI::CVariant* max = nullptr)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, value, min, max));
    }

    // A null value, or one that is neither numeric nor bool, counts as 0, so callers can pass a
    // limit or layer value without testing it.
    std::int32_t intOf(const PARI::CVariant* value)
    {
        return value != nullptr && (value->isNumeric() || value->isBool()) ? value->getInt() : 0;
    }

    void collectKeys(const AElement::TLinkMap& map, std::vector<PARI::PARAM_ID>& ids)
    {
        // The target list is reused from one map to the next; without clearing, ids of the
        // previous map would stay in it.
        ids.clear();
        for (const auto& entry : map)
            ids.push_back(entry.first);
    }

    RcOperandPtr findIn(const AElement::TLinkMap& map, PARI::PARAM_ID id)
    {
        const auto it = map.find(id);
        return it != map.end() ? it->second : RcOperandPtr();
    }

} // namespace

CCombination::CCombination(IElementFactory* factory)
    : AAdvancedElement(factory, 0.0F, 0.0F, "(combination)")
{
}

CCombination::~CCombination()
{
    // The links were given a plain pointer to this object as their observer, so it has to be
    // withdrawn while the object and its links still exist.
    forgetObservedLinks();
    mRepeatCountSnapshot.reset();
}

// --- the stored form and identity --------------------------------------------

const char* CCombination::getClassName() const { return "Combination"; }

void CCombination::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> title("Title", getTitleSlot());
    sink.addSimpleAttribute(title);
    SERI::CComplexAttribute property("Property", getPropertySetSlot(), getElementFactory());
    sink.addComplexAttribute(property);
}

std::uint16_t CCombination::getObjectId() const { return mObjectId; }

std::int32_t CCombination::getVersion() const { return mVersion; }

void CCombination::setObjectId(std::uint16_t id) { mObjectId = id; }

// A stored file's version belongs to the packer, not to the combination.
void CCombination::setVersion(std::int32_t) {}

std::int32_t CCombination::getType() const { return 1; }

// Copies the id, the properties, the title and a deep copy of each pattern. Links, the machine's
// maps and the repeat snapshot are not taken over, so the copy has to be prepared by itself. The
// answer is null when there is no factory or it creates nothing.
RcElementPtr CCombination::makeDeepCopy() const
{
    IElementFactory* factory = getElementFactory();
    CCombination* copy = factory != nullptr ? factory->createCombination() : nullptr;
    if (copy == nullptr)
        return {};
    // Takes hold of the new object before anything else is done with it; this reference is also
    // the one returned.
    RcElementPtr held(copy);
    copy->setObjectId(mObjectId);
    if (const PARI::CRwParamSet* properties = getPropertySet(); properties != nullptr && properties->getSize() > 0)
        copy->copyPropertySet(*properties);
    std::string title;
    getTitle(title);
    copy->setTitle(title);
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (const RcElementPtr pattern = getChildByNumber(i)) {
            const RcElementPtr twin = pattern->makeDeepCopy();
            // A pattern that cannot be copied is left out, so the copy may have fewer patterns
            // than the original.
            if (twin)
                copy->addChild(twin.get());
        }
    }
    return held;
}

// --- the machine's links -------------------------------------------------------

RcOperandPtr CCombination::getControlLink(PARI::PARAM_ID id) const
{
    // The combination's own link wins; the machine's map is asked only when there is none. The
    // call names the base class because an unqualified one would come straight back to this
    // method.
    RcOperandPtr link = AElement::getControlLink(id);
    return link ? link : findIn(mControlLinkMap, id);
}

RcOperandPtr CCombination::getStateOutput(PARI::PARAM_ID id) const
{
    RcOperandPtr link = AElement::getStateOutput(id);
    return link ? link : findIn(mStateOutputMap, id);
}

void CCombination::getControlLinkIds(PARI::CParamIdKeySet& ids) const
{
    // Adds only the ids of the machine's map, not those of links made during preparation, and
    // keeps what the set already holds.
    for (PARI::PARAM_ID id : mControlLinkIds)
        ids.insert(id);
}

void CCombination::getStateOutputIds(PARI::CParamIdKeySet& ids) const
{
    for (PARI::PARAM_ID id : mStateOutputIds)
        ids.insert(id);
}

void CCombination::setControlLinkMap(const AElement::TLinkMap& links)
{
    // The map and its id list belong together: getControlLinkIds() reads the list alone and would
    // answer old ids if only the map were replaced.
    mControlLinkMap = links;
    collectKeys(mControlLinkMap, mControlLinkIds);
}

void CCombination::setStateOutputMap(const AElement::TLinkMap& links)
{
    mStateOutputMap = links;
    collectKeys(mStateOutputMap, mStateOutputIds);
}

// --- queries ---------------------------------------------------------------------

bool CCombination::isMirroredVertically(bool) const
{
    const PARI::CParameterPtr mirror = getProperty(PARI::SEW_COMBINATION_MIRROR_VERTICAL);
    // A mirror property that is missing or has no value counts as not mirrored.
    return mirror.hasValue() && valueOf(mirror) != 0.0;
}

bool CCombination::hasSidewayMotion() const
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const RcElementPtr pattern = getChildByNumber(i);
        if (pattern && pattern->hasSidewayMotion())
            return true;
    }
    return false;
}

bool CCombination::refreshUserSettingsFlag()
{
    const PARI::CParameterPtr flag = getStateOutputParameter(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
    // Without a linked flag the answer is false, even if the combination does have user settings.
    if (!flag)
        return false;
    const bool settings = hasUserSettings();
    flag->setTempBool(settings);
    return settings;
}

bool CCombination::publishStateOutputs()
{
    // Here the flag is written as its default value, whereas refreshUserSettingsFlag() writes a
    // temporary one. A missing flag is not a failure.
    if (const PARI::CParameterPtr flag = getStateOutputParameter(PARI::SEW_PATTERN_HAS_USER_SETTINGS))
        flag->setDefaultValue(new PARI::CVariant(hasUserSettings()));
    return true;
}

void CCombination::publishRemainder()
{
    IParameterNotifier* notifier = getParameterNotifier();
    // Notifies only when the remainder output can be found, be it the combination's own or one
    // from the machine's map.
    if (getStateOutput(PARI::SEW_COMBINATION_REPEAT_REMAINDER) && notifier != nullptr)
        notifier->notifyStateOutputValue(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
}

// --- changes -----------------------------------------------------------------------

void CCombination::mirrorHorizontally()
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (const RcElementPtr pattern = getChildByNumber(i))
            pattern->mirrorHorizontally();
    }
    // Turning each pattern round is not enough, as the combination's own sideways offset has to
    // change sides too: 2.5 becomes -2.5, set as a temporary value.
    const PARI::CParameterPtr offset = getProperty(PARI::SEW_COMBINATION_OFFSET_X);
    if (offset.hasValue())
        offset->setTempFloat(static_cast<float>(-valueOf(offset)));
}

void CCombination::reverseDirection(float nextX, float nextFFX, float nextY, bool finalise, bool reversed)
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (const RcElementPtr pattern = getChildByNumber(i))
            pattern->reverseDirection(nextX, nextFFX, nextY, finalise, reversed);
    }
}

void CCombination::commitTemporaryValues(bool toDefault)
{
    // These three are removed before the base class commits, so they are no longer among the
    // properties when temporary values become defaults.
    if (toDefault) {
        for (PARI::PARAM_ID id :
            { PARI::SEW_COMBINATION_NUMBER, PARI::SEW_SAP_COMBINATION_ID, PARI::SEW_DESIGN_AUTHOR })
            removePropertyParameter(id);
    }
    AElement::commitTemporaryValues(toDefault);
}

void CCombination::onControlLinkChanged(PARI::PARAM_ID id)
{
    // The ids handled here are the same two that forgetObservedLinks() detaches from. A further
    // observed link needs an entry in both places.
    if (id == PARI::SEW_COMBINATION_REPEAT_COUNT)
        onRepeatCountChanged();
    else if (id == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL)
        mirrorHorizontally();
}

// Carries the remainder over to a new repeat count. carriedRemainder() gets the new count, the one
// remembered from the last change and the current remainder: going from 4 to 6 repeats, it is
// called with n = 6 and o = 4. Nothing happens unless both the remainder and the count are linked.
void CCombination::onRepeatCountChanged()
{
    const PARI::CParameterPtr remainder = getStateOutputParameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    const PARI::CParameterPtr count = getControlLinkParameter(PARI::SEW_COMBINATION_REPEAT_COUNT);
    if (!remainder || !count)
        return;
    const double n = valueOf(count);
    // Without a snapshot the old count is taken to equal the new one, so the call sees no change.
    const double o = mRepeatCountSnapshot ? valueOf(mRepeatCountSnapshot) : n;
    const double left = carriedRemainder(n, o, valueOf(remainder));
    // The new value is put on a clone and handed to the notifier, which is asked to set it; the
    // linked parameter is not written directly here.
    const PARI::CParameterPtr clone(remainder->clone());
    // The cast cuts off a fraction, so 2.9 would become 2.
    clone->setTempInt(static_cast<std::int32_t>(left));
    if (IParameterNotifier* notifier = getParameterNotifier()) {
        notifier->setStateOutputValue(clone.get(), true, true, -1, -1, -1);
        notifier->notifyStateOutputValue(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    }
    // Taken last, since the old count was needed above, and as a clone because the live parameter
    // will change with the next edit.
    mRepeatCountSnapshot = PARI::CParameterPtr(count->clone());
}

// --- checks and geometry ------------------------------------------------------------

void CCombination::checkLengthControl(std::string& report)
{
    IErrorManager* errors = getErrorManager();
    // Counts patterns, not properties: one with two length controls still adds 1.
    std::int32_t counted = 0;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const RcElementPtr pattern = getChildByNumber(i);
        if (pattern && std::any_of(std::begin(kLengthControls), std::end(kLengthControls), [&](PARI::PARAM_ID id) {
                return pattern->hasProperty(id);
            }))
            ++counted;
    }
    if (counted == 0) {
        // Each finding is put in front of the report, so a later warning also carries the earlier
        // texts and the element information at the end.
        report = "\r\nThis property needs one of them: " + nameOf(PARI::SEW_LMS_IS_ACTIVE) + " or "
            + nameOf(PARI::SEW_STITCH_COUNTER_IS_ACTIVE) + " or " + nameOf(PARI::SEW_MM_COUNTER_IS_ACTIVE) + " etc.\r\n"
            + report;
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningCollaborationProperty, PARI::SEW_LENGTH_CONTROL_MODE, report.c_str());
    }
    // When each pattern brings a length control, the combination has to name a mode as its
    // default, so a mode of 0 earns a warning.
    if (counted == getChildCount() && valueOf(getProperty(PARI::SEW_LENGTH_CONTROL_MODE)) == 0.0) {
        report = "\r\nThis property value is set to OFF. This Value must have a valid length control mode.\r\n"
                 "Reason: one mode must be set as default as long as we have no pattern without any length "
                 "control mode in this combination.\r\n"
            + report;
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningPropertyValue, PARI::SEW_LENGTH_CONTROL_MODE, report.c_str());
    }
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const RcElementPtr pattern = getChildByNumber(i);
        if (!pattern)
            continue;
        // Remembers the first length control found; -1 means none yet. With LMS and the stitch
        // counter both present, LMS becomes the first and the stitch counter is reported as its
        // rival.
        PARI::PARAM_ID first = -1;
        for (PARI::PARAM_ID id : kLengthControls) {
            if (!pattern->hasProperty(id))
                continue;
            if (first == -1) {
                first = id;
                continue;
            }
            // Millimetre counting and manual sewing share a tapered pattern.
            if (first == PARI::SEW_MM_COUNTER_IS_ACTIVE && id == PARI::SEW_MANUAL_IS_ACTIVE
                && pattern->hasProperty(PARI::SEW_TAPERING_IS_ACTIVE))
                continue;
            std::string title;
            pattern->getTitle(title);
            report = "\r\nIn pattern <" + title + "> property <" + nameOf(id) + "> rivals property <" + nameOf(first)
                + "> one of them must win!!!\r\n" + report;
            if (errors != nullptr)
                errors->doWarning(USPI::eWarningPropertyRivals, id, report.c_str());
            // One rivalry per pattern is reported, even if a third length control is present.
            break;
        }
    }
}

// Collects the findings without stopping at the first, so one run reports as many problems as it
// can. Warnings about length control leave the result alone; a forbidden mode or a combination
// without patterns makes it false.
bool CCombination::checkValues()
{
    bool result = AElement::checkValues();
    std::string report;
    // The element information becomes the tail of the messages built below.
    getElementInfo(report);
    if (hasProperty(PARI::SEW_LENGTH_CONTROL_MODE))
        checkLengthControl(report);
    IErrorManager* errors = getErrorManager();
    const bool combinationMode = isCombinationMode();
    if (combinationMode) {
        // In combination mode neither the length control property nor an active length control is
        // allowed. The second is looked at only if the property is absent, so at most one of these
        // two errors appears.
        if (hasProperty(PARI::SEW_LENGTH_CONTROL_MODE)) {
            if (errors != nullptr)
                errors->doError(USPI::eErrorSewingModeInconsistent, "ButtonholeMode in CombinationMode");
            result = false;
        } else if (isLengthMeasurementActive() || isManualLengthControl() || isStitchCounterActive()) {
            const std::string text = "ButtonholeMode in CombinationMode" + report;
            if (errors != nullptr)
                errors->doError(USPI::eErrorSewingModeInconsistent, text.c_str());
            result = false;
        }
    }
    if (getChildCount() == 0) {
        // An empty combination fails in both cases, but in combination mode it does so without an
        // error message.
        if (!combinationMode && errors != nullptr)
            errors->doError(USPI::eErrorCombinationPatternCount, report.c_str());
        result = false;
    }
    return result;
}

bool CCombination::checkProcessed()
{
    if (isPrepared())
        return true;
    std::string info;
    getElementInfo(info);
    const std::string text = " ElementName = Combination,  " + info;
    if (IErrorManager* errors = getErrorManager())
        errors->doError(USPI::eErrorElementNotProcessed, text.c_str());
    return false;
}

// Starts from cleared figures and merges those of each pattern in order. The result is false as
// soon as a child is missing, is not an AAdvancedElement or fails itself; the figures gathered up
// to then remain set.
bool CCombination::computeExtents(double& startX)
{
    for (EExtentFigure figure : { eExtentLargestXStep, eExtentLargestFFXSpan, eExtentLargestYStep, eExtentMinX,
             eExtentMaxX, eExtentMinFFX, eExtentMaxFFX, eExtentMinY, eExtentMaxY })
        setExtentFigure(figure, 0.0F);
    setHasSkippedAction(false);
    // Starts at the largest integer so that each real limit is lower. With an own maximum of 800
    // and patterns of 1000 and 600, the result is 600.
    setMaxSpeed(INT32_MAX);
    const PARI::CParameterPtr speed = getProperty(PARI::SEW_MAX_SPEED);
    if (speed.hasValue())
        setMaxSpeed(static_cast<std::int32_t>(valueOf(speed)));
    bool skipped = false;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const RcElementPtr child = getChildByNumber(i);
        auto* pattern = dynamic_cast<AAdvancedElement*>(child.get());
        // The same startX variable is passed to one pattern after the other, so the children have
        // to be visited in their order.
        if (pattern == nullptr || !pattern->computeExtents(startX))
            return false;
        setMaxSpeed(std::min(getMaxSpeed(), pattern->getMaxSpeed()));
        // These four figures are plain maxima that grow from the zero set above; a pattern can
        // raise them but not lower them.
        if (pattern->getExtentFigure1() > getExtentFigure1())
            setExtentFigure1(pattern->getExtentFigure1());
        if (pattern->getExtentFigure4() > getExtentFigure4())
            setExtentFigure4(pattern->getExtentFigure4());
        if (pattern->getExtentFigure8() > getExtentFigure8())
            setExtentFigure8(pattern->getExtentFigure8());
        if (pattern->getExtentFigure7() > getExtentFigure7())
            setExtentFigure7(pattern->getExtentFigure7());
        const EExtentFigure maxima[] = { eExtentMaxX, eExtentMaxFFX, eExtentMaxY };
        const EExtentFigure minima[] = { eExtentMinX, eExtentMinFFX, eExtentMinY };
        // The position in this array is the figure's number, so the enumerators in maxima and
        // minima can be used directly as indexes, here and in own.
        const float values[kExtentFigureCount] = { pattern->getExtentFigure0(), pattern->getExtentFigure1(),
            pattern->getExtentFigure2(), pattern->getExtentFigure3(), pattern->getExtentFigure4(),
            pattern->getExtentFigure5(), pattern->getExtentFigure6(), pattern->getExtentFigure7(),
            pattern->getExtentFigure8(), pattern->getExtentFigure9() };
        const float own[kExtentFigureCount]
            = { getExtentFigure0(), getExtentFigure1(), getExtentFigure2(), getExtentFigure3(), getExtentFigure4(),
                  getExtentFigure5(), getExtentFigure6(), getExtentFigure7(), getExtentFigure8(), getExtentFigure9() };
        for (std::int32_t k = 0; k < 3; ++k) {
            // The first pattern sets the limits unconditionally. With smallest X positions of 3
            // and 5 the result is 3; comparing with the cleared 0 instead would leave 0, a place
            // no pattern reaches.
            if (i == 0 || values[maxima[k]] > own[maxima[k]])
                setExtentFigure(maxima[k], values[maxima[k]]);
            if (i == 0 || values[minima[k]] < own[minima[k]])
                setExtentFigure(minima[k], values[minima[k]]);
        }
        // The combination starts where its first pattern starts.
        if (i == 0)
            setStartPoint(pattern->getStartPoint());
        skipped = skipped || pattern->hasSkippedAction();
    }
    setHasSkippedAction(skipped);
    return true;
}

bool CCombination::resetCounters(std::int32_t) { return true; }

// --- preparation ---------------------------------------------------------------------

bool CCombination::doPrepare()
{
    double startX = 0.0;
    // Both run before the first link is made, so a combination with bad values or extents fails
    // without having published anything.
    if (!checkValues() || !computeExtents(startX))
        return false;
    if (!linkReleaseInfo() || !linkSelectedPatternIndex() || !linkBaseline())
        return false;
    if (!linkElongationAndDensity())
        return false;
    if (!linkTransformParameters() || !linkRecommendations() || !linkLengthControlMode() || !linkRepeat())
        return false;
    if (!linkBreakAtEnd() || !linkMaxSpeed() || !linkPatternBalance() || !linkThreadTension()
        || !linkPresserFootPressure() || !linkRemainingProperties())
        return false;
    // Comes after the last link step, when the links made above are in place.
    registerParameterKeys();
    return true;
}

bool CCombination::doUnprepare()
{
    // Nothing of an unprepared combination is linked: the release before its
    // first preparation must not withdraw what other elements published.
    if (!isPrepared())
        return true;
    bool result = true;
    for (bool (CCombination::*step)() :
        { &CCombination::unlinkUserSettingsFlag, &CCombination::unlinkSelection, &CCombination::unlinkBaseline })
        result = (this->*step)() && result;
    result = unlinkElongationAndDensity() && result;
    for (bool (CCombination::*step)() :
        { &CCombination::unlinkTransformParameters, &CCombination::unlinkRecommendations,
            &CCombination::unlinkLengthControlMode, &CCombination::unlinkRepeat })
        result = (this->*step)() && result;
    result = unlinkBreakAtEnd() && result;
    result = unlinkMaxSpeed() && result;
    result = unlinkPatternBalance() && result;
    result = unlinkThreadTension() && result;
    result = unlinkPresserFootPressure() && result;
    result = unlinkRemainingProperties() && result;
    result = clearKeyLists() && result;
    return result;
}

// --- links ------------------------------------------------------------------------------

void CCombination::controlLinkOf(PARI::PARAM_ID id, const PARI::CParameterPtr& parameter, bool observe)
{
    // A null parameter makes no link, so callers can pass on an optional property untested.
    if (parameter)
        addControlLink(id, linkOn(parameter, observe));
}

void CCombination::stateOutputOf(PARI::PARAM_ID id, const PARI::CParameterPtr& parameter)
{
    if (parameter)
        addStateOutput(id, linkOn(parameter, false));
}

// Asks the base class for the links, which finds the combination's own and leaves the machine's
// map out. It also keeps the call from being dispatched virtually, as it is made from the
// destructor too.
void CCombination::forgetObservedLinks()
{
    for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL }) {
        if (const RcOperandPtr link = AElement::getControlLink(id))
            link->removeControlLinkObserver(this);
    }
}

bool CCombination::linkThreadTension()
{
    linkControlInput(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET);
    return true;
}

bool CCombination::linkSelectedPatternIndex()
{
    linkControlInput(PARI::SEW_SELECTED_PATTERN_INDEX);
    return true;
}

bool CCombination::linkBaseline()
{
    // Starts at 0, so the baseline is never negative. Descenders of 1.5 and 2.25 give 2.25; an
    // empty combination gives 0.
    double descender = 0.0;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (const RcElementPtr pattern = getChildByNumber(i))
            descender = std::max(descender, pattern->getDescender());
    }
    const PARI::CParameterPtr baseline = make(PARI::SEW_BASELINE_POSITION,
        new PARI::CVariant(static_cast<float>(descender)), new PARI::CVariant(0.0F), new PARI::CVariant(10000.0F));
    // An output that already exists keeps its link object and only gets the new parameter.
    if (const RcOperandPtr output = findStateOutput(PARI::SEW_BASELINE_POSITION))
        output->setParameter(baseline);
    else
        stateOutputOf(PARI::SEW_BASELINE_POSITION, baseline);
    return true;
}

bool CCombination::linkTransformParameters()
{
    for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_SCALE_X, PARI::SEW_COMBINATION_SCALE_Y }) {
        PARI::CParameterPtr scale = getProperty(id);
        // Without a property the scale becomes 1.0, so the link exists and leaves the size as it
        // is; its range is 0 to 1.
        if (!scale)
            scale = make(id, new PARI::CVariant(1.0F), new PARI::CVariant(0.0F), new PARI::CVariant(1.0F));
        controlLinkOf(id, scale);
    }
    // A change of this link leads to mirrorHorizontally(), and forgetObservedLinks() has to be
    // called before it is dropped.
    linkControlInput(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false, true);
    for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_MIRROR_VERTICAL, PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET,
             PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_COMBINATION_DISTORTION_X,
             PARI::SEW_COMBINATION_DISTORTION_Y })
        linkControlInput(id);
    for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_OVERALL_WIDTH, PARI::SEW_COMBINATION_OVERALL_LENGTH }) {
        PARI::CParameterPtr size = getProperty(id);
        // The overall sizes are linked even when the combination has no such property, then with
        // the value 0 and no limits.
        if (!size)
            size = make(id, new PARI::CVariant(0.0F));
        controlLinkOf(id, size);
    }
    // Unlike the sizes, this one is linked only if the property exists. If it has no value, a
    // warning is given and a new parameter with value 0 and range 0 to 1 takes its place.
    if (PARI::CParameterPtr sibling = getProperty(PARI::SEW_PATTERN_SIBLING_INDEX)) {
        if (!sibling.hasValue()) {
            std::string info;
            getElementInfo(info);
            const std::string text = info + "\r\n --> Parameter has no default value!!! Value = 0 will be set.\r\n";
            if (IErrorManager* errors = getErrorManager())
                errors->doWarning(USPI::eWarningPropertyInconsistent, PARI::SEW_PATTERN_SIBLING_INDEX, text.c_str());
            sibling = make(
                PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(1));
        }
        controlLinkOf(PARI::SEW_PATTERN_SIBLING_INDEX, sibling);
    }
    return true;
}

bool CCombination::linkReleaseInfo()
{
    PARI::CParameterPtr release = getProperty(PARI::SEW_COMBINATION_RELEASE_INFO);
    if (release) {
        const PARI::CVariant* value = release.hasValue() ? release->getValue(PARI::LAYER_TEMP, true) : nullptr;
        // The draft text only causes a warning; the release info is published with it all the
        // same.
        if (value != nullptr && value->isString() && value->getString() == kDraftRelease) {
            std::string title;
            getTitle(title);
            const std::string text = "\r\nIn pattern <" + title + "> Release info text found:\r\n.\r\n <<<  "
                + kDraftRelease + "  >>>\r\n.\r\n--> Please inform \"Brannoch\" staff\r\n";
            if (IErrorManager* errors = getErrorManager())
                errors->doWarning(USPI::eWarningInvalidData, PARI::SEW_COMBINATION_RELEASE_INFO, text.c_str());
        }
    } else {
        release = make(PARI::SEW_COMBINATION_RELEASE_INFO, new PARI::CVariant(kCombinationReleaseInfoDefault));
    }
    stateOutputOf(PARI::SEW_COMBINATION_RELEASE_INFO, release);
    PARI::CParameterPtr settings = getProperty(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
    // Begins as false when there is no property; publishStateOutputs() and
    // refreshUserSettingsFlag() later write the real state into this output.
    if (!settings)
        settings = make(PARI::SEW_PATTERN_HAS_USER_SETTINGS, new PARI::CVariant(false));
    stateOutputOf(PARI::SEW_PATTERN_HAS_USER_SETTINGS, settings);
    return true;
}

bool CCombination::linkRecommendations()
{
    for (PARI::PARAM_ID id : kRecommendations)
        linkStateOutput(id);
    return true;
}

bool CCombination::linkLengthControlMode()
{
    linkControlInput(PARI::SEW_LENGTH_CONTROL_MODE);
    return true;
}

bool CCombination::linkRepeat()
{
    const PARI::CParameterPtr count = getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT);
    // Count and remainder are linked only when the count has a value and a maximum, because the
    // maximum also becomes the upper limit of the remainder.
    if (count.hasValue() && count->getMaxValue() != nullptr && !count->getMaxValue()->isEmpty()) {
        const std::int32_t maximum = intOf(count->getMaxValue());
        const std::int32_t current = intOf(count->getValue(PARI::LAYER_TEMP, true));
        const std::int32_t initial = intOf(count->getValue(PARI::LAYER_DEFAULT, true));
        // Observed, so that a new count reaches onRepeatCountChanged().
        controlLinkOf(PARI::SEW_COMBINATION_REPEAT_COUNT, count, true);
        PARI::CParameterPtr remainder = getProperty(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
        if (!remainder) {
            // The remainder starts as a picture of the count. With a default of 3, a current value
            // of 5 and a maximum of 9 it gets the default 3, the range 0 to 9 and the temporary
            // value 5.
            remainder = make(PARI::SEW_COMBINATION_REPEAT_REMAINDER, new PARI::CVariant(initial), new PARI::CVariant(0),
                new PARI::CVariant(maximum));
            remainder->setTempInt(current);
        }
        stateOutputOf(PARI::SEW_COMBINATION_REPEAT_REMAINDER, remainder);
        // The first change of the count is measured against this copy.
        mRepeatCountSnapshot = PARI::CParameterPtr(count->clone());
    }
    // Has to follow the linking above, since the condition looks up the remainder and the count
    // through their links.
    createRemainderCondition();
    // Held in a local variable so that the same condition can be set as pending again after it has
    // been installed.
    const RcRepeatConditionPtr pending = getPendingRepeatCondition();
    installPendingRepeatCondition();
    setPendingRepeatCondition(pending);
    return true;
}

void CCombination::createRemainderCondition()
{
    if (!hasProperty(PARI::SEW_COMBINATION_REPEAT_COUNT))
        return;
    // Both lookups fall back to the machine's maps, so the condition can also count on links the
    // combination did not make itself.
    setPendingRepeatCondition(RcRepeatConditionPtr(
        new CRepeatConditionCountedDescending(getStateOutput(PARI::SEW_COMBINATION_REPEAT_REMAINDER),
            getControlLink(PARI::SEW_COMBINATION_REPEAT_COUNT), "PARI::SEW_COMBINATION_REPEAT_REMAINDER")));
}

bool CCombination::unlinkSelection()
{
    dropControlLink(PARI::SEW_SELECTED_PATTERN_INDEX);
    // This link is made in linkTransformParameters() but dropped here, together with the selected
    // pattern.
    dropControlLink(PARI::SEW_PATTERN_SIBLING_INDEX);
    return true;
}

bool CCombination::unlinkBaseline()
{
    dropControlLink(PARI::SEW_BASELINE_POSITION);
    return true;
}

bool CCombination::unlinkTransformParameters()
{
    // Must come first: once a link is dropped it can no longer be found to remove the observer.
    // This detaches the repeat count's link as well, although that link is dropped only in
    // unlinkRepeat().
    forgetObservedLinks();
    for (PARI::PARAM_ID id : { PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
             PARI::SEW_COMBINATION_MIRROR_VERTICAL, PARI::SEW_COMBINATION_ORIENTATION_ANGLE,
             PARI::SEW_COMBINATION_DISTORTION_X, PARI::SEW_COMBINATION_DISTORTION_Y })
        dropControlLink(id);
    return true;
}

bool CCombination::unlinkUserSettingsFlag()
{
    dropStateOutput(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
    return true;
}

bool CCombination::unlinkRecommendations()
{
    // Every recommendation was made a state output, the presser foot's too.
    for (PARI::PARAM_ID id : kRecommendations)
        dropStateOutput(id);
    return true;
}

bool CCombination::unlinkLengthControlMode()
{
    dropControlLink(PARI::SEW_LENGTH_CONTROL_MODE);
    return true;
}

bool CCombination::unlinkRepeat()
{
    // The observer goes before the link for the same reason as in unlinkTransformParameters().
    if (const RcOperandPtr link = AElement::getControlLink(PARI::SEW_COMBINATION_REPEAT_COUNT))
        link->removeControlLinkObserver(this);
    dropControlLink(PARI::SEW_COMBINATION_REPEAT_COUNT);
    dropStateOutput(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    // An empty condition is set and installed, the counterpart of the installation in
    // linkRepeat().
    setPendingRepeatCondition({});
    installPendingRepeatCondition();
    return true;
}

// --- what the compiler asks of the level -------------------------------------------

bool CCombination::anyPatternHas(PARI::PARAM_ID id) const
{
    // Stops at the first pattern that has the property. Missing patterns are passed over, and an
    // empty combination answers false.
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const RcElementPtr pattern = getChildByNumber(i);
        if (pattern && pattern->hasProperty(id))
            return true;
    }
    return false;
}

bool CCombination::hasLmsMode() { return anyPatternHas(PARI::SEW_LMS_IS_ACTIVE); }

bool CCombination::hasManualMode() { return anyPatternHas(PARI::SEW_MANUAL_IS_ACTIVE); }

bool CCombination::hasStitchCounterMode() { return anyPatternHas(PARI::SEW_STITCH_COUNTER_IS_ACTIVE); }

bool CCombination::hasOrientationOrDistortionY() const
{
    // Tells a value that is there from one that is not: a missing parameter, a null value or one
    // of type 0 gives false and leaves the caller's variable unchanged.
    auto own = [this](PARI::PARAM_ID id, double& value) {
        const PARI::CParameterPtr parameter = getProperty(id);
        const PARI::CVariant* held = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        if (held == nullptr || held->getType() == 0)
            return false;
        value = held->getDouble();
        return true;
    };
    double value = 0.0;
    // An angle counts only above 0, so 15 answers true at once, while 0 or less leaves the
    // decision to the distortion.
    if (own(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value) && value > 0.0)
        return true;
    // The distortion counts in both directions but needs more than 0.0001: -0.5 answers true,
    // 0.00005 does not.
    return own(PARI::SEW_COMBINATION_DISTORTION_Y, value) && std::fabs(value) > 0.0001;
}

} // namespace USP
