#pragma once

#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/cspdreceiver.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <vector>

namespace IOPI {
class ICommunicationChannel;
}

namespace SPDS {

// Cuts the link's byte stream into frames and hands each payload to its
// port. Runs on its link's thread; the link feeds it the channel's news
// synchronously.
class CSpdCommunicationChannelReceiver : public OMReactive, public CSpdReceiver {
public:
    CSpdCommunicationChannelReceiver(
        IOPI::ICommunicationChannel& channel, OMThread* thread, std::recursive_mutex& linkMutex);
    ~CSpdCommunicationChannelReceiver() override;

    bool isInReceiveHeader() const;

private:
    struct Chart;

    void requestHeader();
    // True when the payload was requested; otherwise the header is dropped.
    bool takeHeader(std::uint32_t received);
    // True when the frame filled its port's queue: the link reads no
    // further until the port's user has taken some.
    bool deliverPayload();

    IOPI::ICommunicationChannel& mChannel;
    std::uint8_t mHeaderBuffer[kFrameHeaderSize] = {};
    SFrameHeader mHeader;
    std::vector<std::uint8_t> mPayload;

    OMChartPtr<Chart> mChart;
};

} // namespace SPDS
