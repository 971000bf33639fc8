#include "links/srci/cmsgsrctestcommand.h"

#include "links/srci/srcitrace.h"

namespace SRCI {

void CMsgSRCTestCommand::traceSend(TCSI::CTraceArea& area)
{
    static constexpr const char* kTexts[] = { "Start", "Step", "Stop" };
    // The value may come from a PC tool: one outside the table is left out
    // of the line.
    traceSentMessage(area, *this, mCommand >= 0 && mCommand < 3 ? kTexts[mCommand] : "");
}

} // namespace SRCI
