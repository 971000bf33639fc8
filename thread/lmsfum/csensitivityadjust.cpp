/*
 * Drives three output points: the sensitivities of channels A and B and the filter. The points are
 * looked up in resolve, the calibrated values are copied in readConfiguration, and initialize then
 * opens the points and writes the values. Without the copy before it, initialize would write 0 to
 * both channels.
 */
#include "thread/lmsfum/csensitivityadjust.h"

#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "thread/lmsfum/clmsfumconfiguration.h"
#include "thread/lmsfum/lmsfumtrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <string>

namespace LMSFum {

namespace {
    // Starts and enables the point; its largest value on success.
    bool prepare(IOPI::INumericIOPoint* point, std::int32_t& max)
    {
        // Startup comes before enable, and max stays untouched when either fails.
        if (point == nullptr || !point->startup() || !point->enable())
            return false;
        max = point->getRangeMax();
        return true;
    }
} // namespace

bool CSensitivityAdjust::resolve()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
        return false;
    mFilter = IOPI::asDigitalOutput(points->getIOPoint(kFilter));
    mChannelA = IOPI::asAnalogOutput(points->getIOPoint(kChannelA));
    mChannelB = IOPI::asAnalogOutput(points->getIOPoint(kChannelB));
    return true;
}

void CSensitivityAdjust::readConfiguration(const CLMSFumConfiguration& configuration)
{
    // These are copies: a sensitivity stored later is not seen here until this method runs again.
    mSensitivityA = configuration.getSensitivityA();
    mSensitivityB = configuration.getSensitivityB();
}

void CSensitivityAdjust::initialize(SYMI::CConfirmationTokenPtr token)
{
    std::int32_t maxA = 0;
    std::int32_t maxB = 0;
    // The steps form a chain: if channel A fails, neither channel B nor the filter is touched, and
    // the token fails at the end.
    const bool a = prepare(mChannelA, maxA) && mChannelA->setValue(mSensitivityA);
    const bool b = a && prepare(mChannelB, maxB) && mChannelB->setValue(mSensitivityB);
    if (a && b) {
        // Both channels take one clamp in the off state.
        ZEL_ASSERT(maxA == maxB);
        mMaxValue = maxA;
    }
    std::int32_t filterMax = 0;
    const bool filter = b && prepare(mFilter, filterMax) && mFilter->setValue(0);
    if (!filter && token)
        token->fail();
}

void CSensitivityAdjust::setSensitivityA(std::int32_t value)
{
    // Only the output changes; getSensitivityA still returns the value copied from the
    // configuration.
    traceInfo("setSensitivityA( " + std::to_string(value) + ");");
    if (mChannelA != nullptr)
        mChannelA->setValue(value);
}

void CSensitivityAdjust::setSensitivityB(std::int32_t value)
{
    traceInfo("setSensitivityB( " + std::to_string(value) + ");");
    if (mChannelB != nullptr)
        mChannelB->setValue(value);
}

void CSensitivityAdjust::enableFilter()
{
    if (mFilter != nullptr)
        mFilter->setValue(1);
}

void CSensitivityAdjust::disableFilter()
{
    if (mFilter != nullptr)
        mFilter->setValue(0);
}

} // namespace LMSFum
