#include "usp/usp/aadvancedelement.h"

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
    : AElement(factory, x, y), m_children(factory), m_title(title != nullptr ? title : "")
{
}

AAdvancedElement::~AAdvancedElement()
{
    m_pendingRepeatCondition.reset();
    m_repeatCondition.reset();
    m_translatorX.reset();
    m_title.clear();
    m_scalerY.reset();
    m_scalerX.reset();
    // A child that outlives its parent keeps no pointer to it.
    for (AElement* child : m_children) {
        if (child->getParent() == this)
            child->setParent(nullptr);
    }
    m_children.clear();
}

// --- children ----------------------------------------------------------------

void AAdvancedElement::addChild(AElement* child)
{
    insertChild(child, m_children.size());
}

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
    m_children.insertAt(child, index);
}

void AAdvancedElement::removeChild(AElement* child)
{
    if (child == nullptr || m_children.indexOf(child) < 0)
        return;
    child->setParent(nullptr);
    m_children.remove(child);
}

void AAdvancedElement::clearChildren()
{
    m_children.clear();
}

RcElementPtr AAdvancedElement::getChildByNumber(std::int32_t index) const
{
    return m_children.getAt(index);
}

std::int32_t AAdvancedElement::getChildCount() const
{
    return m_children.size();
}

std::int32_t AAdvancedElement::getChildIndex(const AElement* child) const
{
    return m_children.indexOf(child);
}

const CElementVector* AAdvancedElement::getChildren() const
{
    return &m_children;
}

std::string* AAdvancedElement::getTitleSlot()
{
    return &m_title;
}

CElementVector& AAdvancedElement::children()
{
    return m_children;
}

std::int32_t AAdvancedElement::getDescendantCount() const
{
    std::int32_t count = 0;
    for (AElement* child : m_children)
        count += child->getDescendantCount() + 1;
    return count;
}

std::int32_t AAdvancedElement::getElementCount(bool withChildren) const
{
    if (!withChildren)
        return 1;
    return 1 + m_children.size();
}

AElement* AAdvancedElement::findElement(const AElement* element)
{
    if (element == this)
        return this;
    return m_children.find(element);
}

void AAdvancedElement::relinkTree()
{
    relinkLevel();
    for (AElement* child : m_children) {
        child->setParent(this);
        child->relinkTree();
    }
}

bool AAdvancedElement::hasReferenceTo(const CElementPointer& pointer, bool flag)
{
    bool found = false;
    for (AElement* child : m_children)
        found = child->hasReferenceTo(pointer, flag) || found;
    return found;
}

void AAdvancedElement::retainChildren()
{
    m_children.retainElements();
    for (AElement* child : m_children)
        child->setParent(this);
}

void AAdvancedElement::reverseChildren(bool recursive)
{
    m_children.reverse();
    if (!recursive)
        return;
    for (AElement* child : m_children)
        child->reverseChildren(true);
}

void AAdvancedElement::collectActions(CElementVector& actions)
{
    for (AElement* child : m_children)
        child->collectActions(actions);
}

void AAdvancedElement::collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const
{
    AElement::collectControlLinkIds(ids, recursive);
    if (!recursive)
        return;
    for (AElement* child : m_children)
        child->collectControlLinkIds(ids, true);
}

void AAdvancedElement::collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const
{
    AElement::collectStateOutputIds(ids, recursive);
    if (!recursive)
        return;
    for (AElement* child : m_children)
        child->collectStateOutputIds(ids, true);
}

void AAdvancedElement::setParameterNotifier(IParameterNotifier* notifier)
{
    AElement::setParameterNotifier(notifier);
    for (AElement* child : m_children)
        child->setParameterNotifier(notifier);
}

// --- tree passes -------------------------------------------------------------

bool AAdvancedElement::prepareTree(bool force, bool recursive, bool childrenFirst)
{
    if (!recursive)
        return prepare(force);
    const auto children = [&]() {
        for (AElement* child : m_children) {
            if (!child->prepareTree(force, true, childrenFirst))
                return false;
        }
        for (AElement* child : m_children) {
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
        for (AElement* child : m_children)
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
    for (AElement* child : m_children) {
        if (child == nullptr || !child->checkValuesTree(recursive, childrenFirst))
            return false;
    }
    return true;
}

bool AAdvancedElement::checkChildrenProcessed(bool recursive, bool childrenFirst)
{
    bool ok = true;
    for (AElement* child : m_children)
        ok = child->checkProcessedTree(recursive, childrenFirst) && ok;
    return ok;
}

bool AAdvancedElement::resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second)
{
    bool ok = true;
    for (AElement* child : m_children)
        ok = child->resolveReferenceInformation(pointer, first, second) && ok;
    return ok;
}

bool AAdvancedElement::resolveReverseReferenceInformation()
{
    bool ok = true;
    for (AElement* child : m_children)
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

void AAdvancedElement::getTitle(std::string& out) const
{
    out = m_title;
}

void AAdvancedElement::setTitle(const std::string& title)
{
    if (&title != &m_title)
        m_title = title;
}

float AAdvancedElement::getExtentFigure0() const
{
    return m_extentFigures[eExtentMinX];
}

float AAdvancedElement::getExtentFigure1() const
{
    return m_extentFigures[eExtentLargestXStep];
}

float AAdvancedElement::getExtentFigure2() const
{
    return m_extentFigures[eExtentMaxX];
}

float AAdvancedElement::getExtentFigure3() const
{
    return m_extentFigures[eExtentMinFFX];
}

float AAdvancedElement::getExtentFigure4() const
{
    return m_extentFigures[eExtentLargestFFXSpan];
}

float AAdvancedElement::getExtentFigure5() const
{
    return m_extentFigures[eExtentMaxFFX];
}

float AAdvancedElement::getExtentFigure6() const
{
    return m_extentFigures[eExtentMinY];
}

float AAdvancedElement::getExtentFigure7() const
{
    return m_extentFigures[eExtentLargestAbsY];
}

float AAdvancedElement::getExtentFigure8() const
{
    return m_extentFigures[eExtentLargestYStep];
}

float AAdvancedElement::getExtentFigure9() const
{
    return m_extentFigures[eExtentMaxY];
}

void AAdvancedElement::setExtentFigure1(float x)
{
    m_extentFigures[eExtentLargestXStep] = roundToMilli(x);
}

void AAdvancedElement::setExtentFigure4(float x)
{
    m_extentFigures[eExtentLargestFFXSpan] = roundToMilli(x);
}

void AAdvancedElement::setExtentFigure7(float x)
{
    m_extentFigures[eExtentLargestAbsY] = roundToMilli(x);
}

void AAdvancedElement::setExtentFigure8(float x)
{
    m_extentFigures[eExtentLargestYStep] = roundToMilli(x);
}

void AAdvancedElement::setExtentFigure(EExtentFigure figure, float value)
{
    m_extentFigures[figure] = value;
}

void AAdvancedElement::resetExtentMaxima()
{
    setExtentFigure1(-1.0F);
    setExtentFigure8(-1.0F);
}

bool AAdvancedElement::hasUndefinedExtent() const
{
    return m_extentFigures[eExtentLargestXStep] < 0.0F || m_extentFigures[eExtentLargestYStep] < 0.0F;
}

CExtent AAdvancedElement::getBoundingRect() const
{
    return m_boundingRect;
}

CExtent& AAdvancedElement::boundingRect()
{
    return m_boundingRect;
}

CExtentPoint AAdvancedElement::getStartPoint() const
{
    return m_startPoint;
}

CExtentPoint AAdvancedElement::getEndPoint() const
{
    return m_endPoint;
}

void AAdvancedElement::setStartPoint(const CExtentPoint& point)
{
    m_startPoint = point;
}

void AAdvancedElement::setEndPoint(const CExtentPoint& point)
{
    m_endPoint = point;
}

bool AAdvancedElement::hasSkippedAction() const
{
    return m_hasSkippedAction;
}

void AAdvancedElement::setHasSkippedAction(bool skipped)
{
    m_hasSkippedAction = skipped;
}

std::int32_t AAdvancedElement::getMaxSpeed() const
{
    return m_maxSpeed;
}

void AAdvancedElement::setMaxSpeed(std::int32_t speed)
{
    m_maxSpeed = speed;
}

float AAdvancedElement::getAuxValue() const
{
    return m_auxValue;
}

void AAdvancedElement::setAuxValue(float value)
{
    m_auxValue = value;
}

bool AAdvancedElement::isAdvanced() const
{
    return true;
}

double AAdvancedElement::getExtremaLimit(EExtremaLimit which, bool y) const
{
    return m_extremaLimits[which][y ? 1 : 0];
}

void AAdvancedElement::setExtremaLimit(EExtremaLimit which, bool y, double value)
{
    m_extremaLimits[which][y ? 1 : 0] = value;
}

// --- operands and repetition -------------------------------------------------

RcOperandPtr AAdvancedElement::getScalerX() const
{
    return m_scalerX;
}

RcOperandPtr AAdvancedElement::getScalerY() const
{
    return m_scalerY;
}

RcOperandPtr AAdvancedElement::getTranslatorX() const
{
    return m_translatorX;
}

void AAdvancedElement::setScalerX(RcOperandPtr scaler)
{
    m_scalerX = std::move(scaler);
}

void AAdvancedElement::setScalerY(RcOperandPtr scaler)
{
    m_scalerY = std::move(scaler);
}

void AAdvancedElement::setTranslatorX(RcOperandPtr translator)
{
    m_translatorX = std::move(translator);
}

RcRepeatConditionPtr AAdvancedElement::getMyRepeatCondition() const
{
    return m_repeatCondition;
}

RcRepeatConditionPtr AAdvancedElement::getPendingRepeatCondition() const
{
    return m_pendingRepeatCondition;
}

void AAdvancedElement::setPendingRepeatCondition(RcRepeatConditionPtr condition)
{
    m_pendingRepeatCondition = std::move(condition);
}

void AAdvancedElement::installPendingRepeatCondition()
{
    m_repeatCondition = std::move(m_pendingRepeatCondition);
    m_pendingRepeatCondition.reset();
}

bool AAdvancedElement::needsRepeat()
{
    return m_repeatCondition && !m_repeatCondition->isFulfilled();
}

bool AAdvancedElement::needsRepeatForLength()
{
    double length = 0.0;
    double scale = 0.0;
    if (m_scalerY && m_scalerY->getValue(scale))
        length = static_cast<double>(m_endPoint.getY()) * scale;
    return m_repeatCondition && !m_repeatCondition->isFulfilledAfter(length);
}

bool AAdvancedElement::hasRepeatCondition() const
{
    return static_cast<bool>(m_repeatCondition);
}

void AAdvancedElement::resetRepeatCondition()
{
    if (m_repeatCondition)
        m_repeatCondition->reset();
}

void AAdvancedElement::stepRepeatCondition()
{
    if (m_repeatCondition && m_repeatCondition->step())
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
    return value == nullptr || value->isEmpty() || !value->getBool();
}

} // namespace USP
