#pragma once

#include "links/adx/ccmdbase.h"
#include "links/adx/ccommandfactory.h"

#include <memory>
#include <string>

namespace ADX {

// The service's side of port 4: takes commands from the frames and sends
// statuses, replies and notifications, each as one frame.
class CCommandProxy {
public:
    CCommandProxy(IDataReceivedCB* callback, CADXParamHandler* paramHandler);
    virtual ~CCommandProxy();

    void armDataNotice(bool catchUp = true);
    // Null when no frame arrived or its command is not in the table.
    CCmdBasePtr takeCommand();
    void sendNotification(CProxyCommand& notification);
    void sendStatus(const std::string& status);
    void sendReply(std::uint32_t length, const std::string& header, CCmdBase& command);
    CADXInputStream& getInputStream() { return *mInputStream; }

private:
    CADXInputStreamPtr mInputStream;
    std::unique_ptr<CCommandFactory> mFactory;
};

} // namespace ADX
