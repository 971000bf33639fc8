/*
 * Reports the main drive's state as 1 or 0, read afresh from the last message at every query.
 */
#include "ui/uicutil/cuimodelmaindriverunning.h"

namespace UICUtil {

CUIModelMaindriveRunning::CUIModelMaindriveRunning() { claimInstance(this, "cuimodelmaindriverunning", __LINE__); }

float CUIModelMaindriveRunning::getValue() { return USSI::CMsgUSSSet::getLastActivate() ? 1.0F : 0.0F; }

void CUIModelMaindriveRunning::onMessage(const USSI::CMsgUSSSet&) { notifyListeners(); }

} // namespace UICUtil
