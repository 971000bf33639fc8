#pragma once

#include "usp/usp/cextentpoint.h"

namespace USP {

// The axis-aligned area an element's stitches cover. Y grows upwards, so a
// normalised extent has top >= bottom and right >= left.
class CExtent {
public:
    CExtent() = default;
    CExtent(float top, float left, float right, float bottom)
        : mTop(top)
        , mLeft(left)
        , mRight(right)
        , mBottom(bottom)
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
    double height() const { return static_cast<double>(mTop) - static_cast<double>(mBottom); }
    double width() const { return static_cast<double>(mRight) - static_cast<double>(mLeft); }

    float getTop() const { return mTop; }
    float getLeft() const { return mLeft; }
    float getRight() const { return mRight; }
    float getBottom() const { return mBottom; }

private:
    void normalise();

    float mTop = 0.0F;
    float mLeft = 0.0F;
    float mRight = 0.0F;
    float mBottom = 0.0F;
};

} // namespace USP
