/*
 * Lets a stitch point be changed on a copy and compared with the original before anything reaches
 * the design. beginEdit takes the copy and has to come first: without it the moved distance is 0
 * and the write-back methods do nothing. The nodes share one memory pool.
 */
#include "embroidery/uepexp/cnormcoord.h"

#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cmath>

namespace UEPExp {

namespace {

    struct CPoolHolder {
        CPoolHolder()
        {
            pool.init(CNormCoord::kPoolSize, static_cast<std::uint32_t>(sizeof(CNormCoord)), CNormCoord::kClassName);
        }
        ~CPoolHolder() { pool.deinit(); }
        MMU::CUntypedMemPool pool;
    };

} // namespace

MMU::CUntypedMemPool& CNormCoord::getPool()
{
    // Set up on the first call and released at program end.
    static CPoolHolder holder;
    return holder.pool;
}

// Being noexcept, a null from here makes the new expression yield null without running the
// constructor, so callers have to test the result.
void* CNormCoord::operator new(std::size_t size) noexcept
{
    ZEL_ASSERT(size == sizeof(CNormCoord));
    if (size != sizeof(CNormCoord))
        return nullptr;
    return getPool().allocate(size);
}

void CNormCoord::operator delete(void* block) { getPool().release(block); }

double CNormCoord::distance(const CStitchCoord& a, const CStitchCoord& b)
{
    const double dx = double { a.getX() } - double { b.getX() };
    const double dy = double { a.getY() } - double { b.getY() };
    return std::sqrt(dx * dx + dy * dy);
}

std::int32_t CNormCoord::getFreeCount() { return std::max(0, getPool().getFreeCount() - 10); }

void CNormCoord::beginEdit()
{
    // A second call must not overwrite changes already made to the copy.
    if (mHasCopy || mCoord == nullptr)
        return;
    mCopy.setPosition(mCoord->getX(), mCoord->getY());
    mCopy.setType(mCoord->getType());
    mCopy.setFlags(mCoord->getFlags());
    mHasCopy = true;
}

void CNormCoord::storeDistanceToNext()
{
    const CStitchCoord* here = getCurrent();
    const CStitchCoord* next = getNextCurrent();
    // The last node has no next one and keeps its stored distance.
    if (here == nullptr || next == nullptr)
        return;
    mDistance = distance(*here, *next);
}

double CNormCoord::getMovedDistance() const
{
    if (!mHasCopy || mCoord == nullptr)
        return 0.0;
    return distance(mCopy, *mCoord);
}

void CNormCoord::writeBackPosition()
{
    if (!mHasCopy || mCoord == nullptr)
        return;
    mCoord->setPosition(mCopy.getX(), mCopy.getY());
    // The type goes back with the position; flags need their own call.
    mCoord->setType(mCopy.getType());
}

void CNormCoord::writeBackFlags()
{
    if (!mHasCopy || mCoord == nullptr)
        return;
    mCoord->setFlags(mCopy.getFlags());
}

} // namespace UEPExp
