#include "swc/swc/coutopstitchshape.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswcfunctionchain.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswcstitchmanager.h"
#include "swc/swc/swcparametervalue.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/uspi/celementpositionrecord.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>

namespace SWC {

namespace {

    bool linkIsTrue(PARI::PARAM_ID key)
    {
        bool value = false;
        return readBoolValue(COutOperation::controlLinkOf(key), value) && value;
    }

    // The combination's length-control mode; false without one. Another id
    // is a fault of the processor.
    bool readLengthControlMode(std::int32_t& mode)
    {
        const PARI::CParameterPtr link = COutOperation::controlLinkOf(PARI::SEW_LENGTH_CONTROL_MODE);
        if (link.isNull())
            return false;
        if (link->getId() != PARI::SEW_LENGTH_CONTROL_MODE)
            TCSI::assertFailed("swc/coutopstitchshape", __LINE__);
        const PARI::CVariant* value = effectiveValue(link);
        if (value == nullptr || !value->isNumeric())
            return false;
        mode = value->getInt();
        return true;
    }

    void requestPostProcessing(ISewingController& controller)
    {
        if (ISwcStitchManager* manager = controller.getItsCStitchManager())
            manager->requestPostProcessing(false);
    }

    void elementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions)
    {
        patterns = segments = actions = -1;
        if (USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor())
            processor->getElementCounts(patterns, segments, actions);
    }

} // namespace

// ---------------------------------------------------------------------------

bool COutOpPatternSiblingIndex::follow(PARI::PARAM_ID key)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    const PARI::CParameterPtr link = COutOperation::controlLinkOf(key);
    const PARI::CVariant* value = effectiveValue(link);
    if (processor == nullptr || value == nullptr || !value->isNumeric())
        return false;
    std::int32_t index = value->getInt();
    ISewingController& controller = getController();
    const std::int32_t pattern = CSWCHelper::getCurrentPatternIndex();
    if (!COutOperation::controlLinkOf(PARI::SEW_ZOOM_X).isNull()) {
        processor->setControlLinkValue(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_ZOOM_X, new PARI::CVariant(index == 1 ? 0.67F : 1.0F))),
            nullptr, true, true, true, PARI::LAYER_TEMP);
        refreshCurrentStitch(key, false, pattern);
        controller.doForceNotification();
    } else if (const PARI::CVariant* maximum = link->getMaxValue(); maximum != nullptr && maximum->isNumeric()) {
        std::int32_t patterns = -1;
        std::int32_t segments = -1;
        std::int32_t actions = -1;
        elementCounts(patterns, segments, actions);
        if (maximum->getInt() + 1 == segments) {
            if (isPatternMirrorVertical())
                index = maximum->getInt() - index;
            if (pattern >= 0) {
                if (controller.isCombinationMode())
                    CSWCHelper::startProcessorAt(pattern, index, -1, true);
                else if (auto* starter
                    = dynamic_cast<CSwcCombinationStarter*>(controller.getItsCSwcCombinationStarter()))
                    starter->startAt(pattern, index, -1, false);
            }
        }
    }
    setCurrentParameter(link);
    publishCurrentParameter();
    return true;
}

void COutOpPatternSiblingIndex::onCLChangeScope(PARI::PARAM_ID key)
{
    if (!follow(key))
        COutOperation::onCLChangeScope(key);
}

void COutOpPatternSiblingIndex::onCLChangeValue(PARI::PARAM_ID key)
{
    if (!follow(key))
        COutOperation::onCLChangeValue(key);
}

void COutOpPatternSiblingIndex::onCLEnterScope(PARI::PARAM_ID key)
{
    if (!follow(key)) {
        COutOperation::onCLEnterScope(key);
        return;
    }
    getController().setStateOfVirtualFunction(key, true);
}

// ---------------------------------------------------------------------------

void COutOpRepeatCount::onCLChangeRange(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeRange(key);
    getController().resetStitchSnapShot();
}

void COutOpRepeatCount::onCLChangeScope(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeScope(key);
    getController().resetStitchSnapShot();
}

void COutOpRepeatCount::onCLChangeValue(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeValue(key);
    getController().resetStitchSnapShot();
}

void COutOpRepeatCount::onCLEnterScope(PARI::PARAM_ID key)
{
    COutOperation::onCLEnterScope(key);
    getController().resetStitchSnapShot();
}

void COutOpRepeatCount::onCLExitScope(PARI::PARAM_ID key)
{
    COutOperation::onCLExitScope(key);
    refreshStitchSnapShot(CSWCHelper::getCurrentPatternIndex());
}

// ---------------------------------------------------------------------------

void COutOpRepeatRemainder::onSOChangeValue(PARI::PARAM_ID key)
{
    COutOperation::onSOChangeValue(key);
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    const bool combination = getController().isCombinationMode();
    const std::int32_t pattern = combination ? -1 : CSWCHelper::getCurrentPatternIndex();
    const PARI::CParameterPtr remainder = processor->getStateOutputParameter(
        combination ? PARI::SEW_COMBINATION_REPEAT_REMAINDER : PARI::SEW_PATTERN_REPEAT_REMAINDER, pattern, -1, -1);
    std::int32_t left = 0;
    if (!readIntValue(remainder, left) || left > 1)
        return;
    auto* chain = dynamic_cast<CSwcFunctionChainSecuring*>(getController().getItsFunctionChainSecuring());
    if (chain != nullptr && chain->isTriggerPending())
        chain->receiveEvSwcStartFunctionChainSecuring(pattern);
}

// ---------------------------------------------------------------------------

void COutOpSegmentChange::broadcast(bool value)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    const std::int32_t pattern = CSWCHelper::getCurrentPatternIndex();
    std::int32_t patterns = -1;
    std::int32_t segments = -1;
    std::int32_t actions = -1;
    processor->getElementCounts(patterns, segments, actions);
    // Segment -1 is the pattern itself.
    for (std::int32_t segment = -1; segment < segments; ++segment) {
        const PARI::CParameterPtr link
            = processor->getControlLinkParameter(PARI::SEW_SEGMENT_CHANGE, pattern, segment, -1);
        if (link.isNull())
            continue;
        if (link->getId() != PARI::SEW_SEGMENT_CHANGE) {
            TCSI::assertFailed("swc/coutopstitchshape", __LINE__);
            continue;
        }
        USPI::CElementPositionRecord position;
        position.mPatternIndex = pattern;
        position.mSegmentIndex = segment;
        processor->setControlLinkValue(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(value))), &position,
            true, true, false, PARI::LAYER_TEMP);
    }
}

void COutOpSegmentChange::onCLChangeScope(PARI::PARAM_ID key)
{
    broadcast(false);
    COutOperation::onCLChangeScope(key);
}

void COutOpSegmentChange::onCLEnterScope(PARI::PARAM_ID key)
{
    std::int32_t mode = 0;
    bool value = false;
    if (readLengthControlMode(mode) && (mode == 1 || mode == 3 || mode == 7))
        value = COutOperation::controlLinkOf(PARI::SEW_MANUAL_IS_ACTIVE).isNull()
            || !COutOperation::controlLinkOf(PARI::SEW_MM_COUNTER_IS_ACTIVE).isNull()
            || !COutOperation::controlLinkOf(PARI::SEW_LMS_IS_ACTIVE).isNull()
            || !COutOperation::controlLinkOf(PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull();
    broadcast(value);
    COutOperation::onCLEnterScope(key);
}

// ---------------------------------------------------------------------------

void COutOpHiddenSegment::onCLEnterScope(PARI::PARAM_ID key)
{
    std::int32_t mode = 0;
    if (readLengthControlMode(mode)) {
        if (mode == 2 || mode == 4 || mode == 5 || mode == 6)
            publish(PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(false));
        else
            publish(PARI::SEW_SEGMENT_CHANGE, nullptr);
    }
    COutOperation::onCLEnterScope(key);
}

void COutOpHiddenSegment::onCLExitScope(PARI::PARAM_ID key)
{
    publish(PARI::SEW_SEGMENT_CHANGE, nullptr);
    COutOperation::onCLExitScope(key);
}

// ---------------------------------------------------------------------------

bool COutOpSkipStitches::isSkipped(std::int32_t n)
{
    std::int32_t patterns = -1;
    std::int32_t segments = -1;
    std::int32_t actions = -1;
    elementCounts(patterns, segments, actions);
    // A negative count skips nothing (and no division by zero).
    if (n < 0 || n >= actions)
        return false;
    return CSWCHelper::getCurrentActionIndex() % (n + 1) != 0;
}

bool COutOpSkipStitches::applyCount(PARI::PARAM_ID key, bool postProcess)
{
    ISewingController& controller = getController();
    if (!controller.hasNeedleBarClutch())
        return false;
    std::int32_t n = 0;
    if (readIntValue(COutOperation::controlLinkOf(key), n)) {
        controller.setClutchInvolvementEnabled(n > 0);
        controller.setNeedleBarClutchState(isSkipped(n));
        refreshCurrentStitch(key, false, CSWCHelper::getCurrentPatternIndex());
        if (postProcess)
            requestPostProcessing(controller);
    }
    return true;
}

void COutOpSkipStitches::onCLChangeRange(PARI::PARAM_ID key)
{
    if (!getController().hasNeedleBarClutch())
        return;
    COutOperation::onCLChangeRange(key);
    requestPostProcessing(getController());
}

void COutOpSkipStitches::onCLChangeScope(PARI::PARAM_ID key)
{
    if (applyCount(key, true))
        COutOperation::onCLChangeScope(key);
}

void COutOpSkipStitches::onCLChangeValue(PARI::PARAM_ID key)
{
    if (applyCount(key, true))
        COutOperation::onCLChangeValue(key);
}

void COutOpSkipStitches::onCLEnterScope(PARI::PARAM_ID key)
{
    if (applyCount(key, false))
        COutOperation::onCLEnterScope(key);
}

void COutOpSkipStitches::onCLExitScope(PARI::PARAM_ID key)
{
    if (applyCount(key, false))
        COutOperation::onCLExitScope(key);
}

// ---------------------------------------------------------------------------

PARI::PARAM_ID COutOpPatternCuttingSpaceLength::darningStep(PARI::PARAM_ID key)
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    const PARI::CParameterPtr darning = COutOperation::controlLinkOf(PARI::SEW_PATTERN_DARNING_LENGTH);
    if (processor == nullptr || !darning.hasValue())
        return key;
    PARI::CParameterPtr copy(darning->clone());
    if (const PARI::CParameterPtr space = COutOperation::controlLinkOf(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
        !space.isNull()) {
        for (const std::int32_t layer : { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT }) {
            const PARI::CVariant* value = space->hasLayerValue(layer) ? space->getValue(layer, false) : nullptr;
            if (value == nullptr)
                continue;
            if (layer == PARI::LAYER_TEMP)
                copy->setTempValue(value->clone());
            else if (layer == PARI::LAYER_USER)
                copy->setUserValue(value->clone());
            else
                copy->setDefaultValue(value->clone());
        }
    }
    for (const std::int32_t layer : { PARI::LAYER_TEMP, PARI::LAYER_USER, PARI::LAYER_DEFAULT })
        if (darning->hasLayerValue(layer) && !darning->isValueUndefined(layer, false))
            processor->setControlLinkValue(copy, nullptr, true, true, false, layer);
    return PARI::SEW_PATTERN_DARNING_LENGTH;
}

void COutOpPatternCuttingSpaceLength::onCLChangeRange(PARI::PARAM_ID key)
{
    refreshStitchSnapShot(CSWCHelper::getCurrentPatternIndex());
    COutOperation::onCLChangeRange(darningStep(key));
}

void COutOpPatternCuttingSpaceLength::onCLChangeScope(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeScope(darningStep(key));
}

void COutOpPatternCuttingSpaceLength::onCLChangeValue(PARI::PARAM_ID key)
{
    COutOperation::onCLChangeValue(darningStep(key));
}

void COutOpPatternCuttingSpaceLength::onCLEnterScope(PARI::PARAM_ID key)
{
    COutOperation::onCLEnterScope(darningStep(key));
}

void COutOpPatternCuttingSpaceLength::onCLExitScope(PARI::PARAM_ID key) { COutOperation::onCLExitScope(key); }

// ---------------------------------------------------------------------------

void COutOpElongation::onCLChangeValue(PARI::PARAM_ID key)
{
    requestPostProcessing(getController());
    COutOperation::onCLChangeValue(key);
}

void COutOpStitchDensity::onCLChangeRange(PARI::PARAM_ID key)
{
    requestPostProcessing(getController());
    COutOperation::onCLChangeRange(key);
}

void COutOpStitchDensity::onCLChangeScope(PARI::PARAM_ID key)
{
    requestPostProcessing(getController());
    COutOperation::onCLChangeScope(key);
}

void COutOpStitchDensity::onCLChangeValue(PARI::PARAM_ID key)
{
    requestPostProcessing(getController());
    COutOperation::onCLChangeValue(key);
}

// ---------------------------------------------------------------------------

void COutOpPatternTaperingLength::correctTapering()
{
    USPI::IUniversalSewingProcessor* processor = CSWCHelper::getProcessor();
    if (processor == nullptr)
        return;
    const double step = taperingLengthStep();
    const PARI::CParameterPtr link = COutOperation::controlLinkOf(PARI::SEW_PATTERN_TAPERING_LENGTH);
    if (link.isNull())
        return;
    double minimum = 0.0;
    double length = 0.0;
    if (readDoubleValue(COutOperation::controlLinkOf(PARI::SEW_SEGMENT_LENGTH, 0, 0, -1), length))
        minimum = std::max(step, length);
    minimum += step;
    if (readDoubleValue(COutOperation::controlLinkOf(PARI::SEW_SEGMENT_LENGTH, 0, 2, -1), length))
        minimum += std::max(step, length);
    PARI::CParameterPtr first(link->clone());
    PARI::CParameterPtr second(link->clone());
    first->setMinValue(new PARI::CVariant(static_cast<float>(minimum)));
    second->setMinValue(new PARI::CVariant(static_cast<float>(minimum)));
    roundTaperingLength(first, second, step);
    processor->setControlLinkValue(first, nullptr, false, false, false, PARI::LAYER_TEMP);
}

void COutOpPatternTaperingLength::onCLChangeRange(PARI::PARAM_ID key)
{
    correctTapering();
    COutOperation::onCLChangeRange(key);
    refreshCurrentStitch(PARI::kNoParameter, false, -1);
}

void COutOpPatternTaperingLength::onCLChangeScope(PARI::PARAM_ID key)
{
    correctTapering();
    COutOperation::onCLChangeScope(key);
    refreshCurrentStitch(PARI::kNoParameter, false, -1);
}

void COutOpPatternTaperingLength::onCLChangeValue(PARI::PARAM_ID key)
{
    correctTapering();
    COutOperation::onCLChangeValue(key);
    refreshCurrentStitch(PARI::kNoParameter, false, -1);
}

void COutOpPatternTaperingLength::onCLEnterScope(PARI::PARAM_ID key)
{
    // Manual length control leaves no tapering to show.
    if (linkIsTrue(PARI::SEW_MANUAL_IS_ACTIVE)) {
        publish(key, nullptr);
    } else {
        correctTapering();
        COutOperation::onCLEnterScope(key);
    }
    refreshCurrentStitch(PARI::kNoParameter, false, -1);
}

void COutOpPatternTaperingLength::onCLExitScope(PARI::PARAM_ID key)
{
    COutOperation::onCLExitScope(key);
    refreshCurrentStitch(PARI::kNoParameter, false, -1);
}

// ---------------------------------------------------------------------------

bool COutOpPatternCuttingSpaceWidth::publishFitted(PARI::PARAM_ID key)
{
    const PARI::CParameterPtr link = COutOperation::controlLinkOf(key);
    if (link.isNull())
        return false;
    PARI::CParameterPtr copy(link->clone());
    fitToResolution(copy);
    setCurrentParameter(copy);
    refreshCurrentStitch(key, false, CSWCHelper::getCurrentPatternIndex());
    publishCurrentParameter();
    return true;
}

void COutOpPatternCuttingSpaceWidth::onCLEnterScope(PARI::PARAM_ID key)
{
    if (publishFitted(key))
        getController().setStateOfVirtualFunction(key, true);
}

} // namespace SWC
