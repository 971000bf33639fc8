#include "io/iopi/idigitalinput.h"

#include "frame/ossi/ossiassert.h"

namespace IOPI {

bool IDigitalInput::unregisterInterruptCB(IInterruptCB*)
{
    ZEL_ASSERT(false);
    return false;
}

} // namespace IOPI
