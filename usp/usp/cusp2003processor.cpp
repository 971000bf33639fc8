#include "usp/usp/cusp2003processor.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/aadvancedelement.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/csegment.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace USP {

namespace {

    constexpr std::int32_t kSubdividingPattern = 35;

    // The effective value of a parameter that holds one.
    const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && value->getType() != 0 ? value : nullptr;
    }

    // A stored pattern may hold a value of any type: one that does not read
    // as the reader's type counts as none.
    bool doubleOf(const PARI::CParameterPtr& parameter, double& out)
    {
        const PARI::CVariant* value = valueOf(parameter);
        return value != nullptr && value->readDouble(out);
    }

    bool isTrue(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = valueOf(parameter);
        bool set = false;
        return value != nullptr && value->readBool(set) && set;
    }

    // Strictly between 0.01 and 359.99 degrees.
    bool isRotation(const PARI::CParameterPtr& angle)
    {
        double value = 0.0;
        return doubleOf(angle, value) && value > 0.01 && value < 359.99;
    }

    // Valid and not within 0.001 of 0.
    bool isDistortion(const PARI::CParameterPtr& distortion)
    {
        double value = 0.0;
        return doubleOf(distortion, value) && std::fabs(value) >= 0.001;
    }

    bool isPatternKind(const AElement* pattern, std::int32_t kind)
    {
        const PARI::CVariant* value
            = pattern != nullptr ? valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE)) : nullptr;
        std::int32_t read = 0;
        return value != nullptr && value->readInt(read) && read == kind;
    }

    std::string titleOf(const AElement* element)
    {
        std::string title;
        element->getTitle(title);
        return title;
    }

    // "%4d/%d" of the index and the count.
    std::string indexText(std::int32_t index, std::int32_t count)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%4d/%d", index, count);
        return text;
    }

    // The pattern's extents: width, X, height and Y bounds, the two feed
    // bounds.
    struct CPatternExtent {
        double width = 0.0;
        double minX = 0.0;
        double maxX = 0.0;
        double height = 0.0;
        double minY = 0.0;
        double maxY = 0.0;
        double minFFX = 0.0;
        double maxFFX = 0.0;
    };

    CPatternExtent extentOf(const AElement* pattern)
    {
        CPatternExtent extent;
        const auto* advanced = dynamic_cast<const AAdvancedElement*>(pattern);
        if (advanced == nullptr)
            return extent;
        extent.minX = advanced->getExtentFigure0();
        extent.maxX = advanced->getExtentFigure2();
        extent.width = extent.maxX - extent.minX;
        extent.minFFX = advanced->getExtentFigure3();
        extent.maxFFX = advanced->getExtentFigure5();
        extent.minY = advanced->getExtentFigure6();
        extent.maxY = advanced->getExtentFigure9();
        extent.height = extent.maxY - extent.minY;
        return extent;
    }

} // namespace

CUsp2003Processor::CUsp2003Processor(CProcessor* processor)
    : mProcessor(processor)
{
}

AElement* CUsp2003Processor::combination() const
{
    return mProcessor != nullptr ? mProcessor->getCombination().get() : nullptr;
}

AElement* CUsp2003Processor::patternAt(std::int32_t index) const
{
    AElement* root = combination();
    return root != nullptr && index >= 0 ? root->getChildByNumber(index).get() : nullptr;
}

bool CUsp2003Processor::isCombinationMode() const
{
    return isTrue(mProcessor->getControlInputParameter(PARI::SEW_MODE_IS_COMBINATION));
}

bool CUsp2003Processor::addControlInputObserver(TObserver* observer)
{
    mProcessor->addControlInputObserver(observer);
    return true;
}

bool CUsp2003Processor::addStateOutputObserver(TObserver* observer)
{
    mProcessor->addStateOutputObserver(observer);
    return true;
}

bool CUsp2003Processor::collectControlLinkParameters(PARI::IParameterSet* set)
{
    if (set == nullptr || mProcessor == nullptr)
        return false;
    set->removeAll();
    if (!mProcessor->isProcessed())
        return false;
    const AElement* root = combination();
    if (root == nullptr)
        return true;
    bool result = root->collectLinkedParameters(*set);
    for (std::int32_t p = 0; p < root->getChildCount(); ++p) {
        const RcElementPtr pattern = root->getChildByNumber(p);
        result = pattern->collectLinkedParameters(*set) && result;
        for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
            const RcElementPtr segment = pattern->getChildByNumber(s);
            result = segment->collectLinkedParameters(*set) && result;
            for (std::int32_t a = 0; a < segment->getChildCount(); ++a)
                result = segment->getChildByNumber(a)->collectLinkedParameters(*set) && result;
        }
    }
    return result;
}

PARI::CParameterPtr CUsp2003Processor::getControlInputParameter(PARI::PARAM_ID id)
{
    return mProcessor->getControlInputParameter(id);
}

PARI::CParameterPtr CUsp2003Processor::getControlInputParameterAt(
    PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    return mProcessor->getControlInputParameterAt(id, pattern, segment, action);
}

void CUsp2003Processor::describePosition(
    std::string& text, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    const AElement* root = combination();
    if (root == nullptr)
        return;
    text = "title: C: " + titleOf(root);
    const AElement* patternElement = patternAt(pattern);
    if (patternElement == nullptr)
        return;
    text += "  P: idx=" + indexText(pattern, root->getChildCount()) + "  " + titleOf(patternElement);
    const RcElementPtr segmentElement = segment >= 0 ? patternElement->getChildByNumber(segment) : RcElementPtr();
    if (!segmentElement)
        return;
    text += "  S: idx=" + indexText(segment, patternElement->getChildCount()) + "  " + titleOf(segmentElement.get());
    const RcElementPtr actionElement = action >= 0 ? segmentElement->getChildByNumber(action) : RcElementPtr();
    if (!actionElement)
        return;
    text += "  A: idx=" + indexText(action, segmentElement->getChildCount()) + "  " + titleOf(actionElement.get());
}

void CUsp2003Processor::getCombinationCounter(std::int32_t& first, std::int32_t& second)
{
    if (const AElement* root = combination()) {
        first = root->getCounterValue();
        second = first;
    }
}

bool CUsp2003Processor::getCombinationTitle(std::string& title)
{
    const AElement* root = combination();
    if (root == nullptr) {
        title = "no combination loaded....";
        return false;
    }
    title = titleOf(root);
    return true;
}

void CUsp2003Processor::getCurrentPatternTitle(std::string& title)
{
    std::int32_t pattern = -1, segment = -1, action = -1;
    getCurrentPosition(pattern, segment, action);
    if (const AElement* element = patternAt(pattern))
        title = titleOf(element);
}

void CUsp2003Processor::getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action)
{
    mProcessor->getIterator().getPosition(pattern, segment, action);
}

bool CUsp2003Processor::queryCurrentElementValue(double& out) { return mProcessor->queryCurrentElementValue(out); }

bool CUsp2003Processor::getCurrentElementExtent(double& out) { return mProcessor->getCurrentElementExtent(out); }

void CUsp2003Processor::getCurrentSegmentTitle(std::string& title)
{
    std::int32_t pattern = -1, segment = -1, action = -1;
    getCurrentPosition(pattern, segment, action);
    const AElement* element = patternAt(pattern);
    const RcElementPtr segmentElement
        = element != nullptr && segment >= 0 ? element->getChildByNumber(segment) : RcElementPtr();
    if (segmentElement)
        title = titleOf(segmentElement.get());
}

bool CUsp2003Processor::findPreviousSubdivision(std::int32_t& index)
{
    const AElement* root = combination();
    if (root == nullptr)
        return false;
    if (index < 0) {
        index = 0;
        return false;
    }
    for (std::int32_t i = std::min(index, root->getChildCount() - 1); i >= 0; --i) {
        if (isPatternKind(patternAt(i), kSubdividingPattern)) {
            index = i + 1;
            return true;
        }
    }
    index = 0;
    return false;
}

bool CUsp2003Processor::findNextSubdivision(std::int32_t& index)
{
    const AElement* root = combination();
    if (root == nullptr || index >= root->getChildCount())
        return false;
    if (index < 0)
        index = 0;
    for (std::int32_t i = index; i < root->getChildCount(); ++i) {
        if (isPatternKind(patternAt(i), kSubdividingPattern)) {
            index = i - 1;
            return true;
        }
    }
    index = root->getChildCount() - 1;
    return false;
}

PARI::CParameterPtr CUsp2003Processor::getControlInputMapParameter(PARI::PARAM_ID id)
{
    return mProcessor->getControlInputMapParameter(id);
}

bool CUsp2003Processor::getRanges(float& width, float& minX, float& maxX, float&, float&, float& minFFX, float& maxFFX,
    float& height, float& minY, float& maxY)
{
    double rangeMinX = -4.5, rangeMaxX = 4.5, rangeMinFFX = -1.08, rangeMaxFFX = 1.08, rangeMinY = -6.0,
           rangeMaxY = 6.0;
    mProcessor->getMachineRanges(rangeMinX, rangeMaxX, rangeMinFFX, rangeMaxFFX, rangeMinY, rangeMaxY);
    const double rangeWidth = rangeMaxX - rangeMinX;
    const double rangeHeight = rangeMaxY - rangeMinY;
    auto clampY = [&](double value) { return std::clamp(value, rangeMinY, rangeMaxY); };
    const AElement* root = combination();
    bool result = false;
    if (isCombinationMode()) {
        for (std::int32_t i = 0; root != nullptr && i < root->getChildCount(); ++i) {
            AElement* pattern = patternAt(i);
            CPatternExtent e = extentOf(pattern);
            double k = 0.0;
            if (doubleOf(pattern->getProperty(PARI::SEW_PATTERN_SCALE_X), k)) {
                e.width = std::min(rangeWidth, e.width * k);
                e.maxX = std::min(rangeMaxX, e.maxX * k);
                e.minX = std::max(rangeMinX, e.minX * k);
            }
            if (doubleOf(pattern->getProperty(PARI::SEW_PATTERN_SCALE_Y), k)) {
                e.height = std::min(rangeHeight, e.height * k);
                e.maxY = clampY(e.maxY * k);
                e.minY = clampY(e.minY * k);
            }
            if (i > 0) {
                const double joint = std::fabs(static_cast<double>(patternAt(i - 1)->getLastAbsoluteX())
                    - static_cast<double>(pattern->getFirstAbsoluteX()));
                e.width = std::max(e.width, joint);
            }
            width = static_cast<float>(std::max(static_cast<double>(width), e.width));
            maxX = static_cast<float>(std::max(static_cast<double>(maxX), e.maxX));
            minX = static_cast<float>(std::min(static_cast<double>(minX), e.minX));
            height = static_cast<float>(std::max(static_cast<double>(height), e.height));
            maxY = static_cast<float>(std::max(static_cast<double>(maxY), e.maxY));
            minY = static_cast<float>(std::min(static_cast<double>(minY), e.minY));
            maxFFX = static_cast<float>(std::max(static_cast<double>(maxFFX), e.maxFFX));
            minFFX = static_cast<float>(std::min(static_cast<double>(minFFX), e.minFFX));
            result = true;
        }
        return result;
    }
    std::int32_t p = -1, s = -1, a = -1;
    getCurrentPosition(p, s, a);
    AElement* pattern = patternAt(p);
    if (pattern == nullptr)
        return false;
    const CPatternExtent e = extentOf(pattern);
    width = static_cast<float>(e.width);
    minX = static_cast<float>(e.minX);
    maxX = static_cast<float>(e.maxX);
    minFFX = static_cast<float>(e.minFFX);
    maxFFX = static_cast<float>(e.maxFFX);
    height = static_cast<float>(e.height);
    maxY = static_cast<float>(e.maxY);
    minY = static_cast<float>(e.minY);
    double k = 0.0;
    if (doubleOf(mProcessor->getControlInputParameterAt(PARI::SEW_SEGMENT_SCALE_X, p, s, -1), k)) {
        width = static_cast<float>(std::min(width * k, rangeWidth));
        maxX = static_cast<float>(std::min(maxX * k, rangeMaxX));
        minX = static_cast<float>(std::max(minX * k, rangeMinX));
    }
    if (doubleOf(mProcessor->getControlInputParameterAt(PARI::SEW_SEGMENT_SCALE_Y, p, s, -1), k)) {
        height = static_cast<float>(std::min(height * k, rangeHeight));
        maxY = static_cast<float>(clampY(maxY * k));
        minY = static_cast<float>(clampY(minY * k));
    }
    return true;
}

void CUsp2003Processor::getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions)
{
    patterns = segments = actions = -1;
    if (!mProcessor->isProcessed() || combination() == nullptr)
        return;
    std::int32_t p = -1, s = -1, a = -1;
    getCurrentPosition(p, s, a);
    patterns = combination()->getChildCount();
    const AElement* pattern = p < patterns ? patternAt(p) : nullptr;
    if (pattern == nullptr)
        return;
    segments = pattern->getChildCount();
    if (s < 0 || s >= segments)
        return;
    actions = pattern->getChildByNumber(s)->getChildCount() + (isCombinationMode() ? 1 : 0);
}

bool CUsp2003Processor::getPresserFootRecommendation(std::string& foot)
{
    if (isTripleStitch(!isCombinationMode())) {
        PARI::getStringParameterValue(PARI::SEW_PRESSER_FOOT_NAME_TRIPLE_STITCH, foot, &getTraceArea());
        return true;
    }
    const AElement* root = combination();
    if (root == nullptr || root->getChildCount() == 0)
        return true;
    // A recommendation of another type counts as none.
    const auto recommendation = [this](std::int32_t i, std::string& text) {
        const PARI::CVariant* value = valueOf(patternAt(i)->getProperty(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION));
        return value != nullptr && value->readString(text);
    };
    std::string first;
    recommendation(0, first);
    for (std::int32_t i = 1; i < root->getChildCount(); ++i) {
        std::string text;
        if (recommendation(i, text) && text != first)
            return false;
    }
    foot = first;
    return true;
}

PARI::CParameterPtr CUsp2003Processor::getParameterAtOrAbove(
    std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id)
{
    RcElementPtr element = mProcessor->getCombination();
    if (!element)
        return {};
    for (std::int32_t index : { pattern, segment, action }) {
        RcElementPtr child = index >= 0 ? element->getChildByNumber(index) : RcElementPtr();
        if (!child)
            break;
        element = child;
    }
    return element->getProperty(id);
}

bool CUsp2003Processor::queryCompilerConstant(std::int32_t, std::int32_t, std::int32_t)
{
    return mProcessor->offerElement(RcElementPtr());
}

PARI::CParameterPtr CUsp2003Processor::getStateOutputParameter(PARI::PARAM_ID id)
{
    return mProcessor->getStateOutputParameter(id);
}

PARI::CParameterPtr CUsp2003Processor::getStateOutputParameterAt(
    PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    return mProcessor->getStateOutputParameterAt(id, pattern, segment, action);
}

bool CUsp2003Processor::getLastPatternIndex(std::int32_t& index)
{
    index = mProcessor->getLastPatternIndex();
    return true;
}

bool CUsp2003Processor::getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
    SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
    double& unusedB)
{
    return mProcessor->getVisualStitchSnapshot(
        aPatternIndex, aSegmentIndex, stitches, suitableXList, allSuitable, unusedA, unusedB);
}

bool CUsp2003Processor::hasLengthControl(std::int32_t pattern)
{
    const AElement* element = patternAt(pattern);
    if (element == nullptr)
        return false;
    for (PARI::PARAM_ID id : { PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
             PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE }) {
        if (element->hasTruePropertyInTree(id))
            return true;
    }
    return false;
}

bool CUsp2003Processor::isRotatedOrDistorted(bool currentOnly)
{
    const AElement* root = combination();
    if (root == nullptr)
        return false;
    bool rotated = isRotation(mProcessor->getControlInputParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE));
    if (currentOnly) {
        std::int32_t p = -1, s = -1, a = -1;
        getCurrentPosition(p, s, a);
        const AElement* pattern = patternAt(p);
        rotated = rotated || (pattern != nullptr && isTrue(pattern->getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)))
            || isRotation(mProcessor->getControlInputParameterAt(PARI::SEW_PATTERN_ORIENTATION_ANGLE, p, -1, -1))
            || isDistortion(mProcessor->getControlInputParameter(PARI::SEW_COMBINATION_DISTORTION_X));
        return rotated;
    }
    for (std::int32_t i = 0; !rotated && i < root->getChildCount(); ++i) {
        rotated = isTrue(patternAt(i)->getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))
            || isRotation(mProcessor->getControlInputParameterAt(PARI::SEW_PATTERN_ORIENTATION_ANGLE, i, -1, -1))
            || isDistortion(mProcessor->getControlInputParameterAt(PARI::SEW_DISTORTION_X, i, -1, -1));
    }
    return rotated;
}

bool CUsp2003Processor::isTripleStitch(bool currentOnly)
{
    const AElement* root = combination();
    if (mProcessor == nullptr || root == nullptr)
        return false;
    if (currentOnly) {
        std::int32_t p = -1, s = -1, a = -1;
        getCurrentPosition(p, s, a);
        return isTrue(mProcessor->getControlInputParameterAt(PARI::SEW_PATTERN_TRIPLE_STITCH, p, -1, -1));
    }
    for (std::int32_t i = 0; i < root->getChildCount(); ++i) {
        if (isTrue(mProcessor->getControlInputParameterAt(PARI::SEW_PATTERN_TRIPLE_STITCH, i, -1, -1)))
            return true;
    }
    return false;
}

std::int32_t CUsp2003Processor::getIteratorValue() { return mProcessor->getIterator().getStitchCounter(); }

bool CUsp2003Processor::isPositionMarked() { return mProcessor->getIterator().isMarkerRaised(); }

bool CUsp2003Processor::positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action)
{
    return mProcessor->positionIterator(pattern, segment, action);
}

bool CUsp2003Processor::isProcessed() { return mProcessor->isProcessed(); }

bool CUsp2003Processor::hasPatternOffsets() { return mProcessor->hasOrientationOrDistortionX(); }

bool CUsp2003Processor::hasRotation() { return mProcessor->hasOrientationOrDistortionY(); }

void CUsp2003Processor::compilerNoOperation() { mProcessor->noOperation(); }

bool CUsp2003Processor::process(std::int32_t arg) { return mProcessor->process(arg); }

bool CUsp2003Processor::removeControlInputObserver(TObserver* observer)
{
    mProcessor->removeControlInputObserver(observer);
    return true;
}

bool CUsp2003Processor::removeStateOutputObserver(TObserver* observer)
{
    mProcessor->removeStateOutputObserver(observer);
    return true;
}

void CUsp2003Processor::reset() { mProcessor->reset(true); }

bool CUsp2003Processor::rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg)
{
    return mProcessor->isProcessed() && mProcessor->rewind(pattern, segment, action, arg);
}

bool CUsp2003Processor::setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, bool force)
{
    return mProcessor->setControlLinkRange(parameter, notify, update, force);
}

bool CUsp2003Processor::setControlLinkRangeAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
    std::int32_t action, bool notify, bool update, bool force)
{
    return mProcessor->setControlLinkRangeAt(parameter, pattern, segment, action, notify, update, force);
}

bool CUsp2003Processor::setControlLinkValue(
    PARI::CParameter* parameter, bool notify, bool update, bool force, std::int32_t layer)
{
    return mProcessor->setControlLinkValue(parameter, notify, update, force, layer);
}

bool CUsp2003Processor::setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
    std::int32_t action, bool notify, bool update, bool force, std::int32_t layer)
{
    return mProcessor->setControlLinkValueAt(parameter, pattern, segment, action, notify, update, force, layer);
}

void CUsp2003Processor::setGroupWalkMode(std::int32_t on) { mProcessor->setGroupWalkMode(on != 0); }

bool CUsp2003Processor::setMachineRanges(
    double& min196, double& max196, double& min339, double& max339, double& min294, double& max294)
{
    return mProcessor->setMachineRanges(min196, max196, min339, max339, min294, max294);
}

void CUsp2003Processor::initializeMachineDefaults(std::int32_t rangeObservation)
{
    mProcessor->initializeMachineDefaults(rangeObservation != 0, false, false);
}

void CUsp2003Processor::adjustCuttingSpace(std::int32_t pattern, std::int32_t segment)
{
    const AElement* element = patternAt(pattern);
    const RcElementPtr child = element != nullptr && segment >= 0 ? element->getChildByNumber(segment) : RcElementPtr();
    if (auto* target = dynamic_cast<CSegment*>(child.get()))
        target->adjustCuttingSpace();
}

void CUsp2003Processor::requestCommandResync() { mProcessor->requestCommandResync(); }

} // namespace USP
