#pragma once

#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/cspdreceiver.h"
#include "oxf/OMReactive.h"
#include "oxf/OMState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace IOPI {
class ICommunicationChannel;
}

namespace SPDS {

class CSpdCommunicationChannelReceiver;

class CSpdCommunicationChannelReceiver_ROOT : public OMComponentState {
public:
    explicit CSpdCommunicationChannelReceiver_ROOT(CSpdCommunicationChannelReceiver& o);
};

class CSpdCommunicationChannelReceiver_started : public OMOrState {
public:
    CSpdCommunicationChannelReceiver_started(CSpdCommunicationChannelReceiver& o, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;
};

class CSpdCommunicationChannelReceiver_disconnected : public OMLeafState {
public:
    CSpdCommunicationChannelReceiver_disconnected(CSpdCommunicationChannelReceiver& o, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSpdCommunicationChannelReceiver& o_;
};

class CSpdCommunicationChannelReceiver_connected : public OMOrState {
public:
    CSpdCommunicationChannelReceiver_connected(CSpdCommunicationChannelReceiver& o, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSpdCommunicationChannelReceiver& o_;
};

class CSpdCommunicationChannelReceiver_receiveHeader : public OMLeafState {
public:
    CSpdCommunicationChannelReceiver_receiveHeader(CSpdCommunicationChannelReceiver& o, OMState* parent);
    void entryAction() override;
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSpdCommunicationChannelReceiver& o_;
};

class CSpdCommunicationChannelReceiver_receiveData : public OMLeafState {
public:
    CSpdCommunicationChannelReceiver_receiveData(CSpdCommunicationChannelReceiver& o, OMState* parent);
    OMTakeResult handleEvent(OMEvent& ev) override;

private:
    CSpdCommunicationChannelReceiver& o_;
};

// Cuts the link's byte stream into frames and hands each payload to its
// port. Runs on its link's thread; the link feeds it the channel's news
// synchronously.
class CSpdCommunicationChannelReceiver : public OMReactive, public CSpdReceiver {
public:
    CSpdCommunicationChannelReceiver(IOPI::ICommunicationChannel& channel, OMThread* thread,
                                     std::recursive_mutex& linkMutex);
    ~CSpdCommunicationChannelReceiver() override;

    bool isInReceiveHeader() const;

private:
    friend class CSpdCommunicationChannelReceiver_started;
    friend class CSpdCommunicationChannelReceiver_disconnected;
    friend class CSpdCommunicationChannelReceiver_connected;
    friend class CSpdCommunicationChannelReceiver_receiveHeader;
    friend class CSpdCommunicationChannelReceiver_receiveData;

    void requestHeader();
    // True when the payload was requested; otherwise the header is dropped.
    bool takeHeader(std::uint32_t received);
    void deliverPayload();

    IOPI::ICommunicationChannel& channel_;
    std::uint8_t headerBuffer_[kFrameHeaderSize] = {};
    SFrameHeader header_;
    std::vector<std::uint8_t> payload_;

    std::unique_ptr<CSpdCommunicationChannelReceiver_ROOT> root_;
    std::unique_ptr<CSpdCommunicationChannelReceiver_started> started_;
    std::unique_ptr<CSpdCommunicationChannelReceiver_disconnected> disconnected_;
    std::unique_ptr<CSpdCommunicationChannelReceiver_connected> connected_;
    std::unique_ptr<CSpdCommunicationChannelReceiver_receiveHeader> receiveHeader_;
    std::unique_ptr<CSpdCommunicationChannelReceiver_receiveData> receiveData_;
};

} // namespace SPDS
