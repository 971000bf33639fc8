/*
 * Gives the mode commands their trace area, the last announced system mode and a test of a mode
 * against a filter.
 */
#include "machine/maci/cmaccmdsupport.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/cmditrace.h"

namespace MACI {

TCSI::CTraceArea& traceAreaOf(const CMDI::ICmd& command)
{
    // A command without a session and a session without an area both fall back to the common area.
    CMDI::CCmdSession* session = command.getSession();
    if (session != nullptr && session->getTraceArea() != nullptr)
        return *session->getTraceArea();
    return CMDI::getTraceArea();
}

void currentSystemMode(std::int32_t& runMode, std::int32_t& subMode)
{
    CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
}

bool isInModeSet(const SYMI::CSystemModeFilter& set, std::int32_t runMode, std::int32_t subMode)
{
    // Both halves have to match: a listed run mode with an unlisted sub mode is outside the set.
    return set.matchesRunMode(runMode) && set.matchesSubMode(subMode);
}

} // namespace MACI
