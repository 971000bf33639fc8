#include "machine/vfm/ckeycodehandler.h"

#include "machine/vfm/ivirtualfunctioncb.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>

namespace VFM {

void CKeyCodeHandler::registerVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed("ckeycodehandler", __LINE__);
        return;
    }
    std::vector<IVirtualFunctionCB*>& stack = mCallbacks[functionCode];
    stack.erase(std::remove(stack.begin(), stack.end(), callback), stack.end());
    stack.push_back(callback);
    callback->setIndex(static_cast<std::int32_t>(functionCode) + 1);
}

void CKeyCodeHandler::unregisterVirtualFunctionCB(IVirtualFunctionCB* callback)
{
    if (callback == nullptr) {
        TCSI::assertFailed("ckeycodehandler", __LINE__);
        return;
    }
    if (callback->getIndex() == 0)
        return;
    const auto found = mCallbacks.find(static_cast<std::uint16_t>(callback->getIndex() - 1));
    if (found == mCallbacks.end() || found->second.empty() || found->second.back() != callback)
        return;
    found->second.pop_back();
    callback->setIndex(0);
    if (found->second.empty())
        mCallbacks.erase(found);
}

bool CKeyCodeHandler::fire(std::uint16_t functionCode)
{
    const auto found = mCallbacks.find(functionCode);
    if (found == mCallbacks.end() || found->second.empty())
        return false;
    found->second.back()->onVirtualFunction();
    return true;
}

bool CKeyCodeHandler::isRegistered(std::uint16_t functionCode) const
{
    const auto found = mCallbacks.find(functionCode);
    return found != mCallbacks.end() && !found->second.empty();
}

} // namespace VFM
