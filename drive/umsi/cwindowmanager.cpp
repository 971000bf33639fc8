/*
 * Routes window-reached messages to the receivers listed under the window's name, and tells the
 * window side when a list gets its first receiver or is left empty. Adding and removing change the
 * lists under the channel's lock but send after releasing it, while publishing runs with that lock
 * already held by its caller. A message that passes the pending check also stores its state in the
 * list, from which a later receiver is served.
 */
#include "drive/umsi/cwindowmanager.h"

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cwindow2receiverlist.h"
#include "frame/bti/cscopedlock.h"

#include <utility>
#include <vector>

namespace UMSI {

namespace {

    BTI::CMutex& windowLock() { return CMsgUMSPositionWindowReached::channel().getLock(); }

} // namespace

CWindow2ReceiverList::CWindow2ReceiverList(std::string windowName)
    : mWindowName(std::move(windowName))
{
}

CWindowManager& CWindowManager::getInstance()
{
    // Receivers in static objects of any module may leave while the process
    // exits: the manager is never taken down.
    static CWindowManager* const instance = new CWindowManager();
    return *instance;
}

void CWindowManager::addReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver)
{
    CWindow2ReceiverList* list = nullptr;
    bool first = false;
    bool repeat = false;
    // Copied under the lock, so that the sends below work on one consistent state without holding
    // it.
    bool inWindow = false;
    std::int32_t direction = 0;
    std::int32_t windowTimeUs = 0;
    {
        BTI::CScopedLock guard(windowLock());
        std::unique_ptr<CWindow2ReceiverList>& slot = mWindows[windowName];
        if (!slot)
            slot = std::make_unique<CWindow2ReceiverList>(windowName);
        list = slot.get();
        const std::uint32_t before = list->mReceivers.getCount();
        list->mReceivers.add(receiver);
        // Only the step from 0 to 1 counts as first. With 1 receiver before, a further add, even
        // of the same receiver, leads to a repeat of the state instead, provided one was ever
        // published.
        first = before == 0 && list->mReceivers.getCount() == 1;
        repeat = !first && list->mHasLastState;
        inWindow = list->mLastInWindow;
        direction = list->mLastDirection;
        windowTimeUs = list->mLastWindowTimeUs;
    }
    if (first) {
        send(windowName, true, list);
    } else if (repeat) {
        // The newcomer alone learns where the shaft is.
        list->sendTo(receiver, list->getWindowName(), inWindow, direction, windowTimeUs,
            static_cast<CWindow2ReceiverList*>(nullptr));
    }
}

void CWindowManager::removeReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver)
{
    // Lists are never erased, so these pointers stay good after the lock is released.
    std::vector<CWindow2ReceiverList*> emptied;
    {
        BTI::CScopedLock guard(windowLock());
        const auto found = mWindows.find(windowName);
        if (found != mWindows.end()) {
            found->second->mReceivers.remove(receiver);
            // The count is tested whether or not the receiver was in the list, so an already empty
            // list is reported too.
            if (found->second->mReceivers.getCount() == 0)
                emptied.push_back(found->second.get());
        } else if (windowName.empty()) {
            for (auto& window : mWindows) {
                window.second->mReceivers.remove(receiver);
                if (window.second->mReceivers.getCount() == 0)
                    emptied.push_back(window.second.get());
            }
        }
    }
    for (CWindow2ReceiverList* list : emptied)
        send(list->getWindowName(), false, list);
}

bool CWindowManager::publish(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* target)
{
    CWindow2ReceiverList* list = message.getList();
    if (list == nullptr) {
        const auto found = mWindows.find(message.getWindowName());
        if (found == mWindows.end())
            return false;
        list = found->second.get();
    }
    // Checked before the state is stored: a refused message leaves the last state as it was.
    if (!CMsgUMSPositionWindowReached::checkPending(list->getWindowName()))
        return false;
    list->mLastInWindow = message.mInWindow;
    list->mLastDirection = message.mDirection;
    list->mLastWindowTimeUs = message.mWindowTimeUs;
    list->mHasLastState = true;
    return list->mReceivers.deliver(message, target);
}

void CWindowManager::dumpPendingMessages(TCSI::CTraceArea& area)
{
    CMsgUMSPositionWindowReached::dumpPendingMessages(area);
}

std::uint32_t CWindowManager::getReceiverCount(const std::string& windowName)
{
    BTI::CScopedLock guard(windowLock());
    const auto found = mWindows.find(windowName);
    // The search makes no entry, so asking for an unknown name gives 0 and leaves the map
    // unchanged.
    return found != mWindows.end() ? found->second->mReceivers.getCount() : 0;
}

} // namespace UMSI
