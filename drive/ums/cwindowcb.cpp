/*
 * Joins a callback to a window or takes it off again; the way by name needs the manager set first
 * and ends in the way by object.
 */
#include "drive/ums/cwindowcb.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"
#include "frame/ossi/ossiassert.h"

namespace UMS {

CWindowCB::~CWindowCB() = default;

CManager2Encoder* CWindowCB::registerAtWindow(const std::string& windowName, bool on, bool reportNow)
{
    ZEL_ASSERT(mManager != nullptr);
    if (mManager == nullptr)
        return nullptr;
    return registerAtWindowObject(mManager->lookUpWindow(windowName), on, reportNow);
}

CManager2Encoder* CWindowCB::registerAtWindowObject(CManager2Encoder* window, bool on, bool reportNow)
{
    // A failed lookUpWindow arrives here as null and is passed on as none.
    if (window == nullptr)
        return nullptr;
    if (!on) {
        window->removeWindowCB(this);
        return nullptr;
    }
    window->addWindowCB(this, reportNow);
    return window;
}

} // namespace UMS
