#include "embroidery/uepi/ctransformation.h"

#include <cmath>

namespace UEPI {

void CTransformation::postMultiply(const CTransformation& o)
{
    if (o.hasIdentityLinearPart()) {
        tx += a * o.tx + b * o.ty;
        ty += c * o.tx + d * o.ty;
    } else {
        const CTransformation t = *this;
        a = t.a * o.a + t.b * o.c;
        b = t.a * o.b + t.b * o.d;
        tx = t.a * o.tx + t.b * o.ty + t.tx;
        c = t.c * o.a + t.d * o.c;
        d = t.c * o.b + t.d * o.d;
        ty = t.c * o.tx + t.d * o.ty + t.ty;
    }
    scaleX *= o.scaleX;
    scaleY *= o.scaleY;
}

void CTransformation::preMultiply(const CTransformation& o)
{
    const CTransformation t = *this;
    a = o.a * t.a + o.b * t.c;
    b = o.a * t.b + o.b * t.d;
    tx = o.a * t.tx + o.b * t.ty + o.tx;
    c = o.c * t.a + o.d * t.c;
    d = o.c * t.b + o.d * t.d;
    ty = o.c * t.tx + o.d * t.ty + o.ty;
    scaleX *= o.scaleX;
    scaleY *= o.scaleY;
}

void CTransformation::translate(std::int32_t dx, std::int32_t dy)
{
    tx += dx;
    ty += dy;
}

void CTransformation::scale(double sx, double sy)
{
    scaleX = sx > 0.0 ? sx : 1.0;
    scaleY = sy > 0.0 ? sy : 1.0;
    a *= sx;
    b *= sx;
    tx *= sx;
    c *= sy;
    d *= sy;
    ty *= sy;
}

void CTransformation::rotate(double cx, double cy, double degrees)
{
    double cosine = std::cos(degrees / kDegreesPerRadian);
    double sine = std::sin(degrees / kDegreesPerRadian);
    const double norm = std::sqrt(cosine * cosine + sine * sine);
    cosine /= norm;
    sine /= norm;
    CTransformation r;
    r.a = cosine;
    r.b = -sine;
    r.c = sine;
    r.d = cosine;
    r.tx = cx - (cosine * cx - sine * cy);
    r.ty = cy - (sine * cx + cosine * cy);
    preMultiply(r);
}

void CTransformation::mirror(double cx, double cy, bool mirrorX, bool mirrorY)
{
    if (!mirrorX && !mirrorY)
        return;
    CTransformation m;
    if (mirrorX) {
        m.a = -1.0;
        m.tx = 2.0 * cx;
    }
    if (mirrorY) {
        m.d = -1.0;
        m.ty = 2.0 * cy;
    }
    preMultiply(m);
}

void CTransformation::fromVectors(float u, float v, float u2, float v2)
{
    const double n = double { u } * u + double { v } * v;
    identity();
    if (n == 0.0)
        return;
    b = (double { v } * u2 - double { u } * v2) / n;
    a = (double { u } * u2 + double { v } * v2) / n;
    d = a;
    c = -b;
    scaleX = std::fabs(std::sqrt(b * b + a * a));
    scaleY = std::fabs(std::sqrt(c * c + a * a));
}

double CTransformation::getAngle() const
{
    double angle = std::atan2(b, a) * kDegreesPerRadian;
    if (angle < 0.0)
        angle += 360.0;
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

CTransformation CTransformation::inverse() const
{
    const double det = a * d - b * c;
    if (det == 0.0)
        return *this;
    CTransformation r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    r.scaleX = 1.0 / scaleX;
    r.scaleY = 1.0 / scaleY;
    return r;
}

void CTransformation::apply(std::int32_t& x, std::int32_t& y) const
{
    const double px = x;
    const double py = y;
    x = static_cast<std::int32_t>(a * px + b * py + tx);
    y = static_cast<std::int32_t>(c * px + d * py + ty);
}

void CTransformation::apply(float& x, float& y) const
{
    const float px = x;
    const float py = y;
    x = static_cast<float>(a) * px + static_cast<float>(b) * py + static_cast<float>(tx);
    y = static_cast<float>(c) * px + static_cast<float>(d) * py + static_cast<float>(ty);
}

} // namespace UEPI
