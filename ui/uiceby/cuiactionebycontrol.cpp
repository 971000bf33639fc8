#include "ui/uiceby/cuiactionebycontrol.h"

#include "trace/tcsi/tcsiassert.h"

namespace UICEby {

CUIActionEbyControl::CUIActionEbyControl(CUICEbyControl* control)
    : mControl(control)
{
    if (mControl == nullptr)
        TCSI::assertFailed("cuiactionebycontrol", 14);
}

} // namespace UICEby
