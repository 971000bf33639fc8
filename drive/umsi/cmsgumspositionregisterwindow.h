#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>
#include <utility>

namespace UMSI {

class CWindow2ReceiverList;

// A window gained its first receiver (Add true) or lost its last one. The
// window side keeps the list's handle and sends the window's messages with
// it.
class CMsgUMSPositionRegisterWindow : public MSGI::CTypedMessage<CMsgUMSPositionRegisterWindow> {
public:
    ZEL_MESSAGE(CMsgUMSPositionRegisterWindow)
    static constexpr std::uint16_t kPoolSize = 120;

    CMsgUMSPositionRegisterWindow() = default;
    CMsgUMSPositionRegisterWindow(std::string windowName, bool add, CWindow2ReceiverList* list)
        : mWindowName(std::move(windowName))
        , mAdd(add)
        , mList(list)
    {
    }

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSPositionRegisterWindow::mWindowName, false),
            MSGI::attribute("Add", &CMsgUMSPositionRegisterWindow::mAdd, false));
    }

    std::string mWindowName;
    bool mAdd = false;
    // Not serialised; none in a message made by class name.
    CWindow2ReceiverList* mList = nullptr;
};

} // namespace UMSI
