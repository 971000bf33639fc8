/*
 * Shifts the current run mode into the previous one before notifying, so listeners read both
 * values already updated.
 */
#include "ui/uicutil/cuimodelsymrunmode.h"

namespace UICUtil {

void CUIModelSYMRunModes::setRunMode(std::int32_t runMode)
{
    if (runMode == mRunMode)
        return;
    mPreviousRunMode = mRunMode;
    mRunMode = runMode;
    notifyListeners();
}

bool CUIModelSYMRunModes::create()
{
    mSelf.take(*this);
    return true;
}

void CUIModelSYMRunModes::terminate() { mSelf.drop(*this); }

} // namespace UICUtil
