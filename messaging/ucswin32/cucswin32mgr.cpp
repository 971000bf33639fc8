/*
 * Keeps the one TCP channel in a function-local static pointer shared by create, destroy and
 * getChannel, which gives null while no channel exists.
 */
#include "messaging/ucswin32/cucswin32mgr.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/ucswin32/ccommunicationchanneltcpip.h"

#include <memory>

namespace {
std::unique_ptr<UCSWin32::CCommunicationChannelTcpIp>& channel()
{
    static std::unique_ptr<UCSWin32::CCommunicationChannelTcpIp> theChannel;
    return theChannel;
}
} // namespace

void CUCSWin32MGR::create()
{
    if (channel()) {
        // The existing channel stays, so pointers handed out by getChannel remain valid.
        ZEL_ASSERT(false);
        return;
    }
    channel() = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>();
}

void CUCSWin32MGR::destroy()
{
    if (!channel()) {
        ZEL_ASSERT(false);
        return;
    }
    channel().reset();
}

UCSWin32::CCommunicationChannelTcpIp* CUCSWin32MGR::getChannel() { return channel().get(); }
