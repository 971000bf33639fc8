#include "usp/usp/aadvancedelement.h"

#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/usptrace.h"

#include <cmath>
#include <cstdio>

namespace USP {

namespace {

    constexpr const char* kSource = "aadvancedelement";

    float roundToMilli(float value)
    {
        return static_cast<float>(std::round(static_cast<double>(value) * 1000.0) / 1000.0);
    }

    std::string withValue(const char* head, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%f", value);
        return std::string(head) + text + ")  base class does nothing";
    }

} // namespace

AAdvancedElement::AAdvancedElement(IElementFactory* factory, float x, float y, const char* title)
    : AElement(factory, x, y)
    , mChildren(factory)
    , mTitle(title != nullptr ? title : "")
{
}

AAdvancedElement::~AAdvancedElement()
{
    mPendingRepeatCondition.reset();
    mRepeatCondition.reset();
    mTranslatorX.reset();
    mTitle.clear();
    mScalerY.reset();
    mScalerX.reset();
    // A child that outlives its parent keeps no pointer to it.
    for (AElement* child : mChildren) {
        if (child->getParent() == this)
            child->setParent(nullptr);
    }
    mChildren.clear();
}

// --- children ----------------------------------------------------------------

void AAdvancedElement::addChild(AElement* child) { insertChild(child, mChildren.size()); }

void AAdvancedElement::insertChild(AElement* child, std::int32_t index)
{
    if (child == nullptr)
        return;
    const std::int32_t level = child->getType();
    if (level < 2)
        TCSI::assertFailed(kSource, __LINE__);
    if (level > 4)
        TCSI::assertFailed(kSource, __LINE__);
    if (level != getType() + 1)
        TCSI::assertFailed(kSource, __LINE__);
    child->setParent(this);
    mChildren.insertAt(child, index);
}

void AAdvancedElement::removeChild(AElement* child)
{
    if (child == nullptr || mChildren.indexOf(child) < 0)
        return;
    child->setParent(nullptr);
    mChildren.remove(child);
}

void AAdvancedElement::clearChildren() { mChildren.clear(); }

RcElementPtr AAdvancedElement::getChildByNumber(std::int32_t index) const { return mChildren.getAt(index); }

std::int32_t AAdvancedElement::getChildCount() const { return mChildren.size(); }

std::int32_t AAdvancedElement::getChildIndex(const AElement* child) const { return mChildren.indexOf(child); }

const CElementVector* AAdvancedElement::getChildren() const { return &mChildren; }

std::string* AAdvancedElement::getTitleSlot() { return &mTitle; }

CElementVector& AAdvancedElement::children() { return mChildren; }

std::int32_t AAdvancedElement::getDescendantCount() const
{
    std::int32_t count = 0;
    for (AElement* child : mChildren)
        count += child->getDescendantCount() + 1;
    return count;
}

std::int32_t AAdvancedElement::getElementCount(bool withChildren) const
{
    if (!withChildren)
        return 1;
    return 1 + mChildren.size();
}

AElement* AAdvancedElement::findElement(const AElement* element)
{
    if (element == this)
        return this;
    return mChildren.find(element);
}

void AAdvancedElement::relinkTree()
{
    relinkLevel();
    for (AElement* child : mChildren) {
        child->setParent(this);
        child->relinkTree();
    }
}

bool AAdvancedElement::hasReferenceTo(const CElementPointer& pointer, bool flag)
{
    bool found = false;
    for (AElement* child : mChildren)
        found = child->hasReferenceTo(pointer, flag) || found;
    return found;
}

void AAdvancedElement::retainChildren()
{
    mChildren.retainElements();
    for (AElement* child : mChildren)
        child->setParent(this);
}

void AAdvancedElement::reverseChildren(bool recursive)
{
    mChildren.reverse();
    if (!recursive)
        return;
    for (AElement* child : mChildren)
        child->reverseChildren(true);
}

void AAdvancedElement::collectActions(CElementVector& actions)
{
    for (AElement* child : mChildren)
        child->collectActions(actions);
}

void AAdvancedElement::collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const
{
    AElement::collectControlLinkIds(ids, recursive);
    if (!recursive)
        return;
    for (AElement* child : mChildren)
        child->collectControlLinkIds(ids, true);
}

void AAdvancedElement::collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const
{
    AElement::collectStateOutputIds(ids, recursive);
    if (!recursive)
        return;
    for (AElement* child : mChildren)
        child->collectStateOutputIds(ids, true);
}

void AAdvancedElement::setParameterNotifier(IParameterNotifier* notifier)
{
    AElement::setParameterNotifier(notifier);
    for (AElement* child : mChildren)
        child->setParameterNotifier(notifier);
}

// --- tree passes -------------------------------------------------------------

bool AAdvancedElement::prepareTree(bool force, bool recursive, bool childrenFirst)
{
    if (!recursive)
        return prepare(force);
    const auto children = [&]() {
        for (AElement* child : mChildren) {
            if (!child->prepareTree(force, true, childrenFirst))
                return false;
        }
        for (AElement* child : mChildren) {
            if (!child->bindAfterPrepare())
                return false;
        }
        return true;
    };
    if (childrenFirst)
        return children() && prepare(force);
    return prepare(force) && children();
}

bool AAdvancedElement::updateCountersInTree(bool recursive, bool childrenFirst, std::int32_t arg)
{
    if (!recursive)
        return resetCounters(arg);
    const auto children = [&]() {
        bool ok = true;
        for (AElement* child : mChildren)
            ok = child->updateCountersInTree(true, childrenFirst, arg) && ok;
        return ok;
    };
    if (childrenFirst) {
        const bool fromChildren = children();
        return resetCounters(arg) && fromChildren;
    }
    const bool own = resetCounters(arg);
    return children() && own;
}

bool AAdvancedElement::checkChildrenValues(bool recursive, bool childrenFirst)
{
    for (AElement* child : mChildren) {
        if (child == nullptr || !child->checkValuesTree(recursive, childrenFirst))
            return false;
    }
    return true;
}

bool AAdvancedElement::checkChildrenProcessed(bool recursive, bool childrenFirst)
{
    bool ok = true;
    for (AElement* child : mChildren)
        ok = child->checkProcessedTree(recursive, childrenFirst) && ok;
    return ok;
}

bool AAdvancedElement::resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second)
{
    bool ok = true;
    for (AElement* child : mChildren)
        ok = child->resolveReferenceInformation(pointer, first, second) && ok;
    return ok;
}

bool AAdvancedElement::resolveReverseReferenceInformation()
{
    bool ok = true;
    for (AElement* child : mChildren)
        ok = child->resolveReverseReferenceInformation() && ok;
    return ok;
}

// --- segment-only geometry ---------------------------------------------------

bool AAdvancedElement::getCurrentLength(double& out)
{
    reportMisuse(withValue("AAdvancedElement::getCurrentLength(", out), kSource, __LINE__);
    return false;
}

bool AAdvancedElement::getCurrentWidth(double& out)
{
    reportMisuse(withValue("AAdvancedElement::getCurrentWidth(", out), kSource, __LINE__);
    return false;
}

bool AAdvancedElement::getScaledExtendY(double&, double)
{
    reportMisuse("AAdvancedElement::getScaledExtendY()  nur in Segment!", kSource, __LINE__);
    return false;
}

bool AAdvancedElement::getScaledExtendY(double&)
{
    reportMisuse("AAdvancedElement::getScaledExtendY()  nur in Segment!", kSource, __LINE__);
    return false;
}

// --- title and extent figures ------------------------------------------------

bool AAdvancedElement::hasUserSettings()
{
    bool found = traceUserSettings(getPropertySet());
    for (AElement* child : mChildren) {
        if (child != nullptr)
            found = child->hasUserSettings() || found;
    }
    return found;
}

void AAdvancedElement::getTitle(std::string& out) const { out = mTitle; }

void AAdvancedElement::setTitle(const std::string& title)
{
    if (&title != &mTitle)
        mTitle = title;
}

float AAdvancedElement::getExtentFigure0() const { return mExtentFigures[eExtentMinX]; }

float AAdvancedElement::getExtentFigure1() const { return mExtentFigures[eExtentLargestXStep]; }

float AAdvancedElement::getExtentFigure2() const { return mExtentFigures[eExtentMaxX]; }

float AAdvancedElement::getExtentFigure3() const { return mExtentFigures[eExtentMinFFX]; }

float AAdvancedElement::getExtentFigure4() const { return mExtentFigures[eExtentLargestFFXSpan]; }

float AAdvancedElement::getExtentFigure5() const { return mExtentFigures[eExtentMaxFFX]; }

float AAdvancedElement::getExtentFigure6() const { return mExtentFigures[eExtentMinY]; }

float AAdvancedElement::getExtentFigure7() const { return mExtentFigures[eExtentLargestAbsY]; }

float AAdvancedElement::getExtentFigure8() const { return mExtentFigures[eExtentLargestYStep]; }

float AAdvancedElement::getExtentFigure9() const { return mExtentFigures[eExtentMaxY]; }

void AAdvancedElement::setExtentFigure1(float x) { mExtentFigures[eExtentLargestXStep] = roundToMilli(x); }

void AAdvancedElement::setExtentFigure4(float x) { mExtentFigures[eExtentLargestFFXSpan] = roundToMilli(x); }

void AAdvancedElement::setExtentFigure7(float x) { mExtentFigures[eExtentLargestAbsY] = roundToMilli(x); }

void AAdvancedElement::setExtentFigure8(float x) { mExtentFigures[eExtentLargestYStep] = roundToMilli(x); }

void AAdvancedElement::setExtentFigure(EExtentFigure figure, float value) { mExtentFigures[figure] = value; }

void AAdvancedElement::resetExtentMaxima()
{
    setExtentFigure1(-1.0F);
    setExtentFigure8(-1.0F);
}

bool AAdvancedElement::hasUndefinedExtent() const
{
    return mExtentFigures[eExtentLargestXStep] < 0.0F || mExtentFigures[eExtentLargestYStep] < 0.0F;
}

CExtent AAdvancedElement::getBoundingRect() const { return mBoundingRect; }

CExtent& AAdvancedElement::boundingRect() { return mBoundingRect; }

CExtentPoint AAdvancedElement::getStartPoint() const { return mStartPoint; }

CExtentPoint AAdvancedElement::getEndPoint() const { return mEndPoint; }

void AAdvancedElement::setStartPoint(const CExtentPoint& point) { mStartPoint = point; }

void AAdvancedElement::setEndPoint(const CExtentPoint& point) { mEndPoint = point; }

bool AAdvancedElement::hasSkippedAction() const { return mHasSkippedAction; }

void AAdvancedElement::setHasSkippedAction(bool skipped) { mHasSkippedAction = skipped; }

std::int32_t AAdvancedElement::getMaxSpeed() const { return mMaxSpeed; }

void AAdvancedElement::setMaxSpeed(std::int32_t speed) { mMaxSpeed = speed; }

float AAdvancedElement::getAuxValue() const { return mAuxValue; }

void AAdvancedElement::setAuxValue(float value) { mAuxValue = value; }

bool AAdvancedElement::isAdvanced() const { return true; }

double AAdvancedElement::getExtremaLimit(EExtremaLimit which, bool y) const { return mExtremaLimits[which][y ? 1 : 0]; }

void AAdvancedElement::setExtremaLimit(EExtremaLimit which, bool y, double value)
{
    mExtremaLimits[which][y ? 1 : 0] = value;
}

// --- operands and repetition -------------------------------------------------

RcOperandPtr AAdvancedElement::getScalerX() const { return mScalerX; }

RcOperandPtr AAdvancedElement::getScalerY() const { return mScalerY; }

RcOperandPtr AAdvancedElement::getTranslatorX() const { return mTranslatorX; }

void AAdvancedElement::setScalerX(RcOperandPtr scaler) { mScalerX = std::move(scaler); }

void AAdvancedElement::setScalerY(RcOperandPtr scaler) { mScalerY = std::move(scaler); }

void AAdvancedElement::setTranslatorX(RcOperandPtr translator) { mTranslatorX = std::move(translator); }

RcRepeatConditionPtr AAdvancedElement::getMyRepeatCondition() const { return mRepeatCondition; }

RcRepeatConditionPtr AAdvancedElement::getPendingRepeatCondition() const { return mPendingRepeatCondition; }

void AAdvancedElement::setPendingRepeatCondition(RcRepeatConditionPtr condition)
{
    mPendingRepeatCondition = std::move(condition);
}

void AAdvancedElement::installPendingRepeatCondition()
{
    mRepeatCondition = std::move(mPendingRepeatCondition);
    mPendingRepeatCondition.reset();
}

bool AAdvancedElement::needsRepeat() { return mRepeatCondition && !mRepeatCondition->isFulfilled(); }

bool AAdvancedElement::needsRepeatForLength()
{
    double length = 0.0;
    double scale = 0.0;
    if (mScalerY && mScalerY->getValue(scale))
        length = static_cast<double>(mEndPoint.getY()) * scale;
    return mRepeatCondition && !mRepeatCondition->isFulfilledAfter(length);
}

bool AAdvancedElement::hasRepeatCondition() const { return static_cast<bool>(mRepeatCondition); }

void AAdvancedElement::resetRepeatCondition()
{
    if (mRepeatCondition)
        mRepeatCondition->reset();
}

void AAdvancedElement::stepRepeatCondition()
{
    if (mRepeatCondition && mRepeatCondition->step())
        onRepeatConditionStepped();
}

void AAdvancedElement::onRepeatConditionStepped() {}

bool AAdvancedElement::isReverseYAllowed(PARI::PARAM_ID id)
{
    if (id != PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED && id != PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED)
        return true;
    const RcOperandPtr output = findStateOutput(id);
    const PARI::CParameterPtr parameter = output ? output->getParameter() : PARI::CParameterPtr();
    if (!parameter)
        return true;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    bool on = false;
    return value == nullptr || !value->readBool(on) || !on;
}

double AAdvancedElement::carriedRemainder(double count, double previous, double remainder)
{
    if (count == 0.0)
        return 0.0;
    const double left = count + remainder - previous;
    if (left >= count)
        return count;
    return left > 0.0 ? left : 1.0;
}

} // namespace USP
