#include "ui/uicutil/cuimodelispunchtoolactive.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uicutil/uicutilvalues.h"

namespace UICUtil {

namespace {

    CUIModelIsPunchToolActive* gInstance = nullptr;

    bool namesPunchTool(std::int32_t id)
    {
        const PARI::CParameterPtr latest = PARI::getParameter(id);
        const PARI::CVariant* value = currentValue(latest);
        return value != nullptr && value->isString() && value->getString() == CUIModelIsPunchToolActive::kPunchTool;
    }

} // namespace

CUIModelIsPunchToolActive* CUIModelIsPunchToolActive::getInstance()
{
    if (gInstance == nullptr)
        (new CUIModelIsPunchToolActive())->addRef();
    return gInstance;
}

CUIModelIsPunchToolActive* CUIModelIsPunchToolActive::findInstance() { return gInstance; }

void CUIModelIsPunchToolActive::releaseInstance()
{
    if (gInstance != nullptr)
        gInstance->release();
}

CUIModelIsPunchToolActive::CUIModelIsPunchToolActive()
{
    if (gInstance != nullptr) {
        TCSI::assertFailed("cuimodelispunchtoolactive", __LINE__);
        return;
    }
    gInstance = this;
    listenToParameter(PARI::ZEL_STITCH_PLATE_NAME, true);
    listenToParameter(PARI::ZEL_NEEDLE_NAME, true);
}

CUIModelIsPunchToolActive::~CUIModelIsPunchToolActive()
{
    if (gInstance == this)
        gInstance = nullptr;
}

bool CUIModelIsPunchToolActive::isSelected()
{
    return namesPunchTool(PARI::ZEL_STITCH_PLATE_NAME) || namesPunchTool(PARI::ZEL_NEEDLE_NAME);
}

void CUIModelIsPunchToolActive::onMessage(const PARI::CMsgPARParameterChanged&) { notifyListeners(); }

} // namespace UICUtil
