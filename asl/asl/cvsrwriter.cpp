/*
 * Runs a small state machine that sends one block at a time through the stream writer of a UART
 * device. A write stores its callback and queues an event; idle hands the bytes on and moves to
 * writing, and the sent event leads back to idle and informs the callback. connect must supply the
 * stream writer before a write can reach the device. Preparing termination leaves this cycle from
 * either state.
 */
#include "asl/asl/cvsrwriter.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/cvsrreader.h"
#include "asl/asl/ivsrreadercb.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/iuartdevice.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"

#include <mutex>

namespace ASL {

// ROOT { Writer { idle (initial), writing } (initial), terminationPrepared }
struct CVSRWriter::Chart : OMChart<CVSRWriter, Chart> {
    using OMChart::OMChart;

    class CVSRWriter_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CVSRWriter_Writer : public Composite {
    public:
        using Composite::Composite;
        // Neither substate consumes the terminate event, so this one handler serves both. A write
        // still pending at that moment gets no onStreamSent afterwards.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return go(chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    class CVSRWriter_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLWrite::kId) {
                auto& write = static_cast<evASLWrite&>(ev);
                return go(chart().writing, [this, &write] {
                    // With no stream writer nothing is sent, yet the state still becomes writing
                    // and stays there until a sent event or a terminate request arrives.
                    if (o().mStreamWriter != nullptr)
                        o().mStreamWriter->write(write.data, write.length);
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CVSRWriter_writing : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLOnStreamSent::kId:
                return go(chart().idle, [this] { o().sent(); });
            case evASLWrite::kId:
                // A write while one is pending: the new data is not sent.
                ZEL_ASSERT(false);
                return go(*this);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CVSRWriter_terminationPrepared : public Leaf {
    public:
        using Leaf::Leaf;
    };

    CVSRWriter_ROOT root { *this };
    CVSRWriter_Writer writer { *this, root, OMInitial };
    CVSRWriter_idle idle { *this, writer, OMInitial };
    CVSRWriter_writing writing { *this, writer };
    CVSRWriter_terminationPrepared terminationPrepared { *this, root };
};

CVSRWriter::CVSRWriter(OMThread* thread)
    : OMReactive(thread)
    , mSent(std::make_unique<evASLOnStreamSent>())
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    // mSent belongs to the unique pointer and is posted again for later writes, so it must not be
    // deleted once it is consumed.
    mSent->setDeleteAfterConsume(false);
    mChart.make(*this);
}

CVSRWriter::~CVSRWriter()
{
    // The members go before the base's purge: the reusable events still
    // queued (or in the thread's hand) leave the queue first, and no step
    // runs meanwhile when destroyed off the reactive's thread.
    const auto step = leaveQueue();
}

bool CVSRWriter::connect()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    const char* name = CVSRReader::kPointName;
    IOPI::IUartDevice* device
        = points != nullptr && points->hasIOPoint(name) ? IOPI::asUartDevice(points->getIOPoint(name)) : nullptr;
    connect(device);
    return device != nullptr && mStreamWriter != nullptr;
}

void CVSRWriter::connect(IOPI::IUartDevice* device)
{
    mDevice = device;
    mStreamWriter = device != nullptr ? device->getWriter() : nullptr;
}

void CVSRWriter::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CVSRWriter::write(const std::uint8_t* data, std::int32_t length, IVSRWriterCB* callback)
{
    ZEL_ASSERT(callback != nullptr && mCallback == nullptr);
    // Set before the event is posted, because the reactive's thread may finish the write before
    // this call returns.
    mCallback = callback;
    post(new evASLWrite(data, length));
}

// Posts the same event as a completed write, so a callback still pending gets onStreamSent from
// this too.
void CVSRWriter::releaseWrite() { post(mSent.get()); }

void CVSRWriter::onDataSent() { post(mSent.get()); }

void CVSRWriter::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

bool CVSRWriter::isWriting() const { return mChart->writing.isActive(); }
bool CVSRWriter::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

void CVSRWriter::sent()
{
    if (IVSRWriterCB* callback = mCallback) {
        // Cleared before the call so that the callback can start the next write from within
        // onStreamSent; write asserts that no callback is pending.
        mCallback = nullptr;
        callback->onStreamSent();
    }
}

} // namespace ASL
