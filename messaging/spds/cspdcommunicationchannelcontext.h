#pragma once

#include "io/iopi/icommunicationchannel.h"
#include "messaging/spds/cspdcontext.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <memory>
#include <string>

namespace SPDS {

class CSpdCommunicationChannelReceiver;
class CSpdCommunicationChannelSender;

// One link of the protocol on a byte channel: takes the channel's news as
// events on its thread and hands them on, synchronously and in one order,
// to its receiver and its sender.
class CSpdCommunicationChannelContext : public OMReactive, public IOPI::ICommunicationChannelCB, public CSpdContext {
public:
    // framesPerWrite: see the sender.
    CSpdCommunicationChannelContext(const std::string& name, IOPI::ICommunicationChannel* channel, OMThread* thread,
        std::uint32_t framesPerWrite = 1);
    ~CSpdCommunicationChannelContext() override;

    const std::string& getName() const { return mName; }
    CSpdCommunicationChannelReceiver& getReceiver() { return *mReceiver; }
    CSpdCommunicationChannelSender& getSender() { return *mSender; }

    void onConnected() override;
    void onDisconnected() override;
    void onReceived(std::uint32_t count) override;
    void onSent(std::uint32_t count) override;
    void onTransmissionError() override;

private:
    struct Chart;

    void post(OMEvent* ev);

    std::string mName;
    IOPI::ICommunicationChannel* mChannel;
    std::unique_ptr<CSpdCommunicationChannelReceiver> mReceiver;
    std::unique_ptr<CSpdCommunicationChannelSender> mSender;
    std::atomic<bool> mClosing { false };

    OMChartPtr<Chart> mChart;
};

} // namespace SPDS
