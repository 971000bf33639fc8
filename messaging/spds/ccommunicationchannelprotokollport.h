#pragma once

#include "io/iopi/ccommunicationchannelabstract.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"

#include <cstdint>
#include <deque>

namespace SPDS {

// A byte channel whose bytes are the payloads of one port: the "Monitor"
// link runs on it, inside port 89 of "Main". Each send leaves as one port
// datagram; receives are served from the port's datagrams in order, also
// when one request spans several of them.
class CCommunicationChannelProtokollPort : public IOPI::CCommunicationChannelAbstract, public SPDI::IProtokollCB {
public:
    CCommunicationChannelProtokollPort() = default;
    ~CCommunicationChannelProtokollPort() override = default;

    void setPort(SPDI::IProtokollPort* port);
    SPDI::IProtokollPort* getPort() const { return mPort; }

    void onConnectionFailed() override;
    // Empties the tunnel and closes the channel, which the inner link opens
    // again at once.
    void onLinkDown() override;
    void onReceived() override;
    void onSent() override;

protected:
    void doClose() override;
    bool doOpen() override;
    void doReceive(std::uint8_t* buffer, std::uint32_t length) override;
    void doSend(const std::uint8_t* data, std::uint32_t length) override;

private:
    struct SUnconfirmed {
        std::uint32_t count;
        bool stale;
    };

    void satisfy();

    SPDI::IProtokollPort* mPort = nullptr;
    SPDI::CTypedReaderPtr mCurrent;
    bool mHasCurrent = false;
    std::uint8_t* mRequestBuffer = nullptr;
    std::uint32_t mRequestLength = 0;
    std::uint32_t mRequestFilled = 0;
    // One entry per port datagram not yet sent or dropped, oldest first.
    std::deque<SUnconfirmed> mUnconfirmed;
};

} // namespace SPDS
