/*
 * Forwards a press to the sub-application's hook instead of the control, and holds one reference
 * to itself between create and terminate.
 */
#include "ui/uiceby/cuiactionebyselecthoop.h"

#include "trace/tcsi/tcsiassert.h"
#include "ui/uiceby/iuicebyapp.h"

namespace UICEby {

CUIActionEbySelectHoop::CUIActionEbySelectHoop(IUICEbyApp* app)
    : mApp(app)
{
    ZEL_ASSERT(mApp != nullptr);
}

bool CUIActionEbySelectHoop::create()
{
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    return true;
}

void CUIActionEbySelectHoop::terminate()
{
    if (mReferenced) {
        // Cleared before the release, since that may delete this object.
        mReferenced = false;
        release();
    }
}

void CUIActionEbySelectHoop::doAction(UICI::CUIConfirmationTokenPtr /*token*/)
{
    if (mApp != nullptr)
        mApp->onSelectHoopRequested();
}

} // namespace UICEby
