#include "drive/umsi/cwindowmanager.h"

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "frame/bti/cscopedlock.h"

namespace UMSI {

namespace {

    BTI::CMutex& windowLock() { return CMsgUMSPositionWindowReached::channel().getLock(); }

} // namespace

CWindowManager& CWindowManager::getInstance()
{
    // Receivers in static objects of any module may leave while the process
    // exits: the manager is never taken down.
    static CWindowManager* const instance = new CWindowManager();
    return *instance;
}

void CWindowManager::addReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver)
{
    BTI::CScopedLock guard(windowLock());
    mWindows[windowName].add(receiver);
}

void CWindowManager::removeReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver)
{
    BTI::CScopedLock guard(windowLock());
    if (windowName.empty()) {
        for (auto& window : mWindows)
            window.second.remove(receiver);
        return;
    }
    const auto found = mWindows.find(windowName);
    if (found != mWindows.end())
        found->second.remove(receiver);
}

bool CWindowManager::publish(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* target)
{
    const auto found = mWindows.find(message.mWindowName);
    if (found == mWindows.end())
        return false;
    return found->second.deliver(message, target);
}

std::uint32_t CWindowManager::getReceiverCount(const std::string& windowName)
{
    BTI::CScopedLock guard(windowLock());
    const auto found = mWindows.find(windowName);
    return found != mWindows.end() ? found->second.getCount() : 0;
}

} // namespace UMSI
