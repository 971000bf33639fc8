/*
 * Turns a key into a tension correction for one stitch direction and brings angles into one turn.
 * A sector creates its table in initialize, which has to run before the look-ups and also before
 * destruction, because the destructor asserts on a sector without one.
 */
#include "swc/swc/cswcttaanglesector.h"

#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/swcparametervalue.h"
#include "trace/tcsi/tcsiassert.h"

#include <cmath>

namespace SWC {

double normaliseAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    // fmod keeps the sign of its argument: 725 gives 5, but -90 stays -90 and needs the added turn
    // to become 270.
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0.0)
        angle += 360.0;
    // fmod of a tiny negative angle may round up to 360.
    return angle >= 360.0 ? 0.0 : angle;
}

bool ISwcTTAAngleSector::getValue(double, double&)
{
    TCSI::assertFailed("iswcttaanglesector", __LINE__);
    return false;
}

template <int N> CSwcTTAAngleSector<N>::~CSwcTTAAngleSector()
{
    if (!mCorrection)
        TCSI::assertFailed("cswcttaanglesector", __LINE__);
}

template <int N>
bool CSwcTTAAngleSector<N>::notifyParameter(const PARI::CParameterPtr& parameter, CSwcLogicalAxis* tension)
{
    double key = 0.0;
    if (!readDoubleValue(parameter, key))
        return false;
    if (tension != nullptr && mCorrection)
        tension->setEmphasis(static_cast<float>(mCorrection->correct(key)));
    return true;
}

// The result tells only that initialize has run: a table that was refused still gives true, with a
// value of 0.
template <int N> bool CSwcTTAAngleSector<N>::getValue(double key, double& value)
{
    if (mCorrection)
        value = mCorrection->correct(key);
    return mCorrection != nullptr;
}

template class CSwcTTAAngleSector<0>;
template class CSwcTTAAngleSector<1>;
template class CSwcTTAAngleSector<2>;
template class CSwcTTAAngleSector<3>;
template class CSwcTTAAngleSector<4>;
template class CSwcTTAAngleSector<5>;
template class CSwcTTAAngleSector<6>;
template class CSwcTTAAngleSector<7>;

} // namespace SWC
