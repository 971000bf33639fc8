#include "usp/usp/csegment.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/caction.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/coperandmap.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"
#include "usp/usp/ioperandfactory.h"
#include "usp/usp/usptrace.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace USP {

namespace {

    constexpr const char* kSource = "csegment";

    CAction* actionOf(const RcElementPtr& element) { return dynamic_cast<CAction*>(element.get()); }

    double valueOf(const PARI::CParameterPtr& parameter)
    {
        // A pattern file may hold a value of any type.
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        double number = 0.0;
        return value != nullptr && value->readDouble(number) ? number : 0.0;
    }

    // The direction of a step in degrees, 0 along +Y and rising towards -X.
    double headingOf(const CAction& action)
    {
        double x = static_cast<double>(action.getX()) + static_cast<double>(action.getFFX());
        double y = static_cast<double>(action.getY());
        if (std::fabs(x) < 1e-13)
            x = 0.0;
        if (std::fabs(y) < 1e-13)
            y = 0.0;
        if (x == 0.0)
            return y > 0.0 ? 0.0 : 180.0;
        if (y == 0.0)
            return x > 0.0 ? 270.0 : 90.0;
        const double a = std::atan(std::fabs(x) / std::fabs(y)) * 180.0 / std::numbers::pi;
        if (x < 0.0)
            return y > 0.0 ? a : 180.0 - a;
        return y < 0.0 ? 180.0 + a : 360.0 - a;
    }

} // namespace

CSegment::CSegment(IElementFactory* factory)
    : AAdvancedElement(factory, 0.0F, 0.0F, "(segment)")
    , mActionCopies(factory)
    , mBackupActions(factory)
{
}

CSegment::~CSegment()
{
    unobserveAll();
    mWidth.reset();
    mPreviousRepeatCount.reset();
    mSegmentLength.reset();
    mLengthScale.reset();
    mWorkingRefExtX.reset();
    mWorkingRefExtY.reset();
    mWorkingRefOffX.reset();
    mLmsLength.reset();
    mRefExtX = nullptr;
    mRefExtY = nullptr;
    mRefOffX = nullptr;
    delete mRefProperty;
    mRefProperty = nullptr;
    mActionCopies.clear();
    mBackupActions.clear();
}

void* CSegment::operator new(std::size_t size) { return getPagedPool().allocate(size); }

void CSegment::operator delete(void* block) { getPagedPool().release(block); }

MMU::CPagedPool& CSegment::getPagedPool()
{
    // Never taken down: segments of static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CSegment));
    return *pool;
}

std::uint16_t CSegment::getObjectId() const { return 0; }

std::int32_t CSegment::getVersion() const { return 0; }

void CSegment::setObjectId(std::uint16_t) {}

void CSegment::setVersion(std::int32_t) {}

const char* CSegment::getClassName() const { return "Segment"; }

void CSegment::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> title("Title", getTitleSlot());
    sink.addSimpleAttribute(title);
    SERI::CComplexAttribute refOffX("RefOffX", &mRefOffX, getOperandFactory());
    sink.addComplexAttribute(refOffX);
    SERI::CComplexAttribute refExtX("RefExtX", &mRefExtX, getOperandFactory());
    sink.addComplexAttribute(refExtX);
    SERI::CComplexAttribute refExtY("RefExtY", &mRefExtY, getOperandFactory());
    sink.addComplexAttribute(refExtY);
    SERI::CComplexAttribute refProperty("RefProperty", &mRefProperty, getElementFactory());
    sink.addComplexAttribute(refProperty);
    SERI::CComplexAttribute property("Property", getPropertySetSlot(), getElementFactory());
    sink.addComplexAttribute(property);
}

void CSegment::readFrom(SERI::IInputStreamer& streamer)
{
    // The stored forms mirror the working references, which keep their own
    // counts: reading must not delete them.
    mRefOffX = nullptr;
    mRefExtX = nullptr;
    mRefExtY = nullptr;
    SERI::ISerContext& sink = streamer.beginAttributes();
    describe(sink);
    children().describeElements(sink, "Child");
    streamer.endAttributes();
    // The actions read are counted before anything looks at them.
    retainChildren();
    numberActions();
    addDefaultProperties();
    mWorkingRefOffX = RcOperandPtr(mRefOffX);
    mWorkingRefExtX = RcOperandPtr(mRefExtX);
    mWorkingRefExtY = RcOperandPtr(mRefExtY);
}

void CSegment::writeTo(SERI::IOutputStreamer& streamer)
{
    mRefOffX = mWorkingRefOffX.get();
    mRefExtX = mWorkingRefExtX.get();
    mRefExtY = mWorkingRefExtY.get();
    SERI::ISerContext& sink = streamer.beginAttributes();
    describe(sink);
    // Until the backup is kept by the editors, the working actions are
    // written so that no stored segment loses its actions.
    (mBackupActions.empty() ? children() : mBackupActions).describeElements(sink, "Child");
    streamer.endAttributes();
}

std::int32_t CSegment::getType() const { return 3; }

RcElementPtr CSegment::makeDeepCopy() const
{
    IElementFactory* factory = getElementFactory();
    CSegment* copy = factory != nullptr ? factory->createSegment() : nullptr;
    if (copy == nullptr)
        return {};
    RcElementPtr held(copy);
    if (const PARI::CRwParamSet* properties = getPropertySet(); properties != nullptr && properties->getSize() > 0)
        copy->copyPropertySet(*properties);
    copy->setRefExtX(mWorkingRefExtX);
    copy->setRefExtY(mWorkingRefExtY);
    copy->setRefOffX(mWorkingRefOffX);
    if (mRefProperty != nullptr && mRefProperty->size() > 0)
        copy->setRefPropertyMap(mRefProperty);
    if (copy != this) {
        std::string title;
        getTitle(title);
        copy->setTitle(title);
    }
    copy->setElongationSizeFactor(getElongationSizeFactor());
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (const RcElementPtr action = getChildByNumber(i)) {
            const RcElementPtr twin = action->makeDeepCopy();
            copy->addChild(twin.get());
        }
    }
    copy->mBackupActions.clear();
    for (AElement* action : mBackupActions) {
        const RcElementPtr twin = action->makeDeepCopy();
        copy->mBackupActions.add(twin.get());
    }
    copy->setFactor1(mFactor1);
    copy->setFactor2(mFactor2);
    return held;
}

void CSegment::numberActions()
{
    const std::int32_t n = getChildCount();
    if (n < 2)
        return;
    CAction* first = actionOf(getChildByNumber(0));
    if (first == nullptr)
        return;
    float s = first->getX();
    for (std::int32_t i = 1; i < n; ++i) {
        CAction* action = actionOf(getChildByNumber(i));
        CAction* previous = actionOf(getChildByNumber(i - 1));
        if (action == nullptr || previous == nullptr)
            return;
        action->setTitle("ActionIndex  ");
        action->setNpx(static_cast<double>(action->getX() + s));
        previous->setNpx(static_cast<double>(s));
        s += action->getX();
    }
}

// --- checks ------------------------------------------------------------------

bool CSegment::checkValues()
{
    bool result = AElement::checkValues();
    std::string info;
    getElementInfo(info);
    if (getChildCount() < 2) {
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorSegmentActionCount, info.c_str());
        return false;
    }
    if (hasProperty(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING))
        result = checkNeededProperty(
                     PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, PARI::SEW_PATTERN_ORIENTATION_ANGLE, true)
            && result;
    result = checkSatinCharacteristic() && result;
    return result;
}

bool CSegment::checkSatinCharacteristic()
{
    // Only a satin segment (elongation style 1) has a satin characteristic:
    // a straight stitch whose headings repeat is no fault.
    const PARI::CParameterPtr style = getPropertyOrReference(PARI::SEW_ELONGATION_STYLE);
    if (!style.hasValue() || valueOf(style) != 1.0)
        return true;
    const std::int32_t n = mActionCopies.size();
    if (n <= 2)
        return true;
    const auto heading = [this](std::int32_t index) {
        const CAction* action = actionOf(mActionCopies.getAt(index));
        return action != nullptr ? headingOf(*action) : 0.0;
    };
    bool rising = heading(2) - heading(1) > 0.0;
    if (n <= 4)
        return true;
    for (std::int32_t i = 3; i <= n - 2; ++i) {
        const bool now = heading(i) - heading(i - 1) > 0.0;
        if (now == rising) {
            char number[16];
            std::snprintf(number, sizeof number, "%4d", i);
            std::string info;
            getElementInfo(info);
            const std::string text = "\r\nThis satin segment has an incorrect satin characteristic at action: "
                + std::string(number) + "   \r\n" + info;
            if (IErrorManager* errors = getErrorManager())
                errors->doWarning(USPI::eWarningSatinCharacteristic, text.c_str());
            break;
        }
        rising = now;
    }
    return true;
}

bool CSegment::checkProcessed()
{
    if (!isPrepared()) {
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorElementNotProcessed, "Segment");
        return false;
    }
    return closingCheck();
}

void CSegment::addControlLink(PARI::PARAM_ID id, RcOperandPtr link)
{
    if (getControlLink(id))
        return;
    AElement::addControlLink(id, std::move(link));
}

// --- geometry ----------------------------------------------------------------

float CSegment::nextFirstX() const
{
    const AElement* pattern = getParent();
    RcElementPtr next;
    if (pattern != nullptr) {
        const std::int32_t index = pattern->getChildIndex(this);
        if (index >= 0 && index + 1 < pattern->getChildCount()) {
            next = pattern->getChildByNumber(index + 1);
        } else if (isCombinationMode() && pattern->getParent() != nullptr) {
            const AElement* combination = pattern->getParent();
            const std::int32_t patternIndex = combination->getChildIndex(pattern);
            if (const RcElementPtr nextPattern = combination->getChildByNumber(patternIndex + 1))
                next = nextPattern->getChildByNumber(0);
        }
        if (!next)
            next = pattern->getChildByNumber(0);
    }
    const RcElementPtr first = next ? next->getChildByNumber(0) : getChildByNumber(0);
    const CAction* action = actionOf(first);
    return action != nullptr ? action->getX() : 0.0F;
}

bool CSegment::computeExtents(double& startX)
{
    if (!hasUndefinedExtent())
        return true;
    boundingRect().clear();
    setExtentFigure1(0.0F);
    setExtentFigure4(0.0F);
    setExtentFigure8(0.0F);
    for (EExtentFigure figure : { eExtentMinX, eExtentMaxX, eExtentMinFFX, eExtentMaxFFX, eExtentMinY, eExtentMaxY })
        setExtentFigure(figure, 0.0F);
    setHasSkippedAction(false);
    const PARI::CParameterPtr speed = getPropertyOrReference(PARI::SEW_MAX_SPEED);
    if (speed.hasValue())
        setMaxSpeed(static_cast<std::int32_t>(valueOf(speed)));

    const std::int32_t n = getChildCount();
    double s = startX;
    CExtentPoint sum;
    bool skipped = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const CAction* action = actionOf(getChildByNumber(i));
        if (action == nullptr)
            return false;
        const float x = action->getX();
        const float y = action->getY();
        const float ffx = action->getFFX();
        double size = 0.0;
        if (i == 0) {
            setStartPoint(CExtentPoint(static_cast<float>(startX), 0.0F));
            s = startX;
        } else {
            double step = x;
            size = std::fabs(static_cast<double>(x));
            if (i == n - 1) {
                const double next = nextFirstX();
                step += next;
                size += next;
            }
            s += step;
        }
        sum.add(CExtentPoint(ffx + x, y));
        boundingRect().include(sum, i == 0);
        if (i < n - 1) {
            const float at = static_cast<float>(s);
            setExtentFigure(eExtentMinX, i == 0 ? at : std::min(getExtentFigure0(), at));
            setExtentFigure(eExtentMaxX, i == 0 ? at : std::max(getExtentFigure2(), at));
        }
        if (i > 0 && size > static_cast<double>(getExtentFigure1()))
            setExtentFigure1(static_cast<float>(size));
        if (i >= 2) {
            const CAction* previous = actionOf(getChildByNumber(i - 1));
            const float previousY = previous != nullptr ? previous->getY() : 0.0F;
            const float jump = std::fabs(y - previousY);
            if (jump > getExtentFigure8())
                setExtentFigure8(jump);
            setExtentFigure(eExtentMinY, std::min(getExtentFigure6(), y));
            setExtentFigure(eExtentMaxY, std::max(getExtentFigure9(), y));
        } else {
            setExtentFigure(eExtentMinY, y);
            setExtentFigure(eExtentMaxY, y);
        }
        if (std::fabs(y) > getExtentFigure7())
            setExtentFigure(eExtentLargestAbsY, std::fabs(y));
        setExtentFigure(eExtentMinFFX, std::min(getExtentFigure3(), ffx));
        setExtentFigure(eExtentMaxFFX, std::max(getExtentFigure5(), ffx));
        const float span = getExtentFigure5() - getExtentFigure3();
        if (span > getExtentFigure4())
            setExtentFigure4(span);
        skipped = action->hasProperty(PARI::SEW_ACTION_SKIP) || skipped;
    }
    setHasSkippedAction(skipped);
    startX = s;
    setEndPoint(sum);
    return true;
}

void CSegment::fillExtremaCaches(bool y)
{
    AElement* pattern = getParent();
    if (pattern == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    const std::int32_t count = pattern != nullptr ? pattern->getChildCount() : 1;
    for (std::int32_t k = 0; k < count; ++k) {
        const RcElementPtr element = pattern != nullptr ? pattern->getChildByNumber(k) : RcElementPtr(this);
        auto* segment = dynamic_cast<CSegment*>(element.get());
        if (segment == nullptr)
            continue;
        double nearestNegative = -100.0;
        double smallestPositive = 100.0;
        double mostNegative = -0.1;
        double largestPositive = 0.1;
        const std::int32_t m = segment->getChildCount();
        for (std::int32_t j = 1; j < m; ++j) {
            const CAction* action = actionOf(segment->getChildByNumber(j));
            if (action == nullptr)
                continue;
            double v = y ? action->getY() : action->getX();
            if (!y && j == m - 1) {
                const RcElementPtr following = pattern != nullptr && k + 1 < count ? pattern->getChildByNumber(k + 1)
                    : pattern != nullptr                                           ? pattern->getChildByNumber(0)
                                                                                   : element;
                if (const CAction* first = following ? actionOf(following->getChildByNumber(0)) : nullptr)
                    v += first->getX();
            }
            if (v < 0.0) {
                if (v > nearestNegative)
                    nearestNegative = v;
                if (v < mostNegative)
                    mostNegative = v;
            } else {
                if (v < smallestPositive)
                    smallestPositive = v;
                if (v > largestPositive)
                    largestPositive = v;
            }
        }
        segment->setExtremaLimit(eNearestNegative, y, nearestNegative);
        segment->setExtremaLimit(eSmallestPositive, y, smallestPositive);
        segment->setExtremaLimit(eMostNegative, y, mostNegative);
        segment->setExtremaLimit(eLargestPositive, y, largestPositive);
    }
}

std::int32_t CSegment::scalingGroup(bool y)
{
    const PARI::PARAM_ID id = y ? PARI::SEW_SEGMENT_SCALE_Y : PARI::SEW_SEGMENT_SCALE_X;
    if (const RcOperandPtr reference = getRefProperty(id)) {
        if (const RcElementPtr owner = reference->getElement()) {
            std::int32_t pattern = -1;
            std::int32_t segment = -1;
            std::int32_t action = -1;
            if (owner->getElementIndexes(pattern, segment, action))
                return segment;
        }
    }
    if (hasProperty(id)) {
        const AElement* pattern = getParent();
        return pattern != nullptr ? pattern->getChildIndex(this) : 0;
    }
    return -1;
}

void CSegment::combineExtrema(bool y, std::int32_t group, double& nearestNegative, double& smallestPositive,
    double& mostNegative, double& largestPositive)
{
    AElement* pattern = getParent();
    const std::int32_t count = pattern != nullptr ? pattern->getChildCount() : 1;
    for (std::int32_t k = 0; k < count; ++k) {
        const RcElementPtr element = pattern != nullptr ? pattern->getChildByNumber(k) : RcElementPtr(this);
        auto* segment = dynamic_cast<CSegment*>(element.get());
        if (segment == nullptr || (group >= 0 && segment->scalingGroup(y) != group))
            continue;
        nearestNegative = std::max(nearestNegative, segment->getExtremaLimit(eNearestNegative, y));
        mostNegative = std::min(mostNegative, segment->getExtremaLimit(eMostNegative, y));
        smallestPositive = std::min(smallestPositive, segment->getExtremaLimit(eSmallestPositive, y));
        largestPositive = std::max(largestPositive, segment->getExtremaLimit(eLargestPositive, y));
    }
}

void CSegment::findExtrema(bool y, double& nearestNegative, double& smallestPositive, double& mostNegative,
    double& largestPositive, std::int32_t groupIndex)
{
    const bool valid = getExtremaLimit(eNearestNegative, y) >= getExtremaLimit(eMostNegative, y)
        && getExtremaLimit(eLargestPositive, y) >= getExtremaLimit(eSmallestPositive, y);
    if (valid) {
        nearestNegative = getExtremaLimit(eNearestNegative, y);
        smallestPositive = getExtremaLimit(eSmallestPositive, y);
        mostNegative = getExtremaLimit(eMostNegative, y);
        largestPositive = getExtremaLimit(eLargestPositive, y);
    } else {
        nearestNegative = -100.0;
        smallestPositive = 100.0;
        mostNegative = -0.1;
        largestPositive = 0.1;
        fillExtremaCaches(y);
    }
    if (groupIndex < 0) {
        combineExtrema(y, -1, nearestNegative, smallestPositive, mostNegative, largestPositive);
        return;
    }
    // The group of the asking segment, by its index in the pattern.
    AElement* pattern = getParent();
    const RcElementPtr asking = pattern != nullptr ? pattern->getChildByNumber(groupIndex) : RcElementPtr(this);
    auto* segment = dynamic_cast<CSegment*>(asking.get());
    const std::int32_t group = segment != nullptr ? segment->scalingGroup(y) : -1;
    if (group >= 0)
        combineExtrema(y, group, nearestNegative, smallestPositive, mostNegative, largestPositive);
}

void CSegment::findCoordinateExtremaX(double& nearestNegative, double& smallestPositive, double& mostNegative,
    double& largestPositive, std::int32_t, std::int32_t segmentIndex)
{
    findExtrema(false, nearestNegative, smallestPositive, mostNegative, largestPositive, segmentIndex);
}

void CSegment::findCoordinateExtremaY(double& nearestNegative, double& smallestPositive, double& mostNegative,
    double& largestPositive, std::int32_t, std::int32_t segmentIndex)
{
    findExtrema(true, nearestNegative, smallestPositive, mostNegative, largestPositive, segmentIndex);
}

double CSegment::copyActionsShifted(double x, bool closeLoop)
{
    mActionCopies.clear();
    const std::int32_t n = getChildCount();
    double sum = 0.0;
    double before = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        CAction* action = actionOf(getChildByNumber(i));
        if (action == nullptr)
            continue;
        if (i == 0)
            action->setX(static_cast<float>(action->getX() + x));
        if (closeLoop && i == n - 1) {
            before = sum + action->getX();
            action->setX(static_cast<float>(-sum));
        }
        sum += action->getX();
        const RcElementPtr copy = action->makeDeepCopy();
        mActionCopies.add(copy.get());
    }
    return closeLoop ? before : 0.0;
}

RcElementPtr CSegment::getActionCopy(std::int32_t index) const { return mActionCopies.getAt(index); }

std::int32_t CSegment::getActionCopyCount() const { return mActionCopies.size(); }

bool CSegment::applyReferences(const CElementPointer& pointer, std::int32_t mode)
{
    CElementPointer own(pointer);
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    getElementIndexes(pattern, segment, action);
    own.setIndexes(pattern, segment, action);
    bool any = false;
    for (const RcOperandPtr& reference : { mWorkingRefOffX, mWorkingRefExtX, mWorkingRefExtY }) {
        if (reference)
            any = reference->resolveReferenceInformation(own, pointer, mode != 0, false) || any;
    }
    if (mRefProperty != nullptr) {
        for (const auto& entry : *mRefProperty)
            any = entry.second->resolveReferenceInformation(own, pointer, mode != 0, false) || any;
    }
    return any;
}

bool CSegment::getCurrentWidth(double& out)
{
    double scale = 0.0;
    const RcOperandPtr scaler = getScalerX();
    if (!scaler)
        return false;
    if (!scaler->getValue(scale))
        scale = 0.0;
    out = std::fabs(getBoundingRect().width() * scale);
    return true;
}

void CSegment::getExtentCorners(double& a, double& b, double& c, double& d)
{
    if (!hasReferenceX()) {
        if (AElement* pattern = getParent()) {
            pattern->getExtentCorners(a, b, c, d);
            return;
        }
    }
    const CExtent box = getBoundingRect();
    a = box.getLeft();
    b = box.getRight();
    c = getExtentFigure0();
    d = getExtentFigure2();
}

float CSegment::getFirstAbsoluteX()
{
    const CAction* action = actionOf(getChildByNumber(0));
    return action != nullptr ? action->getX() : 0.0F;
}

float CSegment::getLastAbsoluteX()
{
    const CAction* action = actionOf(getChildByNumber(getChildCount() - 1));
    return action != nullptr ? action->getX() : 0.0F;
}

float CSegment::getFirstAbsoluteY()
{
    const CAction* action = getChildCount() >= 2 ? actionOf(getChildByNumber(1)) : nullptr;
    return action != nullptr ? action->getY() : 0.0F;
}

float CSegment::getLastAbsoluteY()
{
    const CAction* action = actionOf(getChildByNumber(getChildCount() - 1));
    return action != nullptr ? action->getY() : 0.0F;
}

bool CSegment::getHeight(double& out)
{
    if (mWorkingRefExtY)
        return mWorkingRefExtY->getValue(out);
    if (!hasProperty(PARI::SEW_SEGMENT_CHANGE)) {
        if (const RcOperandPtr link = getControlLink(PARI::SEW_LMS_CURRENT_LENGTH)) {
            const PARI::CParameterPtr measured = link->getParameter();
            if (measured && measured->hasLayerValue(PARI::LAYER_TEMP)) {
                out = valueOf(measured);
                return true;
            }
            double sum = 0.0;
            for (std::int32_t i = 0; i < getChildCount(); ++i) {
                if (const CAction* action = actionOf(getChildByNumber(i)))
                    sum += action->getY();
            }
            double scale = 1.0;
            if (const RcOperandPtr scaler = getScalerY(); !scaler || !scaler->getValue(scale))
                scale = 1.0;
            out = sum * scale;
            return true;
        }
    }
    return mSegmentLength && mSegmentLength->getValue(out);
}

bool CSegment::hasReferenceX() const { return hasReferencedExtent(); }

bool CSegment::hasReferencedExtent() const { return mWorkingRefOffX || mWorkingRefExtX; }

void CSegment::setSegmentLengthOperand(RcOperandPtr operand) { mSegmentLength = std::move(operand); }

// --- reference properties ----------------------------------------------------

void CSegment::acquireRefProperties(PARI::CParamIdKeySet& ids) const
{
    ids.clear();
    if (mRefProperty == nullptr)
        return;
    for (const auto& entry : *mRefProperty)
        ids.insert(static_cast<PARI::PARAM_ID>(entry.first));
}

PARI::CParameterPtr CSegment::getPropertyCopy(PARI::PARAM_ID id) const
{
    const PARI::CParameterPtr own = getProperty(id);
    return own ? PARI::CParameterPtr(own->clone()) : PARI::CParameterPtr();
}

PARI::CParameterPtr CSegment::getPropertyOrReference(PARI::PARAM_ID id) const
{
    if (PARI::CParameterPtr own = getProperty(id))
        return own;
    const RcOperandPtr reference = getRefProperty(id);
    return reference ? reference->getParameter() : PARI::CParameterPtr();
}

RcOperandPtr CSegment::getRefExtX() const { return mWorkingRefExtX; }

RcOperandPtr CSegment::getRefExtY() const { return mWorkingRefExtY; }

RcOperandPtr CSegment::getRefOffX() const { return mWorkingRefOffX; }

RcOperandPtr CSegment::getRefProperty(PARI::PARAM_ID id) const
{
    return mRefProperty != nullptr ? mRefProperty->find(static_cast<std::uint32_t>(id)) : RcOperandPtr();
}

std::int32_t CSegment::getRefPropertyCount() const { return mRefProperty != nullptr ? mRefProperty->size() : 0; }

COperandMap* CSegment::getRefPropertyMap() const { return mRefProperty; }

bool CSegment::hasRefProperty(PARI::PARAM_ID id) const { return static_cast<bool>(getRefProperty(id)); }

bool CSegment::hasPropertyOrRefProperty(PARI::PARAM_ID id) const { return hasProperty(id) || hasRefProperty(id); }

void CSegment::setRefExtX(RcOperandPtr operand)
{
    mWorkingRefExtX = std::move(operand);
    mRefExtX = mWorkingRefExtX.get();
}

void CSegment::setRefExtY(RcOperandPtr operand)
{
    mWorkingRefExtY = std::move(operand);
    mRefExtY = mWorkingRefExtY.get();
}

void CSegment::setRefOffX(RcOperandPtr operand)
{
    mWorkingRefOffX = std::move(operand);
    mRefOffX = mWorkingRefOffX.get();
}

bool CSegment::setRefProperty(PARI::PARAM_ID id, RcOperandPtr operand)
{
    if (!operand || operand->getType() != eProperty || !operand->getParameter())
        return false;
    if (mRefProperty == nullptr) {
        mRefProperty = new COperandMap();
        mRefProperty->setOperandFactory(getOperandFactory());
    }
    return mRefProperty->set(static_cast<std::uint32_t>(id), std::move(operand));
}

void CSegment::setRefPropertyMap(COperandMap* map)
{
    if (map == nullptr || map->size() == 0 || map == mRefProperty)
        return;
    if (mRefProperty == nullptr) {
        mRefProperty = new COperandMap();
        mRefProperty->setOperandFactory(getOperandFactory());
    }
    for (const auto& entry : *map)
        mRefProperty->set(entry.first, RcOperandPtr(entry.second));
}

bool CSegment::removeRefProperty(PARI::PARAM_ID id)
{
    if (!hasRefProperty(id))
        return false;
    const bool removed = mRefProperty->remove(static_cast<std::uint32_t>(id));
    if (mRefProperty->size() == 0) {
        delete mRefProperty;
        mRefProperty = nullptr;
    }
    return removed;
}

void CSegment::positionText(std::string& out) const
{
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    getElementIndexes(pattern, segment, action);
    char text[64];
    std::snprintf(text, sizeof text, "Pattern: %d  Segment: %d", pattern, segment);
    out = text;
}

bool CSegment::resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second)
{
    CElementPointer own(pointer);
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    getElementIndexes(pattern, segment, action);
    if (const AElement* owner = getParent(); owner != nullptr && owner->getParent() != nullptr)
        own.setCombination(const_cast<AElement*>(owner->getParent()));
    own.setIndexes(pattern, segment, action);
    std::string where;
    positionText(where);
    std::int32_t failures = 0;
    const struct {
        const char* name;
        const RcOperandPtr& operand;
    } references[] = { { "RefOffX", mWorkingRefOffX }, { "RefExtX", mWorkingRefExtX }, { "RefExtY", mWorkingRefExtY } };
    for (const auto& reference : references) {
        if (reference.operand && !reference.operand->resolveReferenceInformation(own, pointer, first, second)) {
            ++failures;
            traceText(TCSI::eTraceWarning, std::string(reference.name) + "  -->  " + where);
        }
    }
    if (mRefProperty != nullptr) {
        for (const auto& entry : *mRefProperty) {
            const CElementPointer* at = entry.second->getElementPointer();
            if (second && (at == nullptr || at->getPatternNumber() != pointer.getPatternNumber()))
                continue;
            if (!entry.second->resolveReferenceInformation(own, pointer, first, second)) {
                ++failures;
                traceText(TCSI::eTraceInfo, "OK != pOperand->resolveReferenceInformation()  -->  " + where);
            }
        }
    }
    return failures == 0;
}

bool CSegment::resolveReverseReferenceInformation()
{
    std::string where;
    positionText(where);
    std::int32_t failures = 0;
    const struct {
        const char* text;
        const RcOperandPtr& operand;
    } references[] = { { "OK != RefOffX->resolveReverseReferenceInformation()  -->  ", mWorkingRefOffX },
        { "OK != RefExtX->resolveReverseReferenceInformation()  -->  ", mWorkingRefExtX },
        { "OK != RefExtY->resolveReverseReferenceInformation()  -->  ", mWorkingRefExtY } };
    for (const auto& reference : references) {
        if (reference.operand && !reference.operand->resolveReverseReferenceInformation()) {
            ++failures;
            traceText(TCSI::eTraceWarning, reference.text + where);
        }
    }
    if (mRefProperty != nullptr) {
        for (const auto& entry : *mRefProperty) {
            if (!entry.second->resolveReverseReferenceInformation()) {
                ++failures;
                traceText(TCSI::eTraceWarning, "OK != pOperand->resolveReverseReferenceInformation()  -->  " + where);
            }
        }
    }
    return failures == 0;
}

void CSegment::attachReferences()
{
    for (const RcOperandPtr& reference : { mWorkingRefExtX, mWorkingRefExtY, mWorkingRefOffX }) {
        if (reference)
            reference->attachToTree(this);
    }
    if (mRefProperty != nullptr)
        mRefProperty->attachToTree(this);
}

RcElementPtr CSegment::refPropertyOwner(PARI::PARAM_ID id, bool report)
{
    const RcOperandPtr reference = getRefProperty(id);
    if (!reference)
        return {};
    RcElementPtr owner = reference->getElement();
    if (!owner && report) {
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorReferencedOwner, id);
    }
    return owner;
}

RcOperandPtr CSegment::getRefPropertyControlLink(PARI::PARAM_ID id)
{
    const RcElementPtr owner = refPropertyOwner(id, true);
    return owner ? owner->getControlLink(id) : RcOperandPtr();
}

RcOperandPtr CSegment::getRefPropertyStateOutput(PARI::PARAM_ID id)
{
    const RcElementPtr owner = refPropertyOwner(id, true);
    return owner ? owner->getStateOutput(id) : RcOperandPtr();
}

bool CSegment::takeLink(AElement& element, PARI::PARAM_ID id, PARI::PARAM_ID ownId, bool stateOutput)
{
    RcOperandPtr link = stateOutput ? element.getStateOutput(id) : element.getControlLink(id);
    if (!link) {
        if (IErrorManager* errors = getErrorManager())
            errors->doError(USPI::eErrorReferencedControlLink, ownId);
        return false;
    }
    if (stateOutput) {
        dropStateOutput(ownId);
        addStateOutput(ownId, std::move(link));
    } else {
        dropControlLink(ownId);
        AElement::addControlLink(ownId, std::move(link));
    }
    return true;
}

bool CSegment::bindRefPropertyLinks()
{
    if (mRefProperty == nullptr)
        return true;
    bool ok = true;
    for (const auto& entry : *mRefProperty) {
        const auto id = static_cast<PARI::PARAM_ID>(entry.first);
        if (id == PARI::SEW_SEGMENT_SCALE_X || id == PARI::SEW_SEGMENT_SCALE_Y || id == PARI::SEW_SEGMENT_OFFSET_X)
            continue;
        RcOperandPtr link = getRefPropertyControlLink(id);
        if (!link) {
            if (IErrorManager* errors = getErrorManager())
                errors->doError(USPI::eErrorReferencedControlLink, id);
            ok = false;
            continue;
        }
        dropControlLink(id);
        AElement::addControlLink(id, std::move(link));
    }
    if (isCombinationMode())
        return ok;

    bool scaleX = true;
    if (getRefProperty(PARI::SEW_SEGMENT_SCALE_X)) {
        const RcElementPtr owner = refPropertyOwner(PARI::SEW_SEGMENT_SCALE_X, false);
        if (!owner) {
            if (IErrorManager* errors = getErrorManager())
                errors->doError(USPI::eErrorReferencedControlLink, PARI::SEW_SEGMENT_SCALE_X);
            scaleX = false;
        } else {
            // Both are looked for, so that every missing one is reported.
            const bool state = takeLink(*owner, PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_SEGMENT_SCALE_X, true);
            scaleX = takeLink(*owner, PARI::SEW_SCALE_X, PARI::SEW_SCALE_X, false) && state;
        }
        ok = scaleX && ok;
    }
    // Stored trees come from outside: a reference property whose element is
    // gone is error 33, not a fault of the program.
    const auto takeBoth = [&](PARI::PARAM_ID property, PARI::PARAM_ID control) {
        const RcElementPtr owner = refPropertyOwner(property, false);
        if (!owner) {
            if (IErrorManager* errors = getErrorManager())
                errors->doError(USPI::eErrorReferencedControlLink, property);
            return false;
        }
        const bool state = takeLink(*owner, property, property, true);
        return takeLink(*owner, control, control, false) && state;
    };
    if (scaleX && getRefProperty(PARI::SEW_SEGMENT_OFFSET_X))
        ok = takeBoth(PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_OFFSET_X) && ok;
    if (getRefProperty(PARI::SEW_SEGMENT_SCALE_Y))
        ok = takeBoth(PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_SCALE_Y) && ok;
    return ok;
}

bool CSegment::unbindRefPropertyLinks()
{
    if (mRefProperty != nullptr) {
        for (const auto& entry : *mRefProperty)
            dropControlLink(static_cast<PARI::PARAM_ID>(entry.first));
    }
    dropControlLink(PARI::SEW_SCALE_X);
    dropControlLink(PARI::SEW_SCALE_Y);
    dropControlLink(PARI::SEW_OFFSET_X);
    return true;
}

// --- kept values -------------------------------------------------------------

void CSegment::setAccumulatedValue(double value) { mAccumulatedValue = value; }

void CSegment::setStateFlag(bool flag) { mStateFlag = flag; }

std::int32_t CSegment::getRepeatMultiplier() const { return mRepeatMultiplier; }

void CSegment::setRepeatMultiplier(std::int32_t multiplier) { mRepeatMultiplier = multiplier; }

float CSegment::getFactor1() const { return mFactor1; }

void CSegment::setFactor1(float factor) { mFactor1 = factor; }

float CSegment::getFactor2() const { return mFactor2; }

void CSegment::setFactor2(float factor) { mFactor2 = factor; }

const CElementVector& CSegment::getBackupActions() const { return mBackupActions; }

CElementVector& CSegment::backupActions() { return mBackupActions; }

} // namespace USP
