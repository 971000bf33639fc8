#include "frame/bti/numerichelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BTI {

namespace {
    const double gPi = 2.0 * std::asin(1.0);
} // namespace

bool isNearlyEqualFloat(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

bool isNearlyEqualDouble(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

void normalizeAngle(double& angle)
{
    if (!std::isfinite(angle))
        return;
    // Far from the circle the steps of 360 would no longer change the value.
    if (std::fabs(angle) > 1.0e6)
        angle = std::fmod(angle, 360.0);
    if (angle < 0.0) {
        while (angle < -360.0)
            angle += 360.0;
        angle += 360.0;
        // -0.0 and values that round up to 360 land on the circle's start
        if (angle >= 360.0)
            angle -= 360.0;
    }
    while (angle >= 360.0)
        angle -= 360.0;
}

double interpolate(double x0, double y0, double x1, double y1, double x)
{
    const double k = (y1 - y0) / (x1 - x0);
    return y0 - k * x0 + k * x;
}

void rotatePoint(double& x, double& y, double angle)
{
    const double r = angle * 2.0 * getPi() / 360.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double nx = x * c - y * s;
    const double ny = y * c + x * s;
    x = nx;
    y = ny;
}

void roundToStep(float& value, float step)
{
    if (step > 0.0f) {
        const float half = step / 2.0f;
        const float shifted = value >= 0.0f ? value + half : value - half;
        value = std::trunc(shifted / step) * step;
    } else {
        value = std::trunc(value >= 0.0f ? value + 0.5f : value - 0.5f);
    }
}

std::int32_t addSaturated(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t { a } + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool toInt32(double x, std::int32_t& value)
{
    // Compared as doubles, which hold both ends exactly; NaN fails both.
    const double whole = std::trunc(x);
    if (!(whole >= static_cast<double>(std::numeric_limits<std::int32_t>::min())
            && whole <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return false;
    value = static_cast<std::int32_t>(whole);
    return true;
}

std::int32_t saturatedInt32(double x)
{
    std::int32_t value = 0;
    if (toInt32(x, value) || std::isnan(x))
        return value;
    return x > 0.0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

std::int32_t roundToStepCount(double& value, double step)
{
    if (step > 0.0) {
        const double half = step / 2.0;
        const double steps = std::trunc((value >= 0.0 ? value + half : value - half) / step);
        value = steps * step;
        return static_cast<std::int32_t>(steps);
    }
    value = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
    return static_cast<std::int32_t>(value);
}

double getPi() { return gPi; }

} // namespace BTI
