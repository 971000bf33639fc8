// The pattern's preparation: the checks, the geometry, the missing
// defaults and the links that bind its properties to the machine's
// parameters, their release, and the reactions to the links it observes.

#include "usp/usp/cpattern.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/clinkingoperation.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/usp/patternvalues.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace USP {

using namespace patternvalues;

namespace {

    using TStep = bool (CPattern::*)();

} // namespace

// An empty pointer is skipped, so callers may pass an optional property straight in. A parameter
// that exists but has no value still gets its link, filed under its own id.
void CPattern::controlLinkOf(const PARI::CParameterPtr& parameter, bool observe)
{
    if (parameter)
        addControlLink(parameter->getId(), linkOn(parameter, observe));
}

// Like controlLinkOf, but for the outputs, whose links are made without observing them.
void CPattern::stateOutputOf(const PARI::CParameterPtr& parameter)
{
    if (parameter)
        addStateOutput(parameter->getId(), linkOn(parameter, false));
}

// For links that are looked up rather than created by the pattern. Each is kept in mObservedAbove,
// because forgetOwnLinks could not find it through the pattern's own id lists.
void CPattern::observeAbove(const RcOperandPtr& link)
{
    if (!link)
        return;
    link->addControlLinkObserver(this);
    // Compared by identity, so a link asked for during preparation and again in
    // publishStateOutputs is kept once.
    const auto same = [&link](const RcOperandPtr& kept) { return kept.get() == link.get(); };
    if (std::none_of(mObservedAbove.begin(), mObservedAbove.end(), same))
        mObservedAbove.push_back(link);
}

void CPattern::forgetOwnLinks()
{
    // Links held elsewhere (the processor, the operands) must not call a
    // pattern that is released or gone.
    PARI::CParamIdKeySet ids;
    // Both lists are collected into one set, and each id is then looked up in both, since the set
    // no longer tells which list it came from.
    collectControlLinkIds(ids, false);
    collectStateOutputIds(ids, false);
    std::vector<PARI::PARAM_ID> own;
    ids.toVector(own);
    for (PARI::PARAM_ID id : own) {
        if (const RcOperandPtr link = getControlLink(id))
            link->removeControlLinkObserver(this);
        if (const RcOperandPtr link = getStateOutput(id))
            link->removeControlLinkObserver(this);
    }
    for (const RcOperandPtr& link : mObservedAbove)
        link->removeControlLinkObserver(this);
    // Emptied so that a later release does not go back to links of an earlier preparation.
    mObservedAbove.clear();
}

// The order matters: values are checked before they are measured, the extents must stand before
// linkTransformParameters derives the overall sizes from them, and the defaults must exist before
// the steps link them. The first failure ends the preparation, and links made up to then stay
// until doUnprepare drops them.
bool CPattern::doPrepare()
{
    if (!checkValues())
        return false;
    double runningX = 0.0;
    if (!computeExtents(runningX))
        return false;
    addPatternDefaults();
    static constexpr TStep kSteps[] = {
        &CPattern::linkPatternInfo,
        &CPattern::linkSecuringStitches,
        &CPattern::linkElongationAndDensity,
        &CPattern::linkLengthMeasurement,
        &CPattern::linkCounterProgramming,
        &CPattern::linkManualMode,
        &CPattern::linkTransformParameters,
        &CPattern::linkRepeat,
        &CPattern::linkSkipStitches,
        &CPattern::linkBreakAtEnd,
        &CPattern::linkMaxSpeed,
        &CPattern::linkPatternBalance,
        &CPattern::linkThreadTension,
        &CPattern::linkRecommendations,
        &CPattern::linkTemporaryReverseLock,
        &CPattern::linkPermanentReverseLock,
        &CPattern::linkSnapshotSegmentLength,
        &CPattern::linkTapering,
        &CPattern::linkPresserFootPressure,
        &CPattern::linkUpperBalance,
        &CPattern::linkTripleStitch,
        &CPattern::linkRemainingProperties,
    };
    for (TStep step : kSteps) {
        if (!(this->*step)())
            return false;
    }
    // Comes after the steps, when the links they create are in place.
    return registerParameterKeys();
}

// Unlike doPrepare, this goes through all its steps even if one fails, and reports the failure at
// the end.
bool CPattern::doUnprepare()
{
    // Must run before the steps below, which drop links from the very lists that forgetOwnLinks
    // reads to find them.
    forgetOwnLinks();

    // The manual-mode link stays until the next preparation replaces it.
    static constexpr TStep kSteps[] = {
        &CPattern::unlinkPatternInfo,
        &CPattern::unlinkSecuringStitches,
        &CPattern::unlinkElongationAndDensity,
        &CPattern::unlinkTransformParameters,
        &CPattern::unlinkCounterProgramming,
        &CPattern::unlinkLengthMeasurement,
        &CPattern::unlinkRepeat,
        &CPattern::unlinkBreakAtEnd,
        &CPattern::unlinkMaxSpeed,
        &CPattern::unlinkPatternBalance,
        &CPattern::unlinkThreadTension,
        &CPattern::unlinkRecommendations,
        &CPattern::unlinkTemporaryReverseLock,
        &CPattern::unlinkPermanentReverseLock,
        &CPattern::unlinkSnapshotSegmentLength,
        &CPattern::unlinkTapering,
        &CPattern::unlinkOverlockThreadTensions,
        &CPattern::unlinkOverlockDifferentialFeed,
        &CPattern::unlinkUpperBalance,
        &CPattern::unlinkTripleStitch,
    };
    bool ok = true;
    for (TStep step : kSteps)
        ok = (this->*step)() && ok;
    return clearKeyLists() && ok;
}

// Adds the properties that the later steps and the saved settings rely on. The resize factors are
// added silently, the others with a warning that names the element. Existing properties are left
// as they are.
void CPattern::addPatternDefaults()
{
    for (PARI::PARAM_ID id : { PARI::SEW_DISTORTION_X, PARI::SEW_DISTORTION_Y })
        linkControlInput(id);
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_RESIZE_X, PARI::SEW_PATTERN_RESIZE_Y }) {
        if (!hasProperty(id))
            addPropertyParameter(makeFloat(id, 1.0F, 0.0F, 100.0F).get());
        linkControlInput(id);
    }
    const bool combination = isCombinationMode();
    // Marks the pattern whose scale and offset links linkTransformParameters then fills with zero
    // parameters and leaves out of the copying to the machine.
    double type = 0.0;
    if (combination && valueOf(getProperty(PARI::SEW_PATTERN_TYPE), type) && (type == 31.0 || type == 37.0))
        mTransformExempt = true;
    std::string info;
    getElementInfo(info);
    IErrorManager* errors = getErrorManager();
    // The property is added even without an error manager; only the warning depends on one.
    const auto addWithWarning = [&](const PARI::CParameterPtr& parameter, const std::string& text) {
        addPropertyParameter(parameter.get());
        if (errors != nullptr)
            errors->doWarning(USPI::eWarningDefaultAdded, parameter->getId(), (text + info).c_str());
    };
    // A reference X takes precedence over the combination mode, so a pattern with both gets the X
    // scale here but neither the Y scale nor the offset default.
    if (hasReferenceX()) {
        if (!hasProperty(PARI::SEW_PATTERN_SCALE_X))
            addWithWarning(makeFloat(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.0F, 100.0F),
                "\r\n <<< Without this property on the pattern, adjusted value  will not be saved and reset at each "
                "load process! >>> \r\n");
        if (isLengthMeasurementActive() && !hasProperty(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH))
            addWithWarning(makeFloat(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 15.0F, -1000.0F, 1000.0F),
                "\r\n <<< Without this property on the pattern, measured length will not be saved and reset at "
                "each load process! >>> \r\n");
    } else if (combination) {
        const std::string extra = " <<< This is used in the combination mode. Without this property on the pattern, "
                                  "the combination mode might work, but extra settings won't! >>> ";
        if (!hasProperty(PARI::SEW_PATTERN_SCALE_X))
            addWithWarning(makeFloat(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.0F, 100.0F), "\r\n" + extra + "\r\n");
        if (!hasProperty(PARI::SEW_PATTERN_SCALE_Y))
            addWithWarning(makeFloat(PARI::SEW_PATTERN_SCALE_Y, 1.0F, 0.0F, 100.0F), extra);
        if (!hasProperty(PARI::SEW_PATTERN_OFFSET_X))
            addWithWarning(makeFloat(PARI::SEW_PATTERN_OFFSET_X, static_cast<float>(getDefaultOffsetX()), -1.0F, 1.0F),
                "\r\n" + extra + "\r\n");
    }
}

// A size stated as a property is linked unchanged. Otherwise it is derived from the measured size
// and a scale, which comes from the pattern in combination mode and from the first segment that
// supplies one in other modes.
void CPattern::linkOverallSize(PARI::PARAM_ID id, double size, PARI::PARAM_ID patternScale, PARI::PARAM_ID segmentScale)
{
    PARI::CParameterPtr overall = getProperty(id);
    if (!overall) {
        double factor = 1.0;
        if (isCombinationMode()) {
            factor = valueOr(getProperty(patternScale), 1.0);
        } else {
            for (std::int32_t i = 0; i < getChildCount(); ++i) {
                const AElement* segment = getChildByNumber(i).get();
                if (segment != nullptr && valueOf(segment->getPropertyOrReference(segmentScale), factor))
                    break;
                // Puts the neutral factor back after a segment without a scale, so that 1.0
                // remains if none supplies one.
                factor = 1.0;
            }
        }
        // The size is rounded to hundredths before it is scaled: 12.346 with a factor of 2 gives
        // 24.7 and not 24.69.
        overall = make(id, new PARI::CVariant(static_cast<float>(factor * roundTo(size, 0.01))));
    }
    controlLinkOf(overall);
}

// The first part serves every pattern: sibling index, mirror, orientation and overall sizes. The
// scale and offset machinery after it is set up just for the combination mode or a reference X.
bool CPattern::linkTransformParameters()
{
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_PATTERN_ZOOM_Y }) {
        if (getProperty(id).hasValue())
            linkStateOutput(id);
    }
    std::string info;
    getElementInfo(info);
    IErrorManager* errors = getErrorManager();
    const std::int32_t segments = getChildCount();
    if (PARI::CParameterPtr sibling = getProperty(PARI::SEW_PATTERN_SIBLING_INDEX)) {
        // The property exists but is empty. It is replaced by 0 with the segment indexes as its
        // range, so three segments give 0 to 2.
        if (!sibling.hasValue()) {
            if (errors != nullptr)
                errors->doWarning(USPI::eWarningPropertyInconsistent, PARI::SEW_PATTERN_SIBLING_INDEX,
                    (info + "\r\n --> Parameter has no default value!!! Value = 0 will be set.").c_str());
            addPropertyParameter(makeInt(PARI::SEW_PATTERN_SIBLING_INDEX, 0, 0, segments - 1).get());
            // The set keeps a copy of its own; the link goes to that one.
            sibling = getProperty(PARI::SEW_PATTERN_SIBLING_INDEX);
        }
        controlLinkOf(sibling);
        double maximum = 0.0;
        limitOf(sibling->getMaxValue(), maximum);
        // With a single segment there is nothing to select, so an index range ending at 1 switches
        // the zoom instead: index 1 gives 0.67, index 0 gives 1.0. A range just created above for
        // one segment ends at 0 and takes neither branch.
        if (maximum == 1.0 && segments == 1) {
            const float zoom = valueOr(sibling, 0.0) == 1.0 ? 0.67F : 1.0F;
            controlLinkOf(makeFloat(PARI::SEW_ZOOM_X, zoom, 0.1F, 10.0F));
        } else if (maximum > 1.0 && segments == 1 && errors != nullptr) {
            errors->doWarning(USPI::eWarningPropertyInconsistent, PARI::SEW_PATTERN_SIBLING_INDEX,
                (info + "\r\nmax > 1  but the pattern has only one segment and can not be selected by SEW_ZOOM_X")
                    .c_str());
        }
    }
    // Value, minimum and maximum are all 0, which leaves these links no room to take another value
    // within their limits.
    if (mTransformExempt) {
        for (PARI::PARAM_ID id : { PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X })
            controlLinkOf(makeFloat(id, 0.0F, 0.0F, 0.0F));
    }
    const PARI::CParameterPtr lengthType = getProperty(PARI::SEW_SHOW_LENGTH_TYPE);
    stateOutputOf(lengthType.hasValue() ? lengthType : make(PARI::SEW_SHOW_LENGTH_TYPE, new PARI::CVariant(0)));
    linkStateOutput(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
    linkStateOutput(PARI::SEW_PATTERN_ASCII_VALUE);
    linkControlInput(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    linkControlInput(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false, true);
    linkControlInput(PARI::SEW_PATTERN_MIRROR_VERTICAL, false, true);
    const CExtent box = getBoundingRect();
    // The overall length follows Y and uses the box height. The width follows X and uses the
    // lowest and highest X figure instead of the box, so the two can differ from the box's own
    // proportions.
    linkOverallSize(
        PARI::SEW_PATTERN_OVERALL_LENGTH, box.height(), PARI::SEW_PATTERN_SCALE_Y, PARI::SEW_SEGMENT_SCALE_Y);
    linkOverallSize(PARI::SEW_PATTERN_OVERALL_WIDTH,
        static_cast<double>(getExtentFigure2()) - static_cast<double>(getExtentFigure0()), PARI::SEW_PATTERN_SCALE_X,
        PARI::SEW_SEGMENT_SCALE_X);
    // A plain pattern is complete here. Returning true keeps doPrepare going, and the scalers and
    // the translator are not built.
    if (!isCombinationMode() && !hasReferenceX())
        return true;
    linkScaleOutputs();
    linkMachineTransform();
    if (!checkScaleRanges())
        return false;
    // Observed so that a later change of the sewable range reaches onControlLinkChanged, which
    // computes the X scale range again.
    observeAbove(findStateOutput(PARI::SEW_RANGE_SEWABLE));
    if (!computeScaleRangeX() || !computeScaleRangeY())
        return false;
    // An exempt pattern's zero parameters take none of its values.
    if (!mTransformExempt)
        copyScalesToMachine();
    buildScalerY();
    if (!mTransformExempt)
        copyOffsetToMachine();
    // The translator is a linking operation on the offset output, so it follows that link; without
    // the output none is set here.
    if (const RcOperandPtr offset = getStateOutput(PARI::SEW_PATTERN_OFFSET_X))
        setTranslatorX(RcOperandPtr(new CLinkingOperation(offset)));
    buildScalerX();
    return true;
}

// The pattern number comes from the pattern itself, else from the parent's combination number,
// else it is created without a value.
bool CPattern::linkPatternInfo()
{
    PARI::CParameterPtr number = getProperty(PARI::SEW_PATTERN_NUMBER);
    if (!number) {
        AElement* parent = getParent();
        const PARI::CParameterPtr combination
            = parent != nullptr ? parent->getProperty(PARI::SEW_COMBINATION_NUMBER) : PARI::CParameterPtr();
        double value = 0.0;
        if (valueOf(combination, value)) {
            number = make(PARI::SEW_PATTERN_NUMBER, new PARI::CVariant(toInt(value)));
        } else {
            // The empty number is added to the parent as well as to the pattern.
            number = make(PARI::SEW_PATTERN_NUMBER, nullptr);
            if (parent != nullptr)
                parent->addPropertyParameter(number.get());
        }
        addPropertyParameter(number.get());
        // Read back because the property set holds its own copy, and the output has to be bound to
        // that one.
        number = getProperty(PARI::SEW_PATTERN_NUMBER);
    }
    stateOutputOf(number);
    linkStateOutput(PARI::SEW_PATTERN_FAMILY);
    linkStateOutput(PARI::SEW_PATTERN_FAMILY_INDEX);
    const PARI::CParameterPtr penetration = getProperty(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT);
    controlLinkOf(penetration ? penetration : makeBool(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, true));
    linkStateOutput(PARI::SEW_PATTERN_TYPE);
    linkStateOutput(PARI::SEW_FINALIZE_PATTERN);
    // Added as a property and not just as an output, so a pattern that says nothing counts as
    // allowed.
    if (!hasProperty(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE))
        addPropertyParameter(makeBool(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true).get());
    linkStateOutput(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE);
    linkStateOutput(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    const PARI::CParameterPtr tieUp = getProperty(PARI::SEW_PATTERN_TIE_UP_STRATEGY);
    stateOutputOf(tieUp ? tieUp : make(PARI::SEW_PATTERN_TIE_UP_STRATEGY, new PARI::CVariant(1)));
    return true;
}

bool CPattern::linkSecuringStitches()
{
    const PARI::CParameterPtr securing = getProperty(PARI::SEW_INSERT_SECURING_STITCHES);
    controlLinkOf(securing ? securing : makeBool(PARI::SEW_INSERT_SECURING_STITCHES, false));
    linkControlInput(PARI::VSR_INSERT_SECURING_STITCHES);
    return true;
}

// The measuring inputs are linked in any case. The recording output is created only if a length
// control mode can be found, and that mode is then observed so that its changes publish the
// recording state again.
bool CPattern::linkLengthMeasurement()
{
    for (PARI::PARAM_ID id :
        { PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_PATTERN_DARNING_LENGTH, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
            PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT })
        linkControlInput(id);
    if (const RcOperandPtr mode = findControlLink(PARI::SEW_LENGTH_CONTROL_MODE)) {
        observeAbove(mode);
        stateOutputOf(makeBool(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, false));
        publishRecordingState();
    }
    return true;
}

bool CPattern::linkManualMode()
{
    linkControlInput(PARI::SEW_MANUAL_IS_ACTIVE);
    return true;
}

// The link made here is dropped by unlinkTransformParameters, as this step has no release of its
// own.
bool CPattern::linkSkipStitches()
{
    linkControlInput(PARI::SEW_SKIP_STITCHES_COUNT);
    return true;
}

bool CPattern::linkRecommendations()
{
    linkStateOutput(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE);
    linkControlInput(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION);
    for (PARI::PARAM_ID id :
        { PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, PARI::ZEL_PRESSER_FOOT_ACCESSORIES, PARI::ZEL_NEEDLE_RECOMMENDATION,
            PARI::ZEL_NEEDLE_ALTERNATIVES, PARI::ZEL_NEEDLE_ACCESSORIES, PARI::ZEL_STITCH_PLATE_RECOMMENDATION,
            PARI::ZEL_STITCH_PLATE_ALTERNATIVES, PARI::ZEL_STITCH_PLATE_ACCESSORIES })
        linkStateOutput(id);
    return true;
}

bool CPattern::linkMaxSpeed()
{
    const PARI::CParameterPtr speed = findProperty(PARI::SEW_MAX_SPEED);
    // Without a property anywhere the upper limit is the largest 32-bit integer, so the link
    // itself puts no practical bound on the speed.
    controlLinkOf(speed ? speed : makeInt(PARI::SEW_MAX_SPEED, 2147483647, 50, 2147483647));
    return true;
}

// Decides from the elongation styles of the segments whether triple stitch is offered and up to
// which value. A suppressed or missing property makes no link and still counts as success, so
// preparation goes on.
bool CPattern::linkTripleStitch()
{
    const PARI::CParameterPtr triple = getProperty(PARI::SEW_PATTERN_TRIPLE_STITCH);
    if (valueOr(getProperty(PARI::SEW_SUPPRESS_TRIPLE_STITCH), 0.0) != 0.0 || !triple)
        return true;
    std::int32_t mode = 0;
    // A mode that cannot be read is treated like any mode other than 2.
    const bool modeTwo = PARI::getIntParameterValue(PARI::SEW_TRIPLE_STITCH_MODE, mode) && mode == 2;
    const std::int32_t n = getChildCount();
    std::int32_t maximum = 1;
    if (modeTwo) {
        bool unstyledOrTwo = false;
        bool one = false;
        for (std::int32_t i = 0; i < n; ++i) {
            const AElement* segment = getChildByNumber(i).get();
            // A segment that suppresses triple stitch has no say in the decision, in either mode.
            if (segment == nullptr || valueOr(segment->getProperty(PARI::SEW_SUPPRESS_TRIPLE_STITCH), 0.0) != 0.0)
                continue;
            double style = 0.0;
            const bool styled = valueOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), style);
            unstyledOrTwo = unstyledOrTwo || !styled || style == 2.0;
            one = one || (styled && style == 1.0);
        }
        // The maximum is 3 only for a mix: one segment with style 1 next to one with style 2 or no
        // style. Styles 1 and 2 give 3, while 1 and 1 or 2 and 2 give 1.
        maximum = unstyledOrTwo && one ? 3 : 1;
    } else {
        if (n == 0) {
            removePropertyParameter(PARI::SEW_PATTERN_TRIPLE_STITCH);
            return true;
        }
        bool two = false;
        bool unstyled = false;
        for (std::int32_t i = 0; i < n && !two; ++i) {
            const AElement* segment = getChildByNumber(i).get();
            if (segment == nullptr || valueOr(segment->getProperty(PARI::SEW_SUPPRESS_TRIPLE_STITCH), 0.0) != 0.0)
                continue;
            double style = 0.0;
            if (!valueOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), style))
                unstyled = true;
            else if (style == 2.0)
                two = true;
        }
        // No segment is suited, for example when all have style 1, so the property itself is
        // removed and no link is made. One segment with style 2 or without a style is enough to
        // keep it.
        if (!two && !unstyled) {
            removePropertyParameter(PARI::SEW_PATTERN_TRIPLE_STITCH);
            return true;
        }
    }
    // The limit is set before linking, so the link is created on a parameter that already has its
    // final range.
    triple->setMaxValue(new PARI::CVariant(maximum));
    controlLinkOf(triple);
    return true;
}

bool CPattern::unlinkPatternInfo()
{
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_NUMBER, PARI::SEW_PATTERN_FAMILY, PARI::SEW_PATTERN_FAMILY_INDEX })
        dropStateOutput(id);
    dropControlLink(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT);
    for (PARI::PARAM_ID id :
        { PARI::SEW_PATTERN_TYPE, PARI::SEW_FINALIZE_PATTERN, PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
            PARI::SEW_PATTERN_TIE_UP_STRATEGY, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION })
        dropStateOutput(id);
    // This link is created in publishStateOutputs, not in linkPatternInfo, but is released
    // together with the rest of the pattern's information.
    dropControlLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
    return true;
}

bool CPattern::unlinkSecuringStitches()
{
    dropControlLink(PARI::SEW_INSERT_SECURING_STITCHES);
    dropControlLink(PARI::VSR_INSERT_SECURING_STITCHES);
    return true;
}

// Also releases links made elsewhere, such as the resize and distortion inputs from
// addPatternDefaults and the skip-stitch count from linkSkipStitches. Whoever adds a transform
// link there has to add its release here.
bool CPattern::unlinkTransformParameters()
{
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_PATTERN_ZOOM_Y })
        dropStateOutput(id);
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_RESIZE_X, PARI::SEW_PATTERN_RESIZE_Y })
        dropControlLink(id);
    dropStateOutput(PARI::SEW_SHOW_LENGTH_TYPE);
    for (PARI::PARAM_ID id :
        { PARI::SEW_DISTORTION_X, PARI::SEW_DISTORTION_Y, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X })
        dropControlLink(id);
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, PARI::SEW_PATTERN_ASCII_VALUE })
        dropStateOutput(id);
    for (PARI::PARAM_ID id : { PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_PATTERN_ORIENTATION_ANGLE,
             PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL })
        dropControlLink(id);
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_SCALE_X, PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_PATTERN_SCALE_Y,
             PARI::SEW_SCALE_Y_RESTRICTION, PARI::SEW_PATTERN_OFFSET_X })
        dropStateOutput(id);
    for (PARI::PARAM_ID id :
        { PARI::SEW_PATTERN_OVERALL_WIDTH, PARI::SEW_PATTERN_OVERALL_LENGTH, PARI::SEW_COMBINATION_OVERALL_WIDTH,
            PARI::SEW_COMBINATION_OVERALL_LENGTH, PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
            PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y })
        dropControlLink(id);
    // For these ranges the pattern just stops observing; the links themselves are not dropped.
    for (PARI::PARAM_ID id : { PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X, PARI::SEW_MACHINE_RANGE_Y }) {
        if (const RcOperandPtr link = findControlLink(id))
            link->removeControlLinkObserver(this);
    }
    // Cleared after the drops so that the pattern does not hold on to operations built on the
    // released links, such as the translator on the offset output.
    setScalerX({});
    setScalerY({});
    setTranslatorX({});
    return true;
}

bool CPattern::unlinkRecommendations()
{
    dropStateOutput(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE);
    dropControlLink(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION);
    // Runs through the ids by number and so depends on them being consecutive. An id inserted
    // between these two would have its state output dropped too, and one moved outside the span
    // would be missed.
    for (PARI::PARAM_ID id = PARI::ZEL_PRESSER_FOOT_ALTERNATIVES; id <= PARI::ZEL_STITCH_PLATE_ACCESSORIES; ++id)
        dropStateOutput(id);
    return true;
}

bool CPattern::unlinkManualMode()
{
    dropControlLink(PARI::SEW_MANUAL_IS_ACTIVE);
    return true;
}

bool CPattern::unlinkLengthMeasurement()
{
    dropControlLink(PARI::SEW_LMS_IS_ACTIVE);
    dropStateOutput(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
    for (PARI::PARAM_ID id : { PARI::SEW_PATTERN_DARNING_LENGTH, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
             PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH })
        dropControlLink(id);
    return true;
}

bool CPattern::unlinkTripleStitch()
{
    dropControlLink(PARI::SEW_PATTERN_TRIPLE_STITCH);
    return true;
}

// Called for the links the pattern observes and hands each id to the method that brings the
// dependent values up to date. A newly observed parameter has no effect until it gets a case here.
void CPattern::onControlLinkChanged(PARI::PARAM_ID id)
{
    switch (id) {
    case PARI::SEW_PATTERN_REPEAT_COUNT:
        onRepeatCountChanged();
        break;
    case PARI::SEW_PATTERN_MIRROR_HORIZONTAL:
        // Mirrors only when the change left a value in the temporary layer; other changes of this
        // parameter are ignored.
        if (const PARI::CParameterPtr mirror = getProperty(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
            mirror && mirror->hasLayerValue(PARI::LAYER_TEMP))
            mirrorHorizontally();
        break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
        publishRecordingState();
        break;
    case PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES:
        onCounterSequencesChanged();
        break;
    case PARI::SEW_OFFSET_X:
        // Carries the offset set at the machine back into the pattern's own property, as a
        // temporary value. If the link has no value, 0 is written.
        if (const PARI::CParameterPtr offset = getProperty(PARI::SEW_PATTERN_OFFSET_X))
            offset->setTempFloat(static_cast<float>(valueOr(getControlLinkParameter(PARI::SEW_OFFSET_X), 0.0)));
        break;
    case PARI::SEW_SCALE_X:
        onScaleXChanged();
        break;
    case PARI::SEW_SCALE_Y:
        onScaleYChanged();
        break;
    case PARI::SEW_RANGE_SEWABLE:
        // The result is not used here: unlike in preparation, a failed calculation has nothing to
        // stop.
        computeScaleRangeX();
        break;
    case PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION:
        onTaperingCenterLineChanged();
        break;
    case PARI::SEW_PATTERN_TAPERING_ANGLE:
        onTaperingAngleChanged();
        break;
    case PARI::SEW_PATTERN_TAPERING_LENGTH:
        splitTaperingLength();
        break;
    default:
        break;
    }
}

// Creates the function chain link with false, which resetRunState later resets, and runs the
// reactions once by hand so that dependent values are right before the first change arrives.
bool CPattern::publishStateOutputs()
{
    controlLinkOf(makeBool(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, false));
    onTaperingCenterLineChanged();
    onTaperingAngleChanged();
    // The same condition under which linkTransformParameters sets up the scale machinery.
    // Observing the range again here does not add a second entry to mObservedAbove.
    if (isCombinationMode() || hasReferenceX()) {
        observeAbove(findStateOutput(PARI::SEW_RANGE_SEWABLE));
        publishRecordingState();
    }
    return true;
}

// Clears the repeat flags and the segments' state, then sets the function chain back to false.
// Without a value on that link there is nothing to reset and it stops there.
void CPattern::resetRunState()
{
    clearRepeatFlags();
    resetSegmentState();
    const PARI::CParameterPtr chain = getControlLinkParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
    if (!chain.hasValue())
        return;
    // Works on a clone, so the linked parameter is not changed directly and the new value goes
    // through the notifier. Without a notifier the clone is simply discarded and the link keeps
    // its value.
    const PARI::CParameterPtr clone(chain->clone());
    clone->setTempBool(false);
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkValue(clone.get(), true, true, -1, -1, -1, PARI::LAYER_TEMP, false);
}

} // namespace USP
