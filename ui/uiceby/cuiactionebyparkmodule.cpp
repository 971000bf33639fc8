/*
 * Sends the park message itself, without the control; create and terminate pair one
 * self-reference, guarded by a flag against repeated calls.
 */
#include "ui/uiceby/cuiactionebyparkmodule.h"

namespace UICEby {

bool CUIActionEbyParkModule::create()
{
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    return true;
}

void CUIActionEbyParkModule::terminate()
{
    if (mReferenced) {
        mReferenced = false;
        release();
    }
}

void CUIActionEbyParkModule::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { send(); }

} // namespace UICEby
