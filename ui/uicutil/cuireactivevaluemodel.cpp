/*
 * Chooses how a model without references ends: at once, or through its chart's termination.
 */
#include "ui/uicutil/cuireactivevaluemodel.h"

#include "ui/uici/uicievents.h"

namespace UICUtil {

void CUIReactiveValueModel::destroyUnreferenced()
{
    if (getRefCount() != 0)
        return UIF::CUIFValueModel::destroyUnreferenced();
    if (isBehaviorStarted() && !isTerminated()) {
        // Set before the event is posted, so that the termination finds it.
        setDeleteOnTerminate(true);
        post(new UICI::evUICITerminate());
        return;
    }
    delete this;
}

void CUIReactiveValueModel::releaseAsPart()
{
    getContainer().terminate();
    release();
}

} // namespace UICUtil
