/*
 * Reads the cached number under the network lock, ignoring the filter count and always answering
 * true.
 */
#include "io/pfe/canaloginputpoint.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"

namespace PFE {

bool CAnalogInputPoint::getValue(std::int32_t& value, std::uint16_t)
{
    BTI::CScopedLock guard(networkLock());
    value = truncateToLong(getCachedValue());
    return true;
}

} // namespace PFE
