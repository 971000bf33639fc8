#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace PARI {

// A vector read as ascending ranges: elements 0 and 1 are the first range's
// start and end, 2 and 3 the second's, and an odd last element opens a
// range without end. Ends are included.
class CRangeEdgeList {
public:
    // Each edge with its step: +1 for a start, -1 for an end.
    using TEdges = std::vector<std::pair<double, std::int32_t>>;

    explicit CRangeEdgeList(const std::vector<double>& bounds);

    // Within a range, or nearer to an edge than the tolerance. Empty: false.
    bool contains(double value, double tolerance) const;

    const TEdges& getEdges() const { return mEdges; }

private:
    TEdges mEdges;
};

} // namespace PARI
