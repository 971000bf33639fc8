#pragma once

#include "parameters/pari/cparameter.h"

#include <cstdint>
#include <string>

namespace USP {

class AElement;
class CElementVector;
class IElementTreeEditor;

// Shares the sideways movement of a pattern's actions (in sewing order)
// between the needle, which may only swing within its range, and the
// sideways fabric feed. Some changes go straight to the actions, others
// run as edit commands through the editor.
class CSideWayMotionGenerator {
public:
    explicit CSideWayMotionGenerator(IElementTreeEditor* editor);

    // Brings the X of the actions to a sum of 0 by dragging the last one;
    // false for an empty list. total receives the sum when it was not 0.
    bool adjustSideWayMotion(CElementVector& actions, double* total);
    // True when the running X stays within +-width/2; otherwise the list is
    // shifted by the parameter's share and closed per segment.
    bool limitSideWayMotion(CElementVector& actions, const PARI::CParameterPtr& parameter, double width);
    // Fits the running X into [lower, upper], by scaling (step 0) or by
    // moving X into the fabric feed in steps; false when it could not.
    bool normalizeSideWayMotion(CElementVector& actions, bool* changed, const PARI::CParameterPtr& parameter,
        double lower, double upper, double step, double further, bool keepFeed, double value);
    // X takes the fabric feed X; true.
    bool rollFeedXIntoPositionX(CElementVector& actions);

    // x rounded to the nearest multiple of step, halves away from zero.
    static double roundTo(double x, double step);

private:
    bool analyzeAndFixOverall(
        CElementVector& actions, bool keepFeed, double& tx, double& tf, double& min, double& max) const;
    bool checkPositions(CElementVector& actions, double lower, double upper, double& tf) const;
    void traceActions(CElementVector& actions, const char* title) const;

    IElementTreeEditor* mEditor;
};

} // namespace USP
