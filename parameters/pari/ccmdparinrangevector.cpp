#include "parameters/pari/ccmdparinrangevector.h"

#include "parameters/pari/crangeedgelist.h"

#include <cmath>

namespace PARI {

namespace {

    // The distance below which an integer counts as equal.
    constexpr double kIntegerTolerance = 0.1;

} // namespace

void CCmdPARInRangeVector::readFrom(SERI::IInputStreamer& streamer)
{
    ICmd::readFrom(streamer);
    resolveLayered(mParameter, mLayer);
}

void CCmdPARInRangeVector::doExecute()
{
    if (mId == kNoParameter) {
        traceError("Invalid Parameter Name: " + mParameter);
        notifyFailed();
        return;
    }
    const CParameterPtr latest = getParameter(mId);
    if (latest.isNull()) {
        traceError("Parameter is Null. Name: " + mParameter);
        notifyFailed();
        return;
    }
    const std::int32_t type = getParameterType(mId);
    if (type != VECT_LONG && type != VECT_DOUBLE) {
        traceError("Invalid Parameter Type (no Float or Long Vector)");
        notifyFailed();
        return;
    }
    const CVariant* value = latest->getValue(LAYER_TEMP);
    bool inside = false;
    if (type == VECT_LONG && value != nullptr && value->isIntVector()) {
        const std::vector<std::int32_t>& ints = value->getIntVector();
        const CRangeEdgeList edges(std::vector<double>(ints.begin(), ints.end()));
        inside = edges.contains(std::trunc(mValue), kIntegerTolerance);
    } else if (type == VECT_DOUBLE && value != nullptr && value->isDoubleVector()) {
        inside = CRangeEdgeList(value->getDoubleVector()).contains(mValue, mTolerance);
    }
    if (inside)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace PARI
