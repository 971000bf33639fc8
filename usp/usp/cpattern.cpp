/*
 * Gives the pattern level its identity, its stored form, its deep copy and queries that are
 * answered from its members, properties, segments and actions. describe binds title, properties
 * and segments to the pattern's own storage, and readFrom runs it on the stream before it takes
 * over the children, centres them and adds defaults. The deep copy comes from the element factory
 * and rebuilds the tree segment by segment. Requests that concern the running machine are handed
 * to the parameter notifier instead of being written to the properties.
 */
#include "usp/usp/cpattern.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/caction.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/usp/patternvalues.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>

namespace USP {

using namespace patternvalues;

namespace {
    constexpr const char* kSource = "usp/cpattern";
} // namespace

CPattern::CPattern(IElementFactory* factory, float x, float y)
    : AAdvancedElement(factory, x, y, "(pattern)")
{
}

CPattern::~CPattern()
{
    // A link held elsewhere can outlive the pattern and would still notify it, so the observation
    // ends before the members go.
    forgetOwnLinks();
    mRepeatCountSnapshot.reset();
}

void* CPattern::operator new(std::size_t size) { return getPagedPool().allocate(size); }

void CPattern::operator delete(void* block) { getPagedPool().release(block); }

MMU::CPagedPool& CPattern::getPagedPool()
{
    // Never taken down: patterns of static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CPattern));
    return *pool;
}

// --- the stored form and identity --------------------------------------------

const char* CPattern::getClassName() const { return "Pattern"; }

void CPattern::describe(SERI::ISerContext& sink)
{
    // The attributes work on the pattern's own slots, which is why readFrom can fill the pattern
    // through this same method.
    SERI::CSimpleAttribute<std::string> title("Title", getTitleSlot());
    sink.addSimpleAttribute(title);
    SERI::CComplexAttribute property("Property", getPropertySetSlot(), getElementFactory());
    sink.addComplexAttribute(property);
    children().describeElements(sink, "Child");
}

void CPattern::readFrom(SERI::IInputStreamer& streamer)
{
    SERI::ISerContext& sink = streamer.beginAttributes();
    describe(sink);
    streamer.endAttributes();
    // The children exist only once the attributes are read, so this and the centring must follow
    // endAttributes.
    retainChildren();
    copyActionsShifted(0.0, false);
    addDefaultProperties();
}

std::uint16_t CPattern::getObjectId() const { return mObjectId; }

std::int32_t CPattern::getVersion() const { return mVersion; }

void CPattern::setObjectId(std::uint16_t id) { mObjectId = id; }

void CPattern::setVersion(std::int32_t version) { mVersion = version; }

std::int32_t CPattern::getType() const { return 2; }

RcElementPtr CPattern::makeDeepCopy() const
{
    const TCSI::CTimeTrace scope(getTraceArea(), TCSI::eTraceInfo, TCSI::eKindIn, "USP::CPattern::makeDeepCopy()");
    IElementFactory* factory = getElementFactory();
    CPattern* copy = factory != nullptr ? factory->createPattern() : nullptr;
    if (copy == nullptr)
        return {};
    // Counted from here on, so an early end releases the half-made copy.
    RcElementPtr held(copy);
    copy->setObjectId(mObjectId);
    if (const PARI::CRwParamSet* properties = getPropertySet(); properties != nullptr && properties->getSize() > 0)
        copy->copyPropertySet(*properties);
    std::string title;
    getTitle(title);
    copy->setTitle(title);
    // The segments are copied in their present order and state, so the flag that describes that
    // state has to go with them.
    copy->mReversed = mReversed;
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (AElement* segment = segmentAt(i, __LINE__)) {
            const RcElementPtr twin = segment->makeDeepCopy();
            if (twin)
                copy->addChild(twin.get());
        }
    }
    return held;
}

AElement* CPattern::segmentAt(std::int32_t index, std::int32_t line) const
{
    // The counted pointer ends with this statement. The pattern's own count keeps the segment
    // alive, so the result is good only while the segment stays a child.
    AElement* segment = getChildByNumber(index).get();
    if (segment == nullptr)
        TCSI::assertFailed(kSource, line);
    return segment;
}

// --- simple queries ------------------------------------------------------------

double CPattern::getPatternValue() { return mPatternValue; }

void CPattern::setPatternValue(double value) { mPatternValue = value; }

float CPattern::getFirstAbsoluteX() { return mFirstAbsoluteX; }

float CPattern::getLastAbsoluteX() { return mLastAbsoluteX; }

void CPattern::setFirstAbsoluteX(float x) { mFirstAbsoluteX = x; }

void CPattern::setLastAbsoluteX(float x) { mLastAbsoluteX = x; }

bool CPattern::isReversed() const { return mReversed; }

bool CPattern::isSegmentOrderReversed() const { return mSegmentOrderReversed; }

bool CPattern::isOffsetBalancePattern() const
{
    // Without the property valueOf answers false and the type is not looked at.
    double type = 0.0;
    return valueOf(getProperty(PARI::SEW_PATTERN_TYPE), type) && type == 44.0;
}

bool CPattern::hasSidewayMotion() const
{
    return valueOr(getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION), 0.0) != 0.0;
}

bool CPattern::isMirroredVertically(bool askParent) const
{
    return askParent && getParent() != nullptr && getParent()->isMirroredVertically(true);
}

bool CPattern::hasFabricFeedX() const
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        // An empty slot is passed over in silence here, while segmentAt would report it.
        for (std::int32_t k = 0; segment != nullptr && k < segment->getChildCount(); ++k) {
            const auto* action = dynamic_cast<const CAction*>(segment->getChildByNumber(k).get());
            if (action != nullptr && std::fabs(action->getFFX()) > 0.0F)
                return true;
        }
    }
    return false;
}

bool CPattern::hasElongationStyleOne() const
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        double style = 0.0;
        if (segment != nullptr && valueOf(segment->getProperty(PARI::SEW_ELONGATION_STYLE), style) && style == 1.0)
            return true;
    }
    return false;
}

bool CPattern::hasReferenceX() const
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        const AElement* segment = getChildByNumber(i).get();
        if (segment != nullptr && segment->hasReferenceX())
            return true;
    }
    return false;
}

void CPattern::getLargestStepAndAmplitude(double& step, double& amplitude) const
{
    step = static_cast<double>(std::fabs(getExtentFigure1()));
    amplitude = static_cast<double>(std::fabs(getExtentFigure7()));
}

void CPattern::resetSegmentState()
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        if (AElement* segment = segmentAt(i, __LINE__))
            segment->resetSegmentState();
    }
}

void CPattern::clearRepeatFlags()
{
    for (std::int32_t i = 0; i < getChildCount(); ++i) {
        AElement* segment = segmentAt(i, __LINE__);
        if (segment != nullptr && segment->hasRepeatCondition()) {
            if (const RcRepeatConditionPtr condition = segment->getMyRepeatCondition())
                condition->setFlag(false);
        }
    }
}

void CPattern::clearSecuringStitchRequest()
{
    if (!hasProperty(PARI::SEW_INSERT_SECURING_STITCHES))
        return;
    // The change is made on a copy and offered to the notifier. The pattern's own property keeps
    // its value, and without a notifier nothing changes at all.
    const PARI::CParameterPtr copy = getPropertyCopy(PARI::SEW_INSERT_SECURING_STITCHES);
    if (!copy)
        return;
    copy->setTempBool(false);
    if (IParameterNotifier* notifier = getParameterNotifier())
        notifier->setControlLinkValue(copy.get(), true, true, -1, -1, -1, PARI::LAYER_TEMP, false);
}

void CPattern::commitTemporaryValues(bool toDefault)
{
    // This has to run before the base commits: the commit to the defaults moves the temporary
    // tension into the default layer, and the difference measured below would then be gone.
    if (toDefault) {
        removePropertyParameter(PARI::SEW_PATTERN_NUMBER);
        const PARI::CParameterPtr tension = getProperty(PARI::SEW_THREAD_TENSION);
        bool dependent = false;
        // The backup needs a tension, a strategy other than 0 and a dependency parameter that can
        // be read and is true.
        if (tension && valueOr(getProperty(PARI::SEW_THREAD_TENSION_STRATEGY), 0.0) != 0.0
            && PARI::getBoolParameterValue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_SL_SW_IS_ACTIV, dependent) && dependent) {
            const double current = valueOr(tension, 0.0);
            // With a default of 2.0, a tension of 2.005 differs by 0.005 and leaves no backup,
            // while 2.5 leaves one holding 2.5.
            if (std::fabs(current - defaultOf(tension)) >= 0.01)
                addPropertyParameter(new PARI::CParameter(
                    PARI::SEW_THREAD_TENSION_BACKUP, new PARI::CVariant(static_cast<float>(current))));
        }
    }
    AAdvancedElement::commitTemporaryValues(toDefault);
}

double CPattern::getScaleFactorX() const { return mScaleFactorX; }

double CPattern::getScaleFactorY() const { return mScaleFactorY; }

bool CPattern::isTransformExempt() const { return mTransformExempt; }

// --- what the compiler asks of the level ------------------------------------

bool CPattern::getExtremaX(double& minX, double& maxX) const
{
    // The outputs stay as the caller set them when the extent is not known yet.
    if (hasUndefinedExtent())
        return false;
    minX = static_cast<double>(getExtentFigure0());
    maxX = static_cast<double>(getExtentFigure2());
    return true;
}

} // namespace USP
