#include "ui/uiceby/cuiactionebycalibrate.h"

namespace UICEby {

bool CUIActionEbyCalibrate::create()
{
    if (!mReferenced) {
        addRef();
        mReferenced = true;
    }
    return true;
}

void CUIActionEbyCalibrate::terminate()
{
    if (mReferenced) {
        mReferenced = false;
        release();
    }
}

void CUIActionEbyCalibrate::doAction(UICI::CUIConfirmationTokenPtr /*token*/) { send(); }

} // namespace UICEby
