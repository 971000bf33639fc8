#pragma once

#include "messaging/msgi/imsgfactory.h"
#include "messaging/msgi/imsgsender.h"
#include "ui/uici/iuiaction.h"

#include <string>

namespace MSGI {
class IMessage;
}

namespace UICUtil {

// Sends one message of the system, named by its class, with its fields as
// compact-XML text. The class is looked up and the text read on the first
// run; every run sends a fresh copy of that message, so a receiver still
// holding an earlier delivery keeps it as it was. UI thread.
class CUIActionSendMsg : public UICI::IUIAction {
public:
    // Publishes on the channel of the message's class.
    class CSender : public MSGI::IMsgSender {
    public:
        explicit CSender(MSGI::IMsgChannel* channel)
            : MSGI::IMsgSender(channel)
        {
        }
    };

    // content: the message's attributes, one element each.
    CUIActionSendMsg(const char* className, const char* content);
    ~CUIActionSendMsg() override;

    void doAction(UICI::CUIConfirmationTokenPtr token) override;

    const std::string& getContent() const { return mContent; }

private:
    // Finds the class and reads the content once; false when it cannot.
    bool load();
    MSGI::IMessage* makeCopy() const;

    std::string mClassName;
    // "<OBJECT>" + content + "</OBJECT>".
    std::string mContent;
    MSGI::TMsgCreator mCreator = nullptr;
    // The message as read, held with one reference; never sent itself.
    MSGI::IMessage* mMessage = nullptr;
    // Its attributes in the byte stream, read into every copy.
    std::string mBytes;
    CSender* mSender = nullptr;
};

} // namespace UICUtil
