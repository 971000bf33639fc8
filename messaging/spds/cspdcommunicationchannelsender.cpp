#include "messaging/spds/cspdcommunicationchannelsender.h"

#include "io/iopi/icommunicationchannel.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/spdsevents.h"
#include "oxf/OMChart.h"

namespace SPDS {

// ROOT { started (initial) { disconnected (initial), connected,
//                            sending { sendingData (initial, 10 s), disconnecting } } }
// News no state takes reaches ROOT, which drops it.
struct CSpdCommunicationChannelSender::Chart : OMChart<CSpdCommunicationChannelSender, Chart> {
    using OMChart::OMChart;

    class CSpdCommunicationChannelSender_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSpdCommunicationChannelSender_started : public Composite {
    public:
        using Composite::Composite;
    };

    class CSpdCommunicationChannelSender_disconnected : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().mChannel.open(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == onCommunicationChannelConnected_Event::kId)
                return go(chart().connected);
            if (ev.getId() == evSPDSend::kId) {
                o().drop(static_cast<evSPDSend&>(ev).take());
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CSpdCommunicationChannelSender_connected : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == onCommunicationChannelDisconnected_Event::kId)
                return go(chart().disconnected);
            if (ev.getId() == evSPDSend::kId) {
                CSpdDatagramm* d = static_cast<evSPDSend&>(ev).take();
                return go(chart().sending, [this, d] { o().makeCurrent(d); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CSpdCommunicationChannelSender_sending : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evSPDSend::kId) {
                o().mQueue.push_back(static_cast<evSPDSend&>(ev).take());
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == onCommunicationChannelDisconnected_Event::kId)
                return go(chart().disconnected, [this] { o().dropAll(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // One channel send of the current datagram, until the channel confirms it.
    class CSpdCommunicationChannelSender_sendingData : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().mChannel.send(o().mWrite.data(), static_cast<std::uint32_t>(o().mWrite.size()));
        }
        unsigned timeoutMs() const override { return kFrameTimeoutMs; }
        OMTakeResult onTimeout() override { return go(chart().disconnecting); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != onCommunicationChannelTransfer_Event::kId)
                return OMTakeResult::NotConsumed;
            if (o().cutNextWrite())
                return go(*this);
            if (!o().mQueue.empty()) {
                return go(*this, [this] {
                    o().finishCurrent();
                    CSpdDatagramm* next = o().mQueue.front();
                    o().mQueue.pop_front();
                    o().makeCurrent(next);
                });
            }
            return go(chart().connected, [this] { o().finishCurrent(); });
        }
    };

    class CSpdCommunicationChannelSender_disconnecting : public Leaf {
    public:
        using Leaf::Leaf;
        // When the channel is closed already (the peer left while the frame
        // was out), its disconnected report is on its way and ends this state.
        void entryAction() override { o().mChannel.close(); }
    };

    CSpdCommunicationChannelSender_ROOT root { *this };
    CSpdCommunicationChannelSender_started started { *this, root, OMInitial };
    CSpdCommunicationChannelSender_disconnected disconnected { *this, started, OMInitial };
    CSpdCommunicationChannelSender_connected connected { *this, started };
    CSpdCommunicationChannelSender_sending sending { *this, started };
    CSpdCommunicationChannelSender_sendingData sendingData { *this, sending, OMInitial };
    CSpdCommunicationChannelSender_disconnecting disconnecting { *this, sending };
};

CSpdCommunicationChannelSender::CSpdCommunicationChannelSender(IOPI::ICommunicationChannel& channel, OMThread* thread,
    std::recursive_mutex& linkMutex, std::uint32_t framesPerWrite)
    : OMReactive(thread)
    , mChannel(channel)
    , mFramesPerWrite(framesPerWrite > 0 ? framesPerWrite : 1)
    , mLinkMutex(linkMutex)
{
    mChart.make(*this);
}

CSpdCommunicationChannelSender::~CSpdCommunicationChannelSender()
{
    // The users may be gone already: the records go without a report.
    delete mCurrent;
    for (CSpdDatagramm* d : mQueue)
        delete d;
}

bool CSpdCommunicationChannelSender::send(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback)
{
    CSpdDatagramm* d = CSpdDatagramm::create(portId, std::move(payload), callback);
    if (d == nullptr) {
        if (callback != nullptr)
            callback->onConnectionFailed();
        return false;
    }
    d->setSequence(mNextSequence.fetch_add(1));
    if (!gen(new evSPDSend(d))) {
        // The framework has freed the event and with it the record.
        if (callback != nullptr)
            callback->onConnectionFailed();
        return false;
    }
    return true;
}

void CSpdCommunicationChannelSender::forgetCallbacks(std::uint8_t portId)
{
    std::lock_guard<std::recursive_mutex> lock(mLinkMutex);
    mForgottenBefore[portId] = mNextSequence.load();
}

bool CSpdCommunicationChannelSender::isConnected() const { return mChart->connected.isActive(); }

void CSpdCommunicationChannelSender::report(const CSpdDatagramm& datagramm, void (SPDI::IProtokollCB::*callback)())
{
    // Recursive: a user may close its own port from its callback.
    std::lock_guard<std::recursive_mutex> lock(mLinkMutex);
    SPDI::IProtokollCB* user = datagramm.getCallback();
    if (user != nullptr && datagramm.getSequence() >= mForgottenBefore[datagramm.getPortId()])
        (user->*callback)();
}

void CSpdCommunicationChannelSender::makeCurrent(CSpdDatagramm* datagramm)
{
    mCurrent = datagramm;
    cutNextWrite();
}

bool CSpdCommunicationChannelSender::cutNextWrite()
{
    mWrite.clear();
    for (std::uint32_t frames = 0; frames < mFramesPerWrite; ++frames) {
        if (!mCurrent->buildNextFrame())
            break;
        const std::vector<std::uint8_t>& frame = mCurrent->getFrame();
        mWrite.insert(mWrite.end(), frame.begin(), frame.end());
        if (mCurrent->isLastBuilt())
            break;
    }
    return !mWrite.empty();
}

void CSpdCommunicationChannelSender::finishCurrent()
{
    CSpdDatagramm* d = mCurrent;
    mCurrent = nullptr;
    report(*d, &SPDI::IProtokollCB::onSent);
    delete d;
}

void CSpdCommunicationChannelSender::drop(CSpdDatagramm* datagramm)
{
    if (datagramm == nullptr)
        return;
    report(*datagramm, &SPDI::IProtokollCB::onConnectionFailed);
    delete datagramm;
}

void CSpdCommunicationChannelSender::dropAll()
{
    CSpdDatagramm* d = mCurrent;
    mCurrent = nullptr;
    drop(d);
    while (!mQueue.empty()) {
        CSpdDatagramm* next = mQueue.front();
        mQueue.pop_front();
        drop(next);
    }
}

} // namespace SPDS
