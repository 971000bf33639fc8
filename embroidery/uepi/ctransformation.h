#pragma once

#include <cstdint>

namespace UEPI {

// An affine map of design points: (a·x + b·y + tx, c·x + d·y + ty), with the
// pure scaling it carries (always positive).
struct CTransformation {
    double a = 1.0;
    double b = 0.0;
    double tx = 0.0;
    double c = 0.0;
    double d = 1.0;
    double ty = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;

    static constexpr double kDegreesPerRadian = 57.295780490442965;

    void identity() { *this = CTransformation {}; }
    // The scale fields are not tested.
    bool isIdentity() const { return a == 1.0 && c == 0.0 && b == 0.0 && d == 1.0 && tx == 0.0 && ty == 0.0; }
    bool hasIdentityLinearPart() const { return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0; }
    // this := this · other (other applied first).
    void postMultiply(const CTransformation& other);
    // this := other · this (this applied first).
    void preMultiply(const CTransformation& other);
    void translate(std::int32_t dx, std::int32_t dy);
    void scale(double sx, double sy);
    void rotate(double cx, double cy, double degrees);
    void mirror(double cx, double cy, bool mirrorX, bool mirrorY);
    // The similarity that turns (u, v) into (u2, v2).
    void fromVectors(float u, float v, float u2, float v2);
    // atan2(b, a) in degrees in [0, 360).
    double getAngle() const;
    // Unchanged when the determinant is zero.
    CTransformation inverse() const;
    // Results truncated to integers.
    void apply(std::int32_t& x, std::int32_t& y) const;
    // In float arithmetic with the entries rounded to float first.
    void apply(float& x, float& y) const;
};

} // namespace UEPI
