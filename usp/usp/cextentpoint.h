#pragma once

namespace USP {

// A point or an offset in element coordinates (millimetres).
class CExtentPoint {
public:
    CExtentPoint() = default;
    CExtentPoint(float x, float y)
        : mX(x)
        , mY(y)
    {
    }

    void set(float x, float y)
    {
        mX = x;
        mY = y;
    }
    void add(const CExtentPoint& other)
    {
        mX += other.mX;
        mY += other.mY;
    }
    float getX() const { return mX; }
    float getY() const { return mY; }

private:
    float mX = 0.0F;
    float mY = 0.0F;
};

} // namespace USP
