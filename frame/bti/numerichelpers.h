#pragma once

#include <cstdint>

namespace BTI {

// True when |a - b| < tolerance (float arithmetic; equal to it is false).
bool isNearlyEqualFloat(float a, float b, float tolerance);
bool isNearlyEqualDouble(double a, double b, double tolerance);

// Brings an angle in degrees into [0, 360).
void normalizeAngle(double& angle);

// Linear interpolation through (x0, y0) and (x1, y1) at x.
double interpolate(double x0, double y0, double x1, double y1, double x);

// Rotates (x, y) about the origin by angle degrees, counter-clockwise.
void rotatePoint(double& x, double& y, double angle);

// Rounds to the nearest multiple of step, halves away from zero; a step of 0
// or less rounds to the nearest whole number.
void roundToStep(float& value, float step);
// The same in double precision; answers the number of steps (the rounded
// whole number for a step of 0 or less).
std::int32_t roundToStepCount(double& value, double step);

// a + b held to the 32-bit range (offsets and increments a script gives).
std::int32_t addSaturated(std::int32_t a, std::int32_t b);

// The whole part of a number from outside (a message, a script, a typed
// text) as a 32-bit integer: false for NaN, the infinities and anything whose
// whole part lies beyond the 32-bit range, where the value is left as it is.
bool toInt32(double x, std::int32_t& value);
// The same for a receiver that holds a value to the range: beyond it the
// nearer end, NaN gives 0.
std::int32_t saturatedInt32(double x);

// The program-wide pi, computed once as 2 * asin(1).
double getPi();

} // namespace BTI
