/*
 * Makes, copies and merges stitch commands whose memory comes from one process-wide pool, and
 * copies command lists by cloning their entries. Creation only checks the feeds and the type and
 * keeps X as given; rounding and the X range come in with cloning, the setters and accumulation.
 * The parameter set is made on first need, so a null set simply means no parameters.
 */
#include "usp/usp/ccommand.h"

#include "frame/bti/numerichelpers.h"
#include "parameters/pari/crwparamset.h"
#include "usp/usp/ccommandpool.h"
#include "usp/usp/usptrace.h"

#include <string>

namespace USP {

namespace {

    constexpr double kStep = 0.001;

    // Made on first use and never destroyed, so a command released while the process shuts down
    // still finds its pool.
    CCommandPool& pool()
    {
        static CCommandPool* const thePool = new CCommandPool(sizeof(CCommand));
        return *thePool;
    }

    // The rounding works in place on the by-value copy, so the caller's number is untouched:
    // 1.23456 gives 1.235.
    double rounded(double value)
    {
        BTI::roundToStepCount(value, kStep);
        return value;
    }

} // namespace

CCommand::CCommand(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx)
    : mType(type)
    , mX(x)
    , mY(y)
    , mFfx(ffx)
    , mFfy(ffy)
    , mMinX(minX)
    , mMaxX(maxX)
{
    // The text names the feed at fault, and the tests search for it word for word.
    mFfx = limitFeed(mFfx, "USP::CCommand::CCommand(...)    hier kommt ein falsches FFX daher: mxFFX = ");
    mFfy = limitFeed(mFfy, "USP::CCommand::CCommand(...)    hier kommt ein falsches FFY daher: mxFFY = ");
    if (mType <= 0) {
        traceText(TCSI::eTraceError, std::string(" invalid CommandType = ") + getTypeName());
        TCSI::assertFailed(kCountSource.source, __LINE__);
    }
}

// X is fitted through the source, because this object's own range is declared after X and not yet
// initialised at that point. The parameter set is copied since each destructor deletes its own. A
// new member must be added to this list by hand, otherwise clones silently get its default.
CCommand::CCommand(const CCommand& source)
    : CCountedObject(source)
    , mParameters(source.mParameters != nullptr ? new PARI::CRwParamSet(*source.mParameters) : nullptr)
    , mRepeatCount(source.mRepeatCount)
    , mType(source.mType)
    , mX(source.fitX(source.mX))
    , mY(source.mY)
    , mOrientationAngle(source.mOrientationAngle)
    , mSecondOrientationAngle(source.mSecondOrientationAngle)
    , mBalanceX(source.mBalanceX)
    , mBalanceY(source.mBalanceY)
    , mBreakMode(source.mBreakMode)
    , mElementIndex(source.mElementIndex)
    , mDistortionX(source.mDistortionX)
    , mDistortionY(source.mDistortionY)
    , mFfx(rounded(source.mFfx))
    , mFfy(rounded(source.mFfy))
    , mBreakFlag(source.mBreakFlag)
    , mPatternStart(source.mPatternStart)
    , mConstructorFlag(source.mConstructorFlag)
    , mType44(source.mType44)
    , mMerge(source.mMerge)
    , mForceStitchInStitch(source.mForceStitchInStitch)
    , mHiddenSegment(source.mHiddenSegment)
    , mPartial(source.mPartial)
    , mSecuringStitch(source.mSecuringStitch)
    , mZeroStitch(source.mZeroStitch)
    , mSpare(source.mSpare)
    , mMinX(source.mMinX)
    , mMaxX(source.mMaxX)
    , mThreadTension(source.mThreadTension)
{
}

CCommand::~CCommand() { delete mParameters; }

RcCommandPtr CCommand::create(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx)
{
    return RcCommandPtr(new (std::nothrow) CCommand(type, x, y, ffy, minX, maxX, ffx));
}

// Being noexcept, a null result makes the new-expression skip the constructor and yield null,
// which create and clone pass on as an empty pointer. Declaring this form alone also hides the
// global one, so a plain new of a command does not compile.
void* CCommand::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exhausted pool gives nothing: every creation is checked.
    return pool().allocate(size, false);
}

void CCommand::operator delete(void* block) { pool().release(block); }

// The language calls this form when a constructor throws after a successful nothrow allocation; it
// returns the block.
void CCommand::operator delete(void* block, const std::nothrow_t&) { operator delete(block); }

MMU::CPagedPool& CCommand::getPagedPool() { return pool().getPagedPool(); }

std::int32_t CCommand::getLiveCount() { return pool().getLiveCount(); }

void CCommand::limitPoolForTest(std::int32_t commands) { pool().limitForTest(commands); }

PARI::CParameterPtr CCommand::getParameter(PARI::PARAM_ID id) const
{
    return mParameters != nullptr ? mParameters->getParameter(id) : PARI::CParameterPtr();
}

bool CCommand::hasParameter(PARI::PARAM_ID id) const { return mParameters != nullptr && mParameters->contains(id); }

RcCommandPtr CCommand::clone() const { return RcCommandPtr(new (std::nothrow) CCommand(*this)); }

// Static, because calling a member through a null pointer would already be undefined.
RcCommandPtr CCommand::cloneOf(const CCommand* source)
{
    if (source == nullptr) {
        traceText(TCSI::eTraceWarning, "CCommand::clone()  this isNull  !!!");
        TCSI::assertFailed(kCountSource.source, __LINE__);
        return {};
    }
    return source->clone();
}

// Rounding comes before the limits, so the result never leaves the range. With a minimum of
// -4.4996, an X of -4.4999 rounds to -4.5 and is brought back to -4.4996.
double CCommand::fitX(double x) const
{
    x = rounded(x);
    if (x < mMinX)
        return mMinX;
    if (x > mMaxX)
        return mMaxX;
    return x;
}

void CCommand::setMyX(double x) { mX = fitX(x); }

void CCommand::setMyFFX(double ffx) { mFfx = rounded(ffx); }

void CCommand::setMyFFY(double ffy) { mFfy = rounded(ffy); }

bool CCommand::addParameter(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return false;
    if (mParameters == nullptr)
        mParameters = new PARI::CRwParamSet();
    mParameters->addParameter(parameter);
    return true;
}

// Feeds and Y add up, flags join by or, and X, angle, balance, distortion, type and element index
// are taken from the later command. Range, repeat count, thread tension and the remaining flags
// stay as they are.
void CCommand::accumulate(const CCommand* other)
{
    if (other == nullptr)
        return;
    // Taken over only when this command has no set at all; two existing sets are not merged.
    if (mParameters == nullptr && other->mParameters != nullptr)
        mParameters = new PARI::CRwParamSet(*other->mParameters);
    mOrientationAngle = other->mOrientationAngle;
    mY += other->mY;
    mX = fitX(other->mX);
    mFfx = rounded(mFfx + other->mFfx);
    mFfy = rounded(mFfy + other->mFfy);
    mBalanceX = other->mBalanceX;
    mBalanceY = other->mBalanceY;
    mDistortionX = other->mDistortionX;
    mDistortionY = other->mDistortionY;
    // The first mode other than 0 wins and later ones are ignored.
    if (mBreakMode == 0)
        mBreakMode = other->mBreakMode;
    mBreakFlag = mBreakFlag || other->mBreakFlag;
    mZeroStitch = mZeroStitch || other->mZeroStitch;
    mMerge = mMerge || other->mMerge;
    mForceStitchInStitch = mForceStitchInStitch || other->mForceStitchInStitch;
    mPatternStart = mPatternStart || other->mPatternStart;
    mType = other->mType;
    mElementIndex = other->mElementIndex;
}

// An empty entry is reported by cloneOf and stays empty, so the copy keeps length and positions.
RcCommandList::RcCommandList(const RcCommandList& other)
{
    for (const RcCommandPtr& command : other.mCommands)
        mCommands.push_back(CCommand::cloneOf(command.get()));
}

RcCommandList& RcCommandList::operator=(const RcCommandList& other)
{
    // Without this check, clearing would empty the very list that is about to be copied.
    if (this == &other)
        return *this;
    mCommands.clear();
    for (const RcCommandPtr& command : other.mCommands)
        mCommands.push_back(CCommand::cloneOf(command.get()));
    return *this;
}

} // namespace USP
