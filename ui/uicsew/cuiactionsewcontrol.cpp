/*
 * Keeps the control pointer that its subclasses run on and reports a null one at construction.
 */
#include "ui/uicsew/cuiactionsewcontrol.h"

#include "trace/tcsi/tcsiassert.h"

namespace UICSew {

CUIActionSewControl::CUIActionSewControl(CUICSewControl* control)
    : mControl(control)
{
    if (mControl == nullptr)
        TCSI::assertFailed("cuiactionsewcontrol", 36);
}

} // namespace UICSew
