/*
 * Decides whether a value lies in one of several ranges by walking their edges in order and
 * summing the steps passed.
 */
#include "parameters/pari/crangeedgelist.h"

#include <cmath>

namespace PARI {

CRangeEdgeList::CRangeEdgeList(const std::vector<double>& bounds)
{
    mEdges.reserve(bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i)
        mEdges.emplace_back(bounds[i], i % 2 == 0 ? 1 : -1);
}

bool CRangeEdgeList::contains(double value, double tolerance) const
{
    std::int32_t sum = 0;
    bool inside = false;
    for (const auto& [edge, step] : mEdges) {
        if (std::fabs(value - edge) < tolerance)
            return true;
        if (value < edge)
            break;
        // With bounds 1, 3, 5 the value 4 passes 1 and 3, the sum goes 1, 0, and the walk stops
        // before 5: outside.
        sum += step;
        if (sum >= 1 && !inside) {
            inside = true;
            // Catches an exact hit when the tolerance is zero, which the comparison above cannot.
            if (value == edge)
                return true;
        } else if (sum < 1 && inside) {
            inside = false;
            if (value == edge)
                return true;
        }
    }
    return inside;
}

} // namespace PARI
