#pragma once

#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace UMSI {

class CWindow2ReceiverList;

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

    CMsgUMSPositionWindowReached();
    // The window side's form: the name is the one its list keeps (nothing is
    // copied) and the list is the one the message goes to.
    CMsgUMSPositionWindowReached(const std::string& windowName, bool inWindow, std::int32_t direction,
        std::int32_t windowTimeUs, CWindow2ReceiverList* list);
    ~CMsgUMSPositionWindowReached() override;
    CMsgUMSPositionWindowReached(const CMsgUMSPositionWindowReached&) = delete;
    CMsgUMSPositionWindowReached& operator=(const CMsgUMSPositionWindowReached&) = delete;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("WindowName", &CMsgUMSPositionWindowReached::mWindowName, false),
            MSGI::attribute("InWindow", &CMsgUMSPositionWindowReached::mInWindow, false),
            MSGI::attribute("Direction", &CMsgUMSPositionWindowReached::mDirection, false),
            MSGI::attribute("WindowTimeUs", &CMsgUMSPositionWindowReached::mWindowTimeUs, false));
    }

    // Writing takes the referenced name into WindowName first.
    void describe(SERI::ISerContext& sink) override;
    // To the receivers of the message's window instead of the channel's.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    // Traces a delivery more than 10 ms late (UMSI at info), then the handler.
    void dispatchTo(MSGI::IMsgReceiver& receiver) override;
    // The pending messages follow the send trace when it is at info.
    void traceSend(TCSI::CTraceArea& area) override;

    // The window's name, wherever it is kept.
    const std::string& getWindowName() const { return *mWindowNameRef; }
    CWindow2ReceiverList* getList() const { return mList; }

    // False, after an error trace and the pending dump, when more blocks of
    // the pool are in use than receivers are attached to the channel.
    static bool checkPending(const std::string& windowName);
    // "Pending Messages: " and a line per pool block that holds a message,
    // oldest first.
    static void dumpPendingMessages(TCSI::CTraceArea& area);

    // Only a message made by class name or from its attributes holds the
    // name here; the window side's refers to its window's: read getWindowName.
    std::string mWindowName;
    bool mInWindow = false;
    // 1 forwards, -1 backwards.
    std::int32_t mDirection = 0;
    // Measured by the window side; negative when unknown.
    std::int32_t mWindowTimeUs = 0;

private:
    const std::string* mWindowNameRef = &mWindowName;
    CWindow2ReceiverList* mList = nullptr;
};

} // namespace UMSI
