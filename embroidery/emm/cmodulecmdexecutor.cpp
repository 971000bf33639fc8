#include "embroidery/emm/cmodulecmdexecutor.h"

#include "embroidery/emm/emmevents.h"
#include "embroidery/emm/emmtrace.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <mutex>

namespace EMM {

namespace {

    void trace(std::int32_t level, const std::string& text)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(level))
            area.traceText(level, text);
    }

    // The triggered operations, taken at once on the calling thread.
    class toSend_CModuleCmdExecutor_Event
        : public MMU::CTypedEvent<toSend_CModuleCmdExecutor_Event, 31000, 0, CModuleCmdExecutor> {
    public:
        ZEL_EVENT(toSend_CModuleCmdExecutor_Event)
        explicit toSend_CModuleCmdExecutor_Event(const EBYI::CMsgEBYSendData* request)
            : mRequest(request)
        {
        }
        const EBYI::CMsgEBYSendData* mRequest;
    };

    class toReceive_CModuleCmdExecutor_Event
        : public MMU::CTypedEvent<toReceive_CModuleCmdExecutor_Event, 31001, 0, CModuleCmdExecutor> {
    public:
        ZEL_EVENT(toReceive_CModuleCmdExecutor_Event)
    };

    const EBYI::CMsgEBYSendData* requestOf(const OMEvent& ev)
    {
        return static_cast<const toSend_CModuleCmdExecutor_Event&>(ev).mRequest;
    }

} // namespace

// ROOT { Idle (initial) }
struct CModuleCmdExecutor::CUartCallback::Chart : OMChart<CModuleCmdExecutor::CUartCallback, Chart> {
    using OMChart::OMChart;

    class CUartCallback_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUartCallback_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evEMMUartSent::kId) {
                trace(TCSI::eTraceInfo, "Data sent");
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evEMMUartError::kId) {
                o().mExecutor.traceUartError(static_cast<evEMMUartError&>(ev).mCode);
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evEMMUartReceive::kId) {
                trace(TCSI::eTraceInfo, "Data received");
                o().mExecutor.toReceive();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CUartCallback_ROOT root { *this };
    CUartCallback_Idle idle { *this, root, OMInitial };
};

CModuleCmdExecutor::CUartCallback::CUartCallback(CModuleCmdExecutor& executor, OMThread* thread)
    : OMReactive(thread)
    , mExecutor(executor)
{
    mChart.make(*this);
}

CModuleCmdExecutor::CUartCallback::~CUartCallback()
{
    std::lock_guard<std::recursive_mutex> guard(getThread()->dispatchLock());
    purgePending();
}

void CModuleCmdExecutor::CUartCallback::post(OMEvent* ev)
{
    // A refused event is gone already; the report is lost.
    if (!gen(ev))
        ZEL_ASSERT(false);
}

void CModuleCmdExecutor::CUartCallback::onError(std::int32_t code) { post(new evEMMUartError(code)); }

void CModuleCmdExecutor::CUartCallback::onDataReceived() { post(new evEMMUartReceive()); }

void CModuleCmdExecutor::CUartCallback::onDataSent() { post(new evEMMUartSent()); }

// ROOT { waitForSend (initial), waitForReceive, checkPending }
struct CModuleCmdExecutor::Chart : OMChart<CModuleCmdExecutor, Chart> {
    using OMChart::OMChart;

    class CModuleCmdExecutor_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CModuleCmdExecutor_waitForSend : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toSend_CModuleCmdExecutor_Event::kId) {
                const EBYI::CMsgEBYSendData* request = requestOf(ev);
                return go(chart().waitForReceive, [this, request] { o().sendData(request); });
            }
            if (ev.getId() == toReceive_CModuleCmdExecutor_Event::kId) {
                trace(TCSI::eTraceError, "Received unknown data");
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CModuleCmdExecutor_waitForReceive : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toReceive_CModuleCmdExecutor_Event::kId)
                return go(chart().checkPending, [this] { o().publishAnswer(); });
            if (ev.getId() == toSend_CModuleCmdExecutor_Event::kId) {
                o().queueWhileWaiting(requestOf(ev));
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CModuleCmdExecutor_checkPending : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != OMNullEventId)
                return OMTakeResult::NotConsumed;
            if (o().sendNextPending()) {
                trace(TCSI::eTraceInfo, "Try to send pending data");
                return go(chart().waitForReceive);
            }
            return go(chart().waitForSend);
        }
    };

    CModuleCmdExecutor_ROOT root { *this };
    CModuleCmdExecutor_waitForSend waitForSend { *this, root, OMInitial };
    CModuleCmdExecutor_waitForReceive waitForReceive { *this, root };
    CModuleCmdExecutor_checkPending checkPending { *this, root };
};

CModuleCmdExecutor::CModuleCmdExecutor(OMThread* thread)
    : OMReactive(thread)
    , mUartCallback(std::make_unique<CUartCallback>(*this, thread))
{
    ZEL_ASSERT(thread != nullptr);
    mChart.make(*this);
}

CModuleCmdExecutor::~CModuleCmdExecutor()
{
    if (mDevice != nullptr) {
        mDevice->setCallback(nullptr);
        // An awaited answer's read points into the receive buffer: the
        // device lets go of it before the buffer goes.
        mDevice->disable();
    }
    mUartCallback.reset();
    std::lock_guard<std::recursive_mutex> guard(OMReactive::getThread()->dispatchLock());
    purgePending();
}

bool CModuleCmdExecutor::isWaitingForSend() const { return mChart->waitForSend.isActive(); }

bool CModuleCmdExecutor::isWaitingForReceive() const { return mChart->waitForReceive.isActive(); }

void CModuleCmdExecutor::initializeLink(SYMI::CConfirmationTokenPtr token)
{
    if (!isBehaviorStarted())
        startBehavior();
    const bool callbackStarted = mUartCallback->isBehaviorStarted() || mUartCallback->startBehavior();
    bool ok = callbackStarted && mDevice == nullptr;
    if (ok) {
        IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
        IOPI::IUartDevice* device
            = registry != nullptr ? IOPI::asUartDevice(registry->getIOPoint(mPointName)) : nullptr;
        ok = device != nullptr;
        if (ok) {
            mDevice = device;
            device->startup();
            // Answers of requests without bytes to write come through it too.
            device->setCallback(mUartCallback.get());
            device->disable();
            const bool enabled = device->enable();
            IOPI::IStreamReader* reader = device->getReader();
            IOPI::IStreamWriter* writer = device->getWriter();
            const bool readerReady = reader != nullptr && reader->open();
            const bool writerReady = writer != nullptr && writer->open();
            ok = enabled && readerReady && writerReady;
            if (!ok) {
                device->setCallback(nullptr);
                mDevice = nullptr;
            }
        }
    }
    if (!ok && token)
        token->fail();
}

void CModuleCmdExecutor::onMessage(const EBYI::CMsgEBYSendData& request)
{
    // The size comes from the sender (a PC on the message port, a script):
    // checked before the receive buffer is sized to it.
    if (request.getResponseSize() > kMaxResponseSize) {
        trace(TCSI::eTraceError,
            "CMsgEBYSendData with ResponseSize " + std::to_string(request.getResponseSize()) + " above "
                + std::to_string(kMaxResponseSize) + " dropped");
        return;
    }
    toSend(&request);
}

void CModuleCmdExecutor::toSend(const EBYI::CMsgEBYSendData* request)
{
    toSend_CModuleCmdExecutor_Event ev(request);
    dispatchNow(ev);
}

void CModuleCmdExecutor::toReceive()
{
    toReceive_CModuleCmdExecutor_Event ev;
    dispatchNow(ev);
}

void CModuleCmdExecutor::traceUartError(std::int32_t code)
{
    trace(TCSI::eTraceError, "UART EBY ERROR: " + std::to_string(code));
}

void CModuleCmdExecutor::sendData(const EBYI::CMsgEBYSendData* request)
{
    ZEL_ASSERT(request != nullptr);
    if (request == nullptr)
        return;
    mCurrent = request;
    const std::int32_t size = request->getResponseSize() > 0 ? request->getResponseSize() : 0;
    mReceiveBuffer.assign(static_cast<std::size_t>(size), '\0');
    auto* buffer = reinterpret_cast<std::uint8_t*>(mReceiveBuffer.data());
    const std::string& data = request->getDataToSend();
    if (data.empty()) {
        readData(buffer, size);
        return;
    }
    if (mDevice == nullptr) {
        // Not opened: nothing can go out, and no answer will come.
        trace(TCSI::eTraceError, "Write without serial device");
        return;
    }
    const bool disabled = mDevice->disable();
    mDevice->setCallback(mUartCallback.get());
    const bool enabled = mDevice->enable();
    ZEL_ASSERT(disabled && enabled);
    readData(buffer, size);
    trace(TCSI::eTraceInfo, "Write " + std::to_string(data.size()) + " bytes to serial device");
    if (IOPI::IStreamWriter* writer = mDevice->getWriter())
        writer->write(reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::int32_t>(data.size()));
}

void CModuleCmdExecutor::readData(std::uint8_t* buffer, std::int32_t length)
{
    trace(TCSI::eTraceInfo, "Read " + std::to_string(length) + " bytes from serial device");
    if (mDevice == nullptr)
        return;
    if (IOPI::IStreamReader* reader = mDevice->getReader())
        reader->read(buffer, length);
}

void CModuleCmdExecutor::queueWhileWaiting(const EBYI::CMsgEBYSendData* request)
{
    trace(TCSI::eTraceInfo, "Wants to send while waiting for receive data!");
    if (!mPending.empty())
        trace(TCSI::eTraceInfo, "There are " + std::to_string(mPending.size() + 1) + " messages pending!");
    if (mPending.size() < mPendingCapacity) {
        mPending.emplace_back(request);
        return;
    }
    // The awaited answer's read still points into the receive buffer, which
    // the next request sizes anew: the device lets go of it first.
    if (mDevice != nullptr) {
        mDevice->disable();
        mDevice->enable();
    }
    if (sendNextPending())
        mPending.emplace_back(request);
    else
        sendData(request);
    trace(TCSI::eTraceInfo, "Pending Message overflow! Delete Send Message");
}

bool CModuleCmdExecutor::sendNextPending()
{
    mCurrent = nullptr;
    if (mPending.empty())
        return false;
    const MMU::CRcPtr<const EBYI::CMsgEBYSendData> next = mPending.front();
    mPending.pop_front();
    sendData(next.get());
    return true;
}

void CModuleCmdExecutor::publishAnswer()
{
    const std::int32_t senderId = mCurrent ? static_cast<std::int32_t>(mCurrent->getSequenceNumber()) : 0;
    EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(senderId, mReceiveBuffer);
}

} // namespace EMM
