#include "drive/umsi/cmsgumspositionwindowreached.h"

#include "drive/umsi/cwindowmanager.h"

namespace UMSI {

using CReceiver = CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver;

CReceiver::~CMsgUMSPositionWindowReachedReceiver()
{
    CWindowManager::getInstance().removeReceiver(std::string(), this);
}

void CReceiver::registerWindow(const std::string& windowName, std::uint32_t minWindowTimeUs)
{
    CWindowManager::getInstance().addReceiver(windowName, this);
    if (minWindowTimeUs != 0)
        setMinWindowTime(windowName, minWindowTimeUs);
}

void CReceiver::unregisterWindow(const std::string& windowName)
{
    CWindowManager::getInstance().removeReceiver(windowName, this);
}

void CReceiver::setMinWindowTime(const std::string& windowName, std::uint32_t minWindowTimeUs)
{
    send(windowName, minWindowTimeUs, true);
}

bool CMsgUMSPositionWindowReached::dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target)
{
    return CWindowManager::getInstance().publish(*this, target);
}

} // namespace UMSI
