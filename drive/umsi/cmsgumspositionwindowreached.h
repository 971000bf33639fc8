#pragma once

#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UMSI {

// The shaft entered (InWindow true) or left a named window. A message goes
// only to the receivers registered for its window (CWindowManager), never to
// every receiver of the channel.
class CMsgUMSPositionWindowReached : public MSGI::CTypedMessage<CMsgUMSPositionWindowReached> {
public:
    static constexpr const char* kClassName = "CMsgUMSPositionWindowReached";
    static constexpr std::uint16_t kPoolSize = 288;
    using CMsgUMSPositionWindowReachedSender = MSGI::CTypedMsgSender<CMsgUMSPositionWindowReached>;

    // Gets the messages of the windows it registered for, on the thread it
    // was built on. It is attached to the channel for its whole life; the
    // embedded sender asks the window side for minimum window times.
    class CMsgUMSPositionWindowReachedReceiver
        : public MSGI::CTypedMsgReceiver<CMsgUMSPositionWindowReached>,
          public CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender {
    public:
        // Leaves every window.
        ~CMsgUMSPositionWindowReachedReceiver() override;

        // Joins the window's receivers (once however often it is called); a
        // minimum that is not 0 is then sent for the window.
        void registerWindow(const std::string& windowName, std::uint32_t minWindowTimeUs);
        void unregisterWindow(const std::string& windowName);
        // Sends a minimum window time for the window.
        void setMinWindowTime(const std::string& windowName, std::uint32_t minWindowTimeUs);

    protected:
        CMsgUMSPositionWindowReachedReceiver() = default;
    };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSPositionWindowReached::mWindowName),
            MSGI::attribute("InWindow", &CMsgUMSPositionWindowReached::mInWindow),
            MSGI::attribute("Direction", &CMsgUMSPositionWindowReached::mDirection),
            MSGI::attribute("WindowTimeUs", &CMsgUMSPositionWindowReached::mWindowTimeUs));
    }

    // To the receivers of the message's window instead of the channel's.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    std::string mWindowName;
    bool mInWindow = false;
    // 1 forwards, -1 backwards.
    std::int32_t mDirection = 0;
    // Measured by the window side; negative when unknown.
    std::int32_t mWindowTimeUs = 0;
};

} // namespace UMSI
