/*
 * Holds a straight line as two points of its own and describes it for storing, so that hoop
 * drawings can be written and read back.
 */
#pragma once

#include "embroidery/hgd/cpoint.h"

namespace HGD {

// One line of an outline, grid or crosshair.
class CLine : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CLine";

    CLine() = default;
    // Both points are copied, so temporaries may be passed. Equal points are accepted here.
    CLine(const CPoint& start, const CPoint& end)
        : mEndPoint(end)
        , mStartPoint(start)
    {
    }

    const CPoint& getStartPoint() const { return mStartPoint; }
    const CPoint& getEndPoint() const { return mEndPoint; }

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    CPoint mEndPoint;
    std::uint16_t mObjectId = 0;
    CPoint mStartPoint;
};

} // namespace HGD
