#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>

namespace HGD {

// A point of a hoop definition, in the module's position units.
class CPoint : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CPoint";

    CPoint() = default;
    CPoint(std::int16_t x, std::int16_t y)
        : mX(x)
        , mY(y)
    {
    }
    CPoint(const CPoint& other)
        : SERI::IComplexType()
        , mX(other.mX)
        , mY(other.mY)
    {
    }
    CPoint& operator=(const CPoint&) = delete;

    void assign(const CPoint& other)
    {
        mX = other.mX;
        mY = other.mY;
    }
    bool differs(const CPoint& other) const { return mX != other.mX || mY != other.mY; }
    CPoint plus(const CPoint& other) const
    {
        return CPoint(static_cast<std::int16_t>(mX + other.mX), static_cast<std::int16_t>(mY + other.mY));
    }

    std::int16_t getX() const { return mX; }
    std::int16_t getY() const { return mY; }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    std::uint16_t mObjectId = 0;
    std::int16_t mX = 0;
    std::int16_t mY = 0;
};

} // namespace HGD
