#include "ui/uicutil/uicutilscreen.h"

#include "ui/uuii/iuuimgr.h"

namespace UICUtil {

UUII::IUUIWindowManager& getScreenWindowManager()
{
    if (UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance())
        return *manager->getWindowManager();
    static UUII::IUUIMGR::CDefaultWindowManager fallback;
    return fallback;
}

PegThing* getScreenRoot() { return getScreenWindowManager().getRootThing(); }

} // namespace UICUtil
