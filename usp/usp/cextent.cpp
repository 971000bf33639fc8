#include "usp/usp/cextent.h"

#include <utility>

namespace USP {

void CExtent::clear()
{
    *this = CExtent();
}

void CExtent::normalise()
{
    if (m_left > m_right)
        std::swap(m_left, m_right);
    if (m_bottom > m_top)
        std::swap(m_bottom, m_top);
}

void CExtent::assignNormalised(const CExtent& other)
{
    *this = other;
    normalise();
}

void CExtent::translate(const CExtentPoint& offset)
{
    normalise();
    m_left += offset.getX();
    m_right += offset.getX();
    m_top += offset.getY();
    m_bottom += offset.getY();
}

void CExtent::include(const CExtentPoint& point, bool reset)
{
    const float x = point.getX();
    const float y = point.getY();
    if (reset || m_left > x)
        m_left = x;
    if (reset || x > m_right)
        m_right = x;
    if (reset || y < m_bottom)
        m_bottom = y;
    if (reset || y > m_top)
        m_top = y;
}

void CExtent::unite(const CExtent& other)
{
    include(CExtentPoint(other.m_left, other.m_bottom), false);
    include(CExtentPoint(other.m_right, other.m_top), false);
}

} // namespace USP
