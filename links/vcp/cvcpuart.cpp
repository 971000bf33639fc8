#include "links/vcp/cvcpuart.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "links/vcp/vcpevents.h"
#include "links/vcp/vcptrace.h"
#include "oxf/OMChart.h"

#include <algorithm>

namespace VCP {

namespace {
    constexpr std::uint8_t kStart = VCPI::CVCPPackage::kStartByte;
    constexpr std::int32_t kErrorFromPendingCount = 6;

    const std::string& pingBytes()
    {
        static const std::string bytes { '\xAA', '\x00', '\x00', '\x01', '\x00' };
        return bytes;
    }
} // namespace

// ROOT { stopped (initial),
//        running { disconnected (initial) { wait (initial, 777 ms), waitanswer (200 ms) },
//                  connected { idle (3500 ms) { ping (initial, 1000 ms) }, waitPackage (2000 ms) } } }
struct CVCPUART::Chart : OMChart<CVCPUART, Chart> {
    using OMChart::OMChart;

    class CVCPUART_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CVCPUART_stopped : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().close(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStart::kId)
                return go(chart().running, [this] { o().readNext(eStartByte); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CVCPUART_running : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().open(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evVCPStop::kId:
                return go(chart().stopped);
            case evVCPStreamError::kId:
                traceText(TCSI::eTraceError,
                    "Error on UART: " + std::to_string(static_cast<evVCPStreamError&>(ev).getCode()));
                o().restartStream();
                return OMTakeResult::Consumed;
            case evVCPDataSent::kId:
                o().completeWrite();
                return OMTakeResult::Consumed;
            case evVCPDataReceived::kId:
                o().assemble();
                return OMTakeResult::Consumed;
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CVCPUART_disconnected : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            traceText(TCSI::eTraceInfo, "State Disconnected");
            o().announce(false);
        }
    };

    class CVCPUART_wait : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            if (o().mDevice != nullptr)
                o().mDevice->unlock();
        }
        unsigned timeoutMs() const override { return kWaitMs; }
        OMTakeResult onTimeout() override
        {
            if (o().sendPing(true))
                return go(chart().waitanswer);
            return go(*this);
        }
    };

    class CVCPUART_waitanswer : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kAnswerWindowMs; }
        OMTakeResult onTimeout() override { return go(chart().wait); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStartOfPackageReceived::kId)
                return go(chart().waitPackage);
            return OMTakeResult::NotConsumed;
        }
    };

    class CVCPUART_connected : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            traceText(TCSI::eTraceInfo, "State Connected");
            o().announce(true);
        }
    };

    class CVCPUART_idle : public Composite {
    public:
        using Composite::Composite;
        unsigned timeoutMs() const override { return kIdleMs; }
        OMTakeResult onTimeout() override { return go(chart().disconnected); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPStartOfPackageReceived::kId)
                return go(chart().waitPackage);
            return OMTakeResult::NotConsumed;
        }
    };

    class CVCPUART_ping : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kPingMs; }
        OMTakeResult onTimeout() override
        {
            o().sendPing(false);
            return go(*this);
        }
    };

    class CVCPUART_waitPackage : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kPackageMs; }
        OMTakeResult onTimeout() override
        {
            return go(chart().idle, [this] {
                o().restartStream();
                // The timer is 2000 ms; the text is the system's.
                traceText(TCSI::eTraceError, "UART: Entire Package not received within 1 seconds");
            });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evVCPPackeReceived::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    CVCPUART_ROOT root { *this };
    CVCPUART_stopped stopped { *this, root, OMInitial };
    CVCPUART_running running { *this, root };
    CVCPUART_disconnected disconnected { *this, running, OMInitial };
    CVCPUART_wait wait { *this, disconnected, OMInitial };
    CVCPUART_waitanswer waitanswer { *this, disconnected };
    CVCPUART_connected connected { *this, running };
    CVCPUART_idle idle { *this, connected, OMInitial };
    CVCPUART_ping ping { *this, idle, OMInitial };
    CVCPUART_waitPackage waitPackage { *this, connected };
};

CVCPUART::CVCPUART(const std::string& uartName, OMThread* thread)
    : OMReactive(thread)
    , mUartName(uartName)
    , mPayload(kBufferSize)
    , mTransmit(kBufferSize)
{
    mChart.make(*this);
}

CVCPUART::~CVCPUART()
{
    if (mDevice != nullptr)
        mDevice->setCallback(nullptr);
}

const char* CVCPUART::getStateName() const
{
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[] = {
        { &c.stopped, "stopped" },
        { &c.wait, "wait" },
        { &c.waitanswer, "waitanswer" },
        { &c.ping, "ping" },
        { &c.waitPackage, "waitPackage" },
    };
    for (const auto& [state, name] : states) {
        if (state->isActive())
            return name;
    }
    return "";
}

void CVCPUART::post(OMEvent* ev)
{
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CVCPUART::traceMissingPoint() { traceText(TCSI::eTraceError, "Failed to find IOPoint: " + mUartName); }

bool CVCPUART::resolveUart()
{
    if (mDevice == nullptr) {
        IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
        IOPI::IIOPoint* point = registry != nullptr ? registry->getIOPoint(mUartName) : nullptr;
        mDevice = IOPI::asUartDevice(point);
        if (mDevice == nullptr)
            traceMissingPoint();
    } else {
        mDevice->disable();
        mDevice->enable();
    }
    return mDevice != nullptr;
}

void CVCPUART::start()
{
    if (mStarted)
        return;
    mStarted = true;
    post(new evVCPStart());
}

void CVCPUART::stop()
{
    if (!mStarted)
        return;
    mStarted = false;
    post(new evVCPStop());
}

void CVCPUART::onError(std::int32_t code) { post(new evVCPStreamError(code)); }

void CVCPUART::onDataReceived() { post(new evVCPDataReceived()); }

void CVCPUART::onDataSent() { post(new evVCPDataSent()); }

void CVCPUART::open()
{
    if (mDevice != nullptr) {
        mDevice->startup();
        IOPI::SUartSettings settings;
        IOPI::initUartSettings(settings);
        settings.setBaudRate(115200);
        mDevice->setProperties(settings);
        mDevice->setCallback(this);
        mWriter = mDevice->getWriter();
        mReader = mDevice->getReader();
        mDevice->enable();
    } else {
        traceMissingPoint();
    }
    if (mDevice != nullptr) {
        mDevice->disable();
        mDevice->enable();
    }
    traceText(TCSI::eTraceInfo, "CVCPUart is running");
}

void CVCPUART::close()
{
    if (mDevice != nullptr) {
        mDevice->setCallback(nullptr);
        mDevice->disable();
    }
    traceText(TCSI::eTraceInfo, "CVCPUart is stopped!");
}

void CVCPUART::restartStream()
{
    if (mDevice == nullptr)
        return;
    mDevice->disable();
    mDevice->enable();
    readNext(eStartByte);
    mPending.clear();
}

void CVCPUART::readNext(EReadState state)
{
    if (mReader == nullptr)
        return;
    mReadState = state;
    switch (state) {
    case eStartByte:
        traceText(TCSI::eTraceInfo, "Receive StartOfPackage");
        mReader->read(mHeader.data(), 1);
        break;
    case eSmallHeader:
        traceText(TCSI::eTraceInfo, "Receive Small Header");
        mReader->read(mHeader.data() + 1, 3);
        break;
    case eExtendedHeader:
        traceText(TCSI::eTraceInfo, "Receive Extended Header");
        mReader->read(mHeader.data() + 4, 4);
        break;
    case ePayload: {
        const std::int32_t length = mHeader[2] * 128 + mHeader[3];
        traceText(TCSI::eTraceInfo, "Receive Payload of: " + std::to_string(length));
        if (length != 0)
            mReader->read(mPayload.data(), length);
        break;
    }
    }
}

void CVCPUART::assemble()
{
    const auto hasStart = [this](std::size_t from, std::size_t to) {
        return std::find(mHeader.begin() + from, mHeader.begin() + to, kStart) != mHeader.begin() + to;
    };
    // A header that announces more than the payload buffer holds is a
    // damaged stream.
    const auto readPayload = [this] {
        const std::int32_t length = mHeader[2] * 128 + mHeader[3];
        if (length > static_cast<std::int32_t>(kBufferSize)) {
            traceText(TCSI::eTraceWarning, "Payload too long: " + std::to_string(length));
            readNext(eStartByte);
        } else {
            readNext(ePayload);
        }
    };
    switch (mReadState) {
    case eStartByte:
        if (mHeader[0] == kStart) {
            post(new evVCPStartOfPackageReceived());
            readNext(eSmallHeader);
        } else {
            traceText(TCSI::eTraceWarning,
                std::string("StartOfPackage-Byte expected but received: ") + static_cast<char>(mHeader[0]));
            readNext(eStartByte);
        }
        break;
    case eSmallHeader:
        if (hasStart(1, 4)) {
            traceText(TCSI::eTraceWarning, "StartOfPackage-Byte found in Header");
            readNext(eStartByte);
        } else if ((mHeader[1] & 0x60) != 0) {
            readNext(eExtendedHeader);
        } else {
            readPayload();
        }
        break;
    case eExtendedHeader:
        if (hasStart(4, 8)) {
            traceText(TCSI::eTraceWarning, "StartOfPackage-Byte found in Header");
            readNext(eStartByte);
        } else {
            readPayload();
        }
        break;
    case ePayload: {
        const std::size_t length
            = std::min<std::size_t>(static_cast<std::size_t>(mHeader[2] * 128 + mHeader[3]), kBufferSize);
        std::string bytes;
        bytes.reserve(VCPI::CVCPPackage::kExtendedHeaderSize + length);
        bytes.push_back(static_cast<char>(mHeader[0]));
        bytes.push_back(static_cast<char>(mHeader[1] | 0x20));
        bytes.push_back(static_cast<char>(mHeader[2]));
        bytes.push_back(static_cast<char>(mHeader[3]));
        bytes.append({ '\x00', '\x01', '\x00', '\x00' });
        const auto payloadEnd = mPayload.begin() + static_cast<std::ptrdiff_t>(length);
        if (std::find(mPayload.begin(), payloadEnd, kStart) != payloadEnd) {
            traceText(TCSI::eTraceWarning, "StartOfPackage-Byte found in payload");
        } else {
            bytes.append(mPayload.begin(), payloadEnd);
            VCPI::CMsgVCPPackage::CMsgVCPPackageSender::send(VCPI::makePackage(std::move(bytes)));
        }
        post(new evVCPPackeReceived());
        readNext(eStartByte);
        break;
    }
    }
}

void CVCPUART::onMessage(const VCPI::CMsgVCPPackage& message)
{
    VCPI::CVCPPackagePtr package = message.getPackage();
    if (package.isNull() || package->getDestination() != VCPI::CVCPPackage::kUartPeer || mWriter == nullptr)
        return;
    mPending.push_back(package);
    if (mPending.size() == 1)
        sendNext();
}

void CVCPUART::sendNext()
{
    while (!mPending.empty()) {
        const VCPI::CVCPPackagePtr& package = mPending.front();
        traceText(TCSI::eTraceInfo, "UART: Send Package");
        const auto count = static_cast<std::int32_t>(mPending.size());
        if (count < kErrorFromPendingCount)
            traceText(TCSI::eTraceInfo, "PendingSendlist: " + std::to_string(count));
        else
            traceText(TCSI::eTraceError, "PendingSendlist: " + std::to_string(count) + "!");
        if (mWriter == nullptr)
            return;
        const std::string& bytes = package->getBytes();
        std::size_t length = 0;
        if (package->isSmallHeader()) {
            length = bytes.size();
            if (length <= kBufferSize)
                std::copy(bytes.begin(), bytes.end(), mTransmit.begin());
        } else {
            // The peer sees small headers only; the length fields stay.
            const std::size_t rest = bytes.size() > 8 ? bytes.size() - 8 : 0;
            length = 4 + rest;
            if (length <= kBufferSize) {
                mTransmit[0] = static_cast<std::uint8_t>(bytes[0]);
                mTransmit[1] = static_cast<std::uint8_t>(bytes[1]) & 0x1F;
                mTransmit[2] = static_cast<std::uint8_t>(bytes[2]);
                mTransmit[3] = static_cast<std::uint8_t>(bytes[3]);
                std::copy(bytes.begin() + 8, bytes.end(), mTransmit.begin() + 4);
            }
        }
        if (length > kBufferSize) {
            // Too long for the transmit buffer: this one is not written, the
            // next one goes on.
            traceText(TCSI::eTraceError, "Package too long to send: " + std::to_string(length));
            mPending.pop_front();
            continue;
        }
        mWriter->write(mTransmit.data(), static_cast<std::int32_t>(length));
        return;
    }
}

void CVCPUART::completeWrite()
{
    traceText(TCSI::eTraceInfo, "Data sent");
    if (mPending.empty())
        traceText(TCSI::eTraceWarning, "PendingSendList empty");
    else
        mPending.pop_front();
    sendNext();
}

bool CVCPUART::sendPing(bool reset)
{
    if (mDevice == nullptr || !mDevice->lock() || mWriter == nullptr)
        return false;
    traceText(TCSI::eTraceInfo, "UART: sendPing");
    if (reset)
        mPending.clear();
    mPending.push_back(VCPI::makePackage(pingBytes()));
    if (mPending.size() == 1) {
        if (reset) {
            mDevice->disable();
            mDevice->enable();
            readNext(eStartByte);
        }
        sendNext();
    }
    return true;
}

void CVCPUART::announce(bool connected)
{
    VCPI::CMsgVCPAppConnected::CMsgVCPAppConnectedSender::send(std::string(kAppName), connected);
}

} // namespace VCP
