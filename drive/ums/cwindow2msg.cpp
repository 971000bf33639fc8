/*
 * Turns window messages into calls on the named window, and the window's notices into messages for
 * its receivers. The receiver list travels in a circle: a registration hands it to the window, and
 * each notice brings it back as the address of the message.
 */
#include "drive/ums/cwindow2msg.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"

namespace UMS {

CWindow2Msg::CWindow2Msg(CWindowEncoderManager* manager) { setWindowEncoderManager(manager); }

void CWindow2Msg::onWindow(const std::string& windowName, bool inWindow, std::int32_t direction,
    std::int32_t windowTimeUs, UMSI::CWindow2ReceiverList* list)
{
    // The name is the one the window keeps: nothing is copied.
    sendMessage(UMSI::CMsgUMSPositionWindowReached::create(true, windowName, inWindow, direction, windowTimeUs, list));
}

void CWindow2Msg::onMessage(const UMSI::CMsgUMSPositionRegisterWindow& message)
{
    CManager2Encoder* window = getWindowEncoderManager()->lookUpWindow(message.mWindowName);
    if (window == nullptr)
        return;
    if (!message.mAdd) {
        // The minimum time goes back to 0 with the registration, so one asked for earlier does not
        // stay behind.
        window->setMinWindowTime(0, true, false);
        window->removeWindowCB(this);
        return;
    }
    // The list is set before the callback is added, because addWindowCB is asked for a report at
    // once and that report needs its receivers.
    if (message.mList != nullptr)
        window->setList(message.mList);
    window->addWindowCB(this, true);
}

void CWindow2Msg::onMessage(const UMSI::CMsgUMSPositionSetMinWindowTime& message)
{
    if (CManager2Encoder* window = getWindowEncoderManager()->lookUpWindow(message.mWindowName))
        window->setMinWindowTime(message.mMinTimeUs, message.mUseBrake, false);
}

void CWindow2Msg::onMessage(const UMSI::CMsgUMSPositionSetMaxSpeed& message)
{
    if (CManager2Encoder* window = getWindowEncoderManager()->lookUpWindow(message.mWindowName))
        window->setMaxSpeed(static_cast<std::int32_t>(message.mSpeedRpm), message.mUseBrake);
}

} // namespace UMS
