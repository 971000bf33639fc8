/*
 * Holds a gain that depends on the size of the error, piece by piece along straight lines. gain
 * does no range check of its own, so covers has to be asked first. The collection keeps the lines
 * in the order they were added and owns them until clear.
 */
#pragma once

#include "trace/seri/icomplextype.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TTANG1 {

// A gain over a span of error sizes: Slope * |e| + Offset for BeginX <= |e| <= EndX.
class CKpLine : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CKpLine";

    CKpLine() = default;
    CKpLine(double beginX, double endX, double slope, double offset);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Both ends belong to the line, so two lines that share an end both cover it.
    bool covers(double a) const { return mBeginX <= a && a <= mEndX; }
    // With Slope 0.5 and Offset 2, a size of 4 gives 0.5 * 4 + 2 = 4.
    double gain(double a) const { return mSlope * a + mOffset; }

    double mBeginX = 0.0;
    double mEndX = 0.0;
    double mSlope = 0.0;
    double mOffset = 0.0;

private:
    std::uint16_t mObjectId = 0;
};

// The ordered lines of the regulation's gain table.
class CKpLineCollection : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CKpLineCollection";

    CKpLineCollection() = default;
    ~CKpLineCollection() override;
    // A copy would hold the same pointers, and both destructors would delete them.
    CKpLineCollection(const CKpLineCollection&) = delete;
    CKpLineCollection& operator=(const CKpLineCollection&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::size_t getCount() const { return mLines.size(); }
    // Null beyond the end.
    const CKpLine* getAt(std::size_t index) const { return index < mLines.size() ? mLines[index] : nullptr; }
    // Takes the line.
    void add(CKpLine* line) { mLines.push_back(line); }
    void clear();

private:
    std::vector<CKpLine*> mLines;
    std::uint16_t mObjectId = 0;
};

} // namespace TTANG1
