/*
 * Compares the names of the stitch plate and the needle with the punch tool's whenever it is
 * asked. No result is stored, so a parameter message only has to notify the listeners, who then
 * read the fresh answer.
 */
#include "ui/uicutil/cuimodelispunchtoolactive.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "ui/uicutil/uicutilvalues.h"

namespace UICUtil {

namespace {

    bool namesPunchTool(std::int32_t id)
    {
        // A parameter with no value or a non-string value counts as no punch tool.
        const PARI::CParameterPtr latest = PARI::getParameter(id);
        const PARI::CVariant* value = currentValue(latest);
        return value != nullptr && value->isString() && value->getString() == CUIModelIsPunchToolActive::kPunchTool;
    }

} // namespace

CUIModelIsPunchToolActive::CUIModelIsPunchToolActive()
{
    // An instance that fails the claim subscribes to nothing.
    if (!claimInstance(this, "cuimodelispunchtoolactive", __LINE__))
        return;
    listenToParameter(PARI::ZEL_STITCH_PLATE_NAME, true);
    listenToParameter(PARI::ZEL_NEEDLE_NAME, true);
}

bool CUIModelIsPunchToolActive::isSelected()
{
    return namesPunchTool(PARI::ZEL_STITCH_PLATE_NAME) || namesPunchTool(PARI::ZEL_NEEDLE_NAME);
}

void CUIModelIsPunchToolActive::onMessage(const PARI::CMsgPARParameterChanged&) { notifyListeners(); }

} // namespace UICUtil
