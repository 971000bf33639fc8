#include "embroidery/uepi/csimplestitchiterator.h"

#include "trace/tcsi/tcsiassert.h"

#include <cstring>

namespace UEPI {

void CSimpleStitchIterator::CStitchCoord::getPosition(std::uint32_t& x, std::uint32_t& y) const
{
    std::memcpy(&x, &mX, sizeof x);
    std::memcpy(&y, &mY, sizeof y);
}

IStitchCoord* CSimpleStitchIterator::getCurrent()
{
    return mCursor < mPoints.size() ? mPoints[mCursor].get() : nullptr;
}

IStitchCoord* CSimpleStitchIterator::getNext()
{
    IStitchCoord* current = getCurrent();
    if (current != nullptr)
        ++mCursor;
    return current;
}

bool CSimpleStitchIterator::getNextPosition(float&, float&, std::int32_t&)
{
    ZEL_ASSERT(false);
    return false;
}

bool CSimpleStitchIterator::getNextDelta(std::int8_t&, std::int8_t&, std::int32_t&)
{
    ZEL_ASSERT(false);
    return false;
}

bool CSimpleStitchIterator::getNextFloatDelta(float&, float&, std::int32_t&)
{
    ZEL_ASSERT(false);
    return false;
}

void CSimpleStitchIterator::addStitch(float x, float y, std::int32_t type)
{
    mPoints.push_back(std::make_unique<CStitchCoord>(x, y, type));
    reset();
}

} // namespace UEPI
