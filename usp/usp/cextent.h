#pragma once

#include "usp/usp/cextentpoint.h"

namespace USP {

// The axis-aligned area an element's stitches cover. Y grows upwards, so a
// normalised extent has top >= bottom and right >= left.
class CExtent {
public:
    CExtent() = default;
    CExtent(float top, float left, float right, float bottom) : m_top(top), m_left(left), m_right(right), m_bottom(bottom)
    {
    }

    void clear();
    // A copy of the other with its sides put in order.
    void assignNormalised(const CExtent& other);
    // Puts its own sides in order first, then moves by the point.
    void translate(const CExtentPoint& offset);
    // Grows each side to the point; with reset every side takes the point,
    // which is how the first point of a sequence starts the extent. A point
    // on the border changes nothing.
    void include(const CExtentPoint& point, bool reset);
    // Includes the other's (left, bottom) and (right, top) corners.
    void unite(const CExtent& other);
    double height() const { return static_cast<double>(m_top) - static_cast<double>(m_bottom); }
    double width() const { return static_cast<double>(m_right) - static_cast<double>(m_left); }

    float getTop() const { return m_top; }
    float getLeft() const { return m_left; }
    float getRight() const { return m_right; }
    float getBottom() const { return m_bottom; }

private:
    void normalise();

    float m_top = 0.0F;
    float m_left = 0.0F;
    float m_right = 0.0F;
    float m_bottom = 0.0F;
};

} // namespace USP
