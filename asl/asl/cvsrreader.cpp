/*
 * Runs one read at a time for a client, as a state chart: public calls, device signals and the
 * timer tick are posted as events and acted on when the chart takes them. A read moves it from
 * idle to reading, and an answer, a time-out or a line error moves it back and informs the client
 * through a callback that is used once. A reset also leaves reading, but informs nobody. The
 * callback and the time-out are stored by the read call itself, ahead of its event, so a client
 * must wait for the end of one read before it asks for the next.
 */
#include "asl/asl/cvsrreader.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/caslconfigurations.h"
#include "asl/asl/ivsrreadercb.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/iuartdevice.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <mutex>

namespace ASL {

namespace {

    // Indexed by the error type, so the order must follow the type numbers and no entry may be
    // left out: streamError builds a string from the entry without a null check. Entry 0 also
    // serves types out of range.
    constexpr const char* kErrorTexts[CVSRReader::kErrorTypes] = {
        "IOPI::IUartDeviceCB::eError_None!",
        "IOPI::IUartDeviceCB::eError_Parity!",
        "IOPI::IUartDeviceCB::eError_Frame!",
        "IOPI::IUartDeviceCB::eError_Overrun!",
        "IOPI::IUartDeviceCB::eError_Break!",
        "IOPI::IUartDeviceCB::eError_BufferOverflow!",
    };

    // Made once and posted again and again: the framework never frees it.
    template <class Event, class... A> std::unique_ptr<Event> reusable(A... args)
    {
        auto event = std::make_unique<Event>(args...);
        event->setDeleteAfterConsume(false);
        return event;
    }

} // namespace

// ROOT { Reader { idle (initial), reading (timer) } (initial), terminationPrepared }
struct CVSRReader::Chart : OMChart<CVSRReader, Chart> {
    using OMChart::OMChart;

    class CVSRReader_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Handles what is valid both in idle and in reading. A transition to this composite itself
    // leaves the active leaf and enters idle again, so a reset or an error during a read stops the
    // timer through the exit action of reading.
    class CVSRReader_Reader : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLResetUartDevice::kId:
                return go(*this, [this] { o().resetDevice(); });
            case evASLStreamErrorOccurred::kId: {
                // Copied out of the event, which is a reusable one, so the action depends on the
                // number alone.
                const std::int32_t type = static_cast<evASLStreamErrorOccurred&>(ev).errorType;
                return go(*this, [this, type] { o().streamError(type); });
            }
            case evASLDoPrepareTerminate::kId:
                return go(chart().terminationPrepared);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CVSRReader_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLRead::kId) {
                auto& read = static_cast<evASLRead&>(ev);
                return go(chart().reading, [this, &read] { o().startRead(read.buffer, read.length); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CVSRReader_reading : public Leaf {
    public:
        using Leaf::Leaf;
        // The time-out runs from the entry into this state, not from the call of read; time spent
        // in the queue does not count.
        void entryAction() override { o().startTimerOnce(static_cast<std::uint32_t>(o().mTimeoutMs)); }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLOnStreamReceived::kId:
                return go(chart().idle, [this] { o().received(); });
            // A tick that arrives in idle is not consumed, so a late one cannot end a read that is
            // already over.
            case evASLTimeElapsed::kId:
                return go(chart().idle, [this] { o().timedOut(); });
            case evASLRead::kId:
                // A second read while one is pending: the pending one goes on
                // with the new request's callback and time-out.
                ZEL_ASSERT(false);
                return go(*this);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    // Has no handler and no way out: from here on reads, resets and line errors are no longer
    // acted on.
    class CVSRReader_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CVSRReader_ROOT root { *this };
    CVSRReader_Reader reader { *this, root, OMInitial };
    CVSRReader_idle idle { *this, reader, OMInitial };
    CVSRReader_reading reading { *this, reader };
    CVSRReader_terminationPrepared terminationPrepared { *this, root };
};

CVSRReader::CVSRReader(OMThread* thread, const CAslConfigurations* configurations)
    : OMReactive(thread)
    , mConfigurations(configurations)
    , mReceived(reusable<evASLOnStreamReceived>())
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    // One event per type, made up front, so that reporting an error later needs no allocation; the
    // slot number equals the type the event carries.
    for (std::int32_t type = 0; type < kErrorTypes; ++type)
        mErrors[static_cast<std::size_t>(type)] = reusable<evASLStreamErrorOccurred>(type);
    mChart.make(*this);
}

CVSRReader::~CVSRReader()
{
    // The members go before the base's purge: the reusable events still
    // queued (or in the thread's hand) leave the queue first, and no step
    // runs meanwhile when destroyed off the reactive's thread.
    const auto step = OMReactive::leaveQueue();
    // A tick still on its way then finds the timer stopped.
    stopTimer();
}

bool CVSRReader::connect()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    // A missing manager, a missing point or a point that is no UART all end in a null device. That
    // null is still handed to connect, which clears an earlier device and its stream reader.
    IOPI::IUartDevice* device = points != nullptr && points->hasIOPoint(kPointName)
        ? IOPI::asUartDevice(points->getIOPoint(kPointName))
        : nullptr;
    connect(device);
    return device != nullptr && mStreamReader != nullptr;
}

void CVSRReader::connect(IOPI::IUartDevice* device)
{
    mDevice = device;
    mStreamReader = device != nullptr ? device->getReader() : nullptr;
}

void CVSRReader::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CVSRReader::read(std::uint8_t* buffer, std::int32_t length, IVSRReaderCB* callback)
{
    read(buffer, length, callback, kDefaultTimeoutMs);
}

void CVSRReader::read(std::uint8_t* buffer, std::int32_t length, IVSRReaderCB* callback, std::int32_t timeoutMs)
{
    ZEL_ASSERT(callback != nullptr);
    mCallback = callback;
    mTimeoutMs = timeoutMs;
    // Posted last, since the chart may take the event on its own thread as soon as it is queued
    // and needs the callback and the time-out by then.
    post(new evASLRead(buffer, length));
}

void CVSRReader::resetUartDevice() { post(new evASLResetUartDevice()); }

void CVSRReader::onUartError(std::int32_t type)
{
    // Keeps the index inside mErrors and kErrorTexts; type 9 or -1 becomes 0, while 1 to 5 pass
    // unchanged.
    if (type < 1 || type >= kErrorTypes)
        type = 0;
    post(mErrors[static_cast<std::size_t>(type)].get());
}

// Posting instead of acting at once matters when the bytes are already there: the signal can then
// come while startRead is still running, and the event waits until the chart has reached reading.
void CVSRReader::onDataReceived() { post(mReceived.get()); }

void CVSRReader::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

bool CVSRReader::isReading() const { return mChart->reading.isActive(); }
bool CVSRReader::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

void CVSRReader::onMessage(const MSGI::CMsgTimer&) { post(new evASLTimeElapsed()); }

// With no stream reader nothing is requested, but the chart enters reading all the same, so the
// client gets a time-out instead of waiting forever.
void CVSRReader::startRead(std::uint8_t* buffer, std::int32_t length)
{
    if (mStreamReader != nullptr)
        mStreamReader->read(buffer, length);
}

void CVSRReader::received()
{
    // The count covers errors since the last complete answer, so one good answer gives back the
    // full number of retries.
    mStreamErrors = 0;
    if (mStreamReader != nullptr) {
        const std::int32_t position = mStreamReader->getPosition();
        if (position != mLastPosition) {
            trace(TCSI::eTraceInfo, " itsIStreamReader->getPos() = " + std::to_string(position));
            mLastPosition = position;
        }
    }
    if (IVSRReaderCB* callback = mCallback) {
        // Cleared before the call, because the client may start its next read from inside the
        // callback; clearing afterwards would wipe the callback of that new read.
        mCallback = nullptr;
        callback->onStreamReceived();
    }
}

void CVSRReader::timedOut()
{
    // Queued before the client is told, so that a read it starts from the callback comes after the
    // reset. In the other order the reset would end the new read without a word to the client.
    post(new evASLResetUartDevice());
    if (IVSRReaderCB* callback = mCallback) {
        mCallback = nullptr;
        callback->onTimeElapsed();
    }
}

void CVSRReader::resetDevice()
{
    if (mDevice == nullptr)
        return;
    mDevice->disable();
    const bool restarted = mDevice->enable();
    ZEL_ASSERT(restarted);
}

void CVSRReader::streamError(std::int32_t type)
{
    post(new evASLResetUartDevice());
    const std::uint16_t maximum = mConfigurations != nullptr ? mConfigurations->getStreamErrorRetryMax()
                                                             : CAslConfigurations::kDefaultStreamErrorRetryMax;
    // Compared before the count goes up: with a maximum of 2, counts 0 and 1 allow a retry, and
    // the third error in a row is final and sets the count back to 0.
    const bool retry = mStreamErrors < maximum;
    IVSRReaderCB* callback = mCallback;
    mCallback = nullptr;
    // An error without an open read has no client to inform, yet it is still counted and raised as
    // an exception.
    if (callback != nullptr)
        callback->onStreamError(retry);
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
        exceptions->raiseException(new EXMI::CZEL_HwError(
            std::string("Error: VSR Serial Interface: ") + kErrorTexts[static_cast<std::size_t>(type)], 0));
    mStreamErrors = retry ? static_cast<std::uint16_t>(mStreamErrors + 1) : 0;
}

} // namespace ASL
