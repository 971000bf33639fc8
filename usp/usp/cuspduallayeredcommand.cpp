/*
 * Builds, copies and recycles the dual-layered commands, whose memory comes from one process-wide
 * pool. The create function and clone go through the class's own operator new, and the release
 * that drops the last reference ends in its operator delete, which gives the block back to the
 * same pool. Range checks run in the main constructor alone, so a clone carries over whatever the
 * setters stored.
 */
#include "usp/usp/cuspduallayeredcommand.h"

#include "trace/tcsi/ctracearea.h"
#include "usp/usp/ccommandpool.h"
#include "usp/usp/usptrace.h"

#include <new>

namespace USP {

namespace {

    CCommandPool& pool()
    {
        // Made at the first use and never deleted, so commands released while statics are being
        // destroyed still find their pool.
        static CCommandPool* const thePool = new CCommandPool(sizeof(CUspDualLayeredCommand));
        return *thePool;
    }

} // namespace

CUspDualLayeredCommand::CUspDualLayeredCommand(std::int32_t type, double positionX, double positionY,
    double fabricFeedY, double fabricFeedX, double orientationAngle, bool constructorFlag)
    : mPositionX(positionX)
    , mOrientationAngle(orientationAngle)
    , mFabricFeedX(fabricFeedX)
    , mFabricFeedY(fabricFeedY)
    , mConstructorFlag(constructorFlag)
    , mInitialPositionX(positionX)
    , mType(type)
    , mPositionY(positionY)
{
    mFabricFeedX = limitFeed(mFabricFeedX, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedX = ");
    mFabricFeedY = limitFeed(mFabricFeedY, "CUspDualLayeredCommand::CUspDualLayeredCommand(...)   myFabricFeedY = ");
    if (mType < 1) {
        TCSI::CTraceArea& area = getTraceArea();
        // The trace line depends on the error level being enabled; the assertion report below goes
        // out either way.
        if (area.isEnabled(TCSI::eTraceError)) {
            TCSI::TTraceLine line = area.openLine(TCSI::eTraceError, TCSI::eKindDefault);
            line->writeText(" invalid CommandType = ");
            line->writeLong(mType);
        }
        TCSI::assertFailed(kCountSource.source, __LINE__);
    }
}

// Fields absent from this list take their defaults, and the copy's reference count starts on its
// own instead of taking over the source's. A new field that clones must keep has to be added here.
CUspDualLayeredCommand::CUspDualLayeredCommand(const CUspDualLayeredCommand& source)
    : USPI::IUspDualLayeredCommand(source)
    , mPositionX(source.mPositionX)
    , mOrientationAngle(source.mOrientationAngle)
    , mBreakMode(source.mBreakMode)
    , mFabricFeedX(source.mFabricFeedX)
    , mFabricFeedY(source.mFabricFeedY)
    , mBreakFlag(source.mBreakFlag)
    , mConstructorFlag(source.mConstructorFlag)
    , mZeroStitch(source.mZeroStitch)
    , mInitialPositionX(source.mInitialPositionX)
    , mThreadTension(source.mThreadTension)
    , mType(source.mType)
    , mPositionY(source.mPositionY)
{
}

CUspDualLayeredCommand::~CUspDualLayeredCommand() { mRefs.checkUnreferenced(kCountSource); }

USPI::RcUspDualLayeredCommandPtr CUspDualLayeredCommand::create(std::int32_t type, double positionX, double positionY,
    double fabricFeedY, double fabricFeedX, double orientationAngle, bool constructorFlag)
{
    return USPI::RcUspDualLayeredCommandPtr(new (std::nothrow) CUspDualLayeredCommand(
        type, positionX, positionY, fabricFeedY, fabricFeedX, orientationAngle, constructorFlag));
}

USPI::RcUspDualLayeredCommandPtr CUspDualLayeredCommand::clone() const
{
    return USPI::RcUspDualLayeredCommandPtr(new (std::nothrow) CUspDualLayeredCommand(*this));
}

void CUspDualLayeredCommand::addRef() { mRefs.add(kCountSource); }

void CUspDualLayeredCommand::release()
{
    // The object is gone after the delete, so no member may be touched behind it.
    if (mRefs.drop(kCountSource))
        delete this;
}

// Being noexcept, a null result makes the new expression skip the constructor, and the caller gets
// a null pointer.
void* CUspDualLayeredCommand::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The heap when the pool cannot grow.
    return pool().allocate(size, true);
}

void CUspDualLayeredCommand::operator delete(void* block) { pool().release(block); }

// The language calls this form only when a constructor throws within the nothrow new.
void CUspDualLayeredCommand::operator delete(void* block, const std::nothrow_t&) { operator delete(block); }

MMU::CPagedPool& CUspDualLayeredCommand::getPagedPool() { return pool().getPagedPool(); }

std::int32_t CUspDualLayeredCommand::getLiveCount() { return pool().getLiveCount(); }

} // namespace USP
