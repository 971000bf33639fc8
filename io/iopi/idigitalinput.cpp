#include "io/iopi/idigitalinput.h"

#include "trace/tcsi/tcsiassert.h"

namespace IOPI {

bool IDigitalInput::unregisterInterruptCB(IInterruptCB*)
{
    TCSI::assertFailed("iopi/idigitalinput", 45);
    return false;
}

} // namespace IOPI
