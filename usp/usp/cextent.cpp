/*
 * Keeps four float sides that grow over points, unite with other extents and move by an offset.
 * Sides may arrive in the wrong order; translate and assignNormalised sort them, while include and
 * unite leave that to the caller.
 */
#include "usp/usp/cextent.h"

#include <utility>

namespace USP {

void CExtent::clear() { *this = CExtent(); }

void CExtent::normalise()
{
    if (mLeft > mRight)
        std::swap(mLeft, mRight);
    if (mBottom > mTop)
        std::swap(mBottom, mTop);
}

void CExtent::assignNormalised(const CExtent& other)
{
    *this = other;
    normalise();
}

void CExtent::translate(const CExtentPoint& offset)
{
    // One offset moves opposite sides equally and so cannot repair their order.
    normalise();
    mLeft += offset.getX();
    mRight += offset.getX();
    mTop += offset.getY();
    mBottom += offset.getY();
}

void CExtent::include(const CExtentPoint& point, bool reset)
{
    const float x = point.getX();
    const float y = point.getY();
    if (reset || mLeft > x)
        mLeft = x;
    if (reset || x > mRight)
        mRight = x;
    if (reset || y < mBottom)
        mBottom = y;
    if (reset || y > mTop)
        mTop = y;
}

void CExtent::unite(const CExtent& other)
{
    // An extent still at its zero defaults counts as the point (0, 0) and pulls the origin in.
    include(CExtentPoint(other.mLeft, other.mBottom), false);
    include(CExtentPoint(other.mRight, other.mTop), false);
}

} // namespace USP
