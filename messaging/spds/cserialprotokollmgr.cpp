/*
 * Builds two protocol links, the second tunnelled through a port of the first, and holds the
 * control dialogue with the peer on a port of its own. doCreateSubSystem fills mLinks with the
 * outer link first, and openPort offers an id to the links in that order. Once the peer has sent
 * its attach datagram, opened and closed ports are announced to it through sendControl.
 */
#include "messaging/spds/cserialprotokollmgr.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/icommunicationchannel.h"
#include "io/iopi/iiopointmgr.h"
#include "messaging/spds/ccommunicationchannelprotokollport.h"
#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspdcommunicationchannelcontext.h"
#include "messaging/spds/cspdcommunicationchannelsender.h"
#include "messaging/spds/cspddatagramm.h"

namespace SPDS {

namespace {
    // Control datagrams of port 0.
    constexpr std::uint32_t kPortOpened = 1;
    constexpr std::uint32_t kPortClosed = 2;
    constexpr std::uint32_t kPeerAttached = 3;
    constexpr std::uint32_t kAlive = 4;
    constexpr std::uint32_t kAccepted = 5;
} // namespace

CSerialProtokollMGR::CSerialProtokollMGR() = default;

CSerialProtokollMGR::~CSerialProtokollMGR()
{
    // The manager's own ports first, so the links find nothing of them.
    mControlPort.reset();
    // The inner link runs on the tunnel channel, so it goes before the tunnel port and the outer
    // link. The channel goes last because it is the tunnel port's callback. The size is 2 only
    // when doCreateSubSystem ran to its end.
    if (mLinks.size() == 2)
        mLinks[1].reset();
    mTunnelPort.reset();
    mLinks.clear();
    mTunnelChannel.reset();
    SPDI::ISerialProtokollMGR::clearInstance(this);
}

// Gives the token back at once, as there is nothing to wait for.
void CSerialProtokollMGR::doInitialize(SYMI::CConfirmationTokenPtr token) { token.reset(); }

void CSerialProtokollMGR::doCreateSubSystem()
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    IOPI::IIOPoint* point = registry->getIOPoint(kUsbChannelName);
    if (point == nullptr)
        point = registry->getIOPoint(kTcpChannelName);
    IOPI::ICommunicationChannel* channel = IOPI::asCommunicationChannel(point);
    // Without a channel mLinks stays empty, and openPort returns null for every id.
    if (channel == nullptr)
        return;

    // "Main" runs on a byte stream: the frames of a datagram leave in one
    // send. "Monitor" sends one frame per send, each one datagram of the
    // tunnel port.
    OMThread* thread = getThread();
    auto main = std::make_unique<CSpdCommunicationChannelContext>(
        kMainLinkName, channel, thread, CSpdCommunicationChannelSender::kStreamFramesPerWrite);
    // Ranges are given upper bound first. The gap from 80 to 88 belongs to "Monitor": port 85 is
    // turned down here and taken by the second link.
    main->addPortRange(79, 0);
    main->addPortRange(255, kTunnelPortId);
    mLinks.push_back(std::move(main));

    mTunnelChannel = std::make_unique<CCommunicationChannelProtokollPort>();
    // "Main" must already be in mLinks, since openPort searches only there.
    mTunnelPort = openPort(kTunnelPortId, mTunnelChannel.get());
    ZEL_ASSERT(mTunnelPort != nullptr);
    mTunnelChannel->setPort(mTunnelPort.get());

    auto monitor = std::make_unique<CSpdCommunicationChannelContext>(kMonitorLinkName, mTunnelChannel.get(), thread);
    monitor->addPortRange(88, 80);
    mLinks.push_back(std::move(monitor));

    // Opened last; until then sendControl has no port to write to and returns.
    mControlPort = openPort(kControlPortId, this);
    ZEL_ASSERT(mControlPort != nullptr);
}

CSpdCommunicationChannelContext* CSerialProtokollMGR::getLink(std::size_t index) const
{
    return index < mLinks.size() ? mLinks[index].get() : nullptr;
}

std::unique_ptr<SPDI::IProtokollPort> CSerialProtokollMGR::openPort(std::uint8_t portId, SPDI::IProtokollCB* callback)
{
    std::unique_ptr<SPDI::IProtokollPort> port;
    for (auto& link : mLinks) {
        if (!link)
            continue;
        port = link->openPort(portId, callback);
        if (port)
            break;
    }
    // Ports opened before the peer attached are announced later, from onReceived.
    if (port && mPeerAttached.load())
        sendControl(kPortOpened, portId);
    return port;
}

void CSerialProtokollMGR::closePort(SPDI::IProtokollPort& port)
{
    // Only the notice is sent here; the port leaves its link when it is destroyed.
    if (mPeerAttached.load() && mControlPort)
        sendControl(kPortClosed, port.getPortId());
}

void CSerialProtokollMGR::sendControl(std::uint32_t code, std::uint32_t portId)
{
    if (!mControlPort)
        return;
    // Both numbers leave as one datagram when the writer goes out of scope.
    SPDI::CTypedWriterPtr writer = mControlPort->createWriter();
    writer->writeULong(code);
    writer->writeULong(portId);
}

void CSerialProtokollMGR::onReceived()
{
    SPDI::CTypedReaderPtr reader = mControlPort->getNextReceived();
    if (reader.isEmpty())
        return;
    std::uint32_t code = 0;
    reader->readULong(code);
    // A datagram too short to hold a code is ignored.
    if (!reader->isGood())
        return;
    switch (code) {
    case kPeerAttached: {
        // Set before the ports are listed: one opened meanwhile is then announced by openPort, at
        // worst twice, but not missed.
        mPeerAttached.store(true);
        for (auto& link : mLinks) {
            for (std::uint8_t id : link->getOpenPortIds())
                sendControl(kPortOpened, id);
        }
        break;
    }
    case kAlive: {
        // The answer is the bare code, without the port number that sendControl would add.
        SPDI::CTypedWriterPtr writer = mControlPort->createWriter();
        writer->writeULong(kAlive);
        break;
    }
    case kAccepted:
    default:
        // Other numbers carry no request.
        break;
    }
}

} // namespace SPDS
