#pragma once

namespace USP {

// A point or an offset in element coordinates (millimetres).
class CExtentPoint {
public:
    CExtentPoint() = default;
    CExtentPoint(float x, float y) : m_x(x), m_y(y) {}

    void set(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    void add(const CExtentPoint& other)
    {
        m_x += other.m_x;
        m_y += other.m_y;
    }
    float getX() const { return m_x; }
    float getY() const { return m_y; }

private:
    float m_x = 0.0F;
    float m_y = 0.0F;
};

} // namespace USP
