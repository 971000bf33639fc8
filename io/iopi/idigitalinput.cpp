#include "io/iopi/idigitalinput.h"

#include "trace/tcsi/tcsiassert.h"

namespace IOPI {

bool IDigitalInput::unregisterInterruptCB(IInterruptCB*)
{
    ZEL_ASSERT(false);
    return false;
}

} // namespace IOPI
