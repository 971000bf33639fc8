#include "ui/uiceby/cuiactionebycontrol.h"

#include "trace/tcsi/tcsiassert.h"

namespace UICEby {

CUIActionEbyControl::CUIActionEbyControl(CUICEbyControl* control)
    : mControl(control)
{
    if (mControl == nullptr)
        TCSI::assertFailed("cuiactionebycontrol", 14);
}

bool CUIActionEbyControl::create()
{
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    return true;
}

void CUIActionEbyControl::terminate()
{
    if (mReferenced) {
        mReferenced = false;
        release();
    }
}

} // namespace UICEby
