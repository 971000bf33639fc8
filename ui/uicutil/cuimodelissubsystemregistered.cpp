/*
 * Looks the component up once during construction; a component registered later does not change
 * the answer.
 */
#include "ui/uicutil/cuimodelissubsystemregistered.h"

#include "frame/sym/csystemmgr.h"
#include "trace/tcsi/tcsiassert.h"

namespace UICUtil {

CUIModelIsSubSystemRegistered::CUIModelIsSubSystemRegistered(const char* name)
{
    if (!SYM::CSystemMGR::hasInstance()) {
        TCSI::assertFailed("cuimodelissubsystemregistered", 10);
        return;
    }
    // A null name is looked up as an empty one.
    mRegistered = SYM::CSystemMGR::getInstance()->isSubSystemRegistered(name != nullptr ? name : "");
}

} // namespace UICUtil
