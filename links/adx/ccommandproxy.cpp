#include "links/adx/ccommandproxy.h"

#include "links/adx/adxrecord.h"

namespace ADX {

CCommandProxy::CCommandProxy(IDataReceivedCB* callback, CADXParamHandler* paramHandler)
    : mInputStream(new CADXInputStream(callback))
    , mFactory(std::make_unique<CCommandFactory>(paramHandler))
{
}

CCommandProxy::~CCommandProxy() = default;

void CCommandProxy::armDataNotice(bool catchUp) { mInputStream->armDataNotice(catchUp); }

CCmdBasePtr CCommandProxy::takeCommand()
{
    if (!mInputStream->beginFrame())
        return nullptr;
    return mFactory->createCommand(mInputStream, mInputStream->getFrameLength());
}

void CCommandProxy::sendNotification(CProxyCommand& notification)
{
    std::string record;
    notification.writeRecord(record);
    sendStatus(record);
}

void CCommandProxy::sendStatus(const std::string& status)
{
    mInputStream->sendText(frameHeader(static_cast<std::uint32_t>(status.size())), false);
    mInputStream->sendText(status, true);
}

void CCommandProxy::sendReply(std::uint32_t length, const std::string& header, CCmdBase& command)
{
    mInputStream->sendText(frameHeader(length), false);
    mInputStream->sendText(header, false);
    mInputStream->sendCommandData(command, true);
}

} // namespace ADX
