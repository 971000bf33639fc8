#include "ui/uicutil/cuimodelmaindriverunning.h"

#include "trace/tcsi/tcsiassert.h"

namespace UICUtil {

namespace {
    CUIModelMaindriveRunning* gInstance = nullptr;
}

CUIModelMaindriveRunning* CUIModelMaindriveRunning::getInstance()
{
    if (gInstance == nullptr)
        (new CUIModelMaindriveRunning())->addRef();
    return gInstance;
}

CUIModelMaindriveRunning* CUIModelMaindriveRunning::findInstance() { return gInstance; }

void CUIModelMaindriveRunning::releaseInstance()
{
    if (gInstance != nullptr)
        gInstance->release();
}

CUIModelMaindriveRunning::CUIModelMaindriveRunning()
{
    if (gInstance != nullptr) {
        TCSI::assertFailed("cuimodelmaindriverunning", __LINE__);
        return;
    }
    gInstance = this;
}

CUIModelMaindriveRunning::~CUIModelMaindriveRunning()
{
    if (gInstance == this)
        gInstance = nullptr;
}

float CUIModelMaindriveRunning::getValue() { return USSI::CMsgUSSSet::getLastActivate() ? 1.0F : 0.0F; }

void CUIModelMaindriveRunning::onMessage(const USSI::CMsgUSSSet&) { notifyListeners(); }

} // namespace UICUtil
