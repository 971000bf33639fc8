/*
 * Implements the stitch at the bottom of the element tree: how it is stored, copied, checked,
 * prepared and allocated. Preparation is a chain of link steps that stops at the first failure,
 * while the release runs each of its steps whatever the others answer. The links and properties
 * are kept by the base class, and questions about reference and sideways motion go on to the
 * parent.
 */
#include "usp/usp/caction.h"

#include "frame/mmu/cpagedpool.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"
#include "usp/usp/celementvector.h"
#include "usp/usp/ielementfactory.h"
#include "usp/usp/ierrormanager.h"

namespace USP {

CAction::CAction(IElementFactory* factory, float x, float y, bool flag)
    : AElement(factory, x, y)
    , mMarked(flag)
{
}

CAction::~CAction() = default;

// The blocks are exactly as large as a CAction. A derived class with members of its own would
// inherit this operator and ask for a size the pool is not made for.
void* CAction::operator new(std::size_t size) { return getPagedPool().allocate(size); }

void CAction::operator delete(void* block) { getPagedPool().release(block); }

MMU::CPagedPool& CAction::getPagedPool()
{
    // Never taken down: actions of static objects may go back at exit.
    static MMU::CPagedPool* const pool = new MMU::CPagedPool(sizeof(CAction));
    return *pool;
}

std::uint16_t CAction::getObjectId() const { return 0; }

std::int32_t CAction::getVersion() const { return 0; }

void CAction::setObjectId(std::uint16_t) {}

void CAction::setVersion(std::int32_t) {}

const char* CAction::getClassName() const { return "Action"; }

// The order of these calls is the order in the stored form, so moving one changes the format. The
// argument false marks an attribute as optional; without it, as for X and Y, a missing attribute
// is a read error.
void CAction::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<float> x("X", &mX);
    sink.addSimpleAttribute(x);
    SERI::CSimpleAttribute<float> y("Y", &mY);
    sink.addSimpleAttribute(y);
    SERI::CSimpleAttribute<float> ffx("FFX", &mFfx, false);
    sink.addSimpleAttribute(ffx);
    SERI::CSimpleAttribute<float> npx("npx", &mNpx, false);
    sink.addSimpleAttribute(npx);
    SERI::CSimpleAttribute<float> npy("npy", &mNpy, false);
    sink.addSimpleAttribute(npy);
    SERI::CComplexAttribute property("Property", getPropertySetSlot(), getElementFactory());
    sink.addComplexAttribute(property);
}

void CAction::readFrom(SERI::IInputStreamer& streamer)
{
    streamAttributes(streamer);
    addDefaultProperties();
}

std::int32_t CAction::getType() const { return 4; }

// Answers an empty pointer when there is no factory or the factory makes no action.
RcElementPtr CAction::makeDeepCopy() const
{
    IElementFactory* factory = getElementFactory();
    CAction* copy = factory != nullptr ? factory->createAction() : nullptr;
    if (copy == nullptr)
        return {};
    // Takes hold of the copy before it is filled, so it is released even if a later step throws.
    RcElementPtr held(copy);
    if (const PARI::CRwParamSet* properties = getPropertySet(); properties != nullptr && properties->getSize() > 0)
        copy->copyPropertySet(*properties);
    copy->setX(mX);
    copy->setFFX(mFfx);
    copy->setY(mY);
    return held;
}

void CAction::addChild(AElement* child) { AElement::addChild(child); }

void CAction::collectActions(CElementVector& actions) { actions.add(this); }

void CAction::getTitle(std::string& out) const { out = "action (const title)"; }

void CAction::setTitle(const std::string& title) { mLabel = title; }

const std::string& CAction::getLabel() const { return mLabel; }

// The needed angle is looked for on the action itself, so one on the segment does not count. The
// second check stands to the left of the && and therefore runs and reports even when the base
// check has failed.
bool CAction::checkValues()
{
    bool ok = AElement::checkValues();
    if (hasProperty(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING))
        ok = checkNeededProperty(
                 PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, PARI::SEW_PATTERN_ORIENTATION_ANGLE, true)
            && ok;
    return ok;
}

bool CAction::checkProcessed()
{
    if (isPrepared())
        return true;
    std::string text;
    getElementInfo(text);
    text = " ElementName = Action,  " + text;
    // Without an error manager the failure shows only in the return value.
    if (IErrorManager* errors = getErrorManager())
        errors->doError(USPI::eErrorElementNotProcessed, text.c_str());
    return false;
}

bool CAction::resetCounters(std::int32_t) { return true; }

CExtentPoint CAction::getStartPoint() const { return { mX, mY }; }

CExtentPoint CAction::getEndPoint() const { return { mX, mY }; }

bool CAction::hasReferenceX() const { return getParent() != nullptr && getParent()->hasReferenceX(); }

bool CAction::hasSidewayMotion() const { return getParent() != nullptr && getParent()->hasSidewayMotion(); }

bool CAction::hasUserSettings() { return traceUserSettings(getPropertySet()); }

bool CAction::isMarked() const { return mMarked; }

// The answer is true in any case, so this step cannot stop the chain in doPrepare.
bool CAction::linkActionBalance()
{
    linkStateOutput(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED);
    linkStateOutput(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
    return true;
}

bool CAction::unlinkActionBalance()
{
    dropStateOutput(PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED);
    dropStateOutput(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED);
    return true;
}

// The order matters: the balance flags become state outputs before the remaining properties are
// linked, which keeps them from being linked as control inputs too. The triple stitch flag comes
// afterwards and so ends up as both.
bool CAction::doPrepare()
{
    const bool ok = checkValues() && linkBreakAtEnd() && linkActionBalance() && linkThreadTension()
        && linkRemainingProperties() && linkSuppressTripleStitch();
    // Runs even when the chain above stopped early, and has no influence on the result.
    registerParameterKeys();
    return ok;
}

// Each call stands before the && so that it runs even after an earlier step has failed; ok only
// gathers the answers.
bool CAction::doUnprepare()
{
    bool ok = unlinkBreakAtEnd();
    ok = unlinkActionBalance() && ok;
    ok = clearKeyLists() && ok;
    ok = unlinkThreadTension() && ok;
    ok = unlinkSuppressTripleStitch() && ok;
    return ok;
}

} // namespace USP
