#include "ui/uicutil/casyncthumbnailgenerator.h"

#include "frame/thm/cthreadmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "platform/os/Thread.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uicutil/cnodepresentationmodel.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/uicutilevents.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <memory>
#include <new>

namespace UICUtil {

namespace {

    struct CWorkers {
        std::unique_ptr<OMThread> thread;
        std::unique_ptr<CAsyncThumbnailReceiver> receiver;
        std::unique_ptr<CAsyncThumbnailGenerator> generator;
    };

    // Made on first use and kept; the UI thread makes and ends them.
    CWorkers& workers()
    {
        static CWorkers* all = new CWorkers();
        return *all;
    }

    // One level above the configured priority of the calling thread (0
    // when the thread manager does not know it), among the levels below
    // time-critical: above the highest there is none to take.
    int workerPriority()
    {
        int configured = 0;
        if (THM::CThreadMGR::hasInstance()) {
            THM::CThreadMGR* manager = THM::CThreadMGR::getInstance();
            if (OMThread* caller = OMThread::current();
                caller != nullptr && manager->findThread(caller->getOsThreadId()) != nullptr)
                configured = manager->getPriorityOfThread(caller->getOsThreadId());
        }
        if (configured < -2)
            return -2;
        return configured < 2 ? configured + 1 : 2;
    }

} // namespace

// ROOT { running (initial) }
struct CAsyncThumbnailGenerator::Chart : OMChart<CAsyncThumbnailGenerator, Chart> {
    using OMChart::OMChart;

    class CAsyncThumbnailGenerator_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CAsyncThumbnailGenerator_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evUICUtilLoadThumbnail::kId)
                return OMTakeResult::NotConsumed;
            o().load(ev);
            return OMTakeResult::Consumed;
        }
    };

    CAsyncThumbnailGenerator_ROOT root { *this };
    CAsyncThumbnailGenerator_running running { *this, root, OMInitial };
};

// ROOT { running (initial) }
struct CAsyncThumbnailReceiver::Chart : OMChart<CAsyncThumbnailReceiver, Chart> {
    using OMChart::OMChart;

    class CAsyncThumbnailReceiver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CAsyncThumbnailReceiver_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evUICUtilThumbnailLoaded::kId)
                return OMTakeResult::NotConsumed;
            o().loaded(ev);
            return OMTakeResult::Consumed;
        }
    };

    CAsyncThumbnailReceiver_ROOT root { *this };
    CAsyncThumbnailReceiver_running running { *this, root, OMInitial };
};

CAsyncThumbnailGenerator::CAsyncThumbnailGenerator(OMThread* thread, CAsyncThumbnailReceiver& receiver)
    : OMReactive(thread)
    , mReceiver(receiver)
{
    UIF::assignReference(mPlaceholder, UIF::CUIFLoadableBitmapProvider::getByName(kPlaceholderName));
    mChart.make(*this);
}

CAsyncThumbnailGenerator::~CAsyncThumbnailGenerator()
{
    {
        // Requests still queued go with their references.
        auto held = leaveQueue();
    }
    UIF::dropReference(mPlaceholder);
}

void CAsyncThumbnailGenerator::requestThumbnail(CNodePresentationModel* model)
{
    if (model == nullptr)
        return;
    auto* request = new (std::nothrow) evUICUtilLoadThumbnail(TNodeModelPtr(model), model->getNode());
    if (request == nullptr) {
        traceText(TCSI::eTraceInfo, " could not create evUICUtilLoadThumbnail");
        return;
    }
    // A refused request has released its references already.
    gen(request);
}

void CAsyncThumbnailGenerator::load(OMEvent& event)
{
    auto& request = static_cast<evUICUtilLoadThumbnail&>(event);
    if (!request.mModel)
        return;
    // A model whose row went meanwhile is not read; it goes back to the UI
    // thread, which alone may free it.
    // The device is read outside the model's lock, which only guards the
    // stored data: the UI thread takes that lock for every reference and
    // must never wait for the device.
    if (request.mModel->isHeldBeyond(1))
        request.mModel->setThumbnailData(CUIStorageDeviceCatalog::readEntryThumbnail(request.mEntry));
    request.mEntry.reset();
    // The request lets go of its reference while the result holds one, so
    // that the model's last reference goes on the UI thread: its destructor
    // releases pictures that only that thread counts.
    auto* loaded = new evUICUtilThumbnailLoaded(request.mModel);
    request.mModel.reset();
    if (!mReceiver.gen(loaded))
        traceText(TCSI::eTraceError, "CAsyncThumbnailGenerator: the receiver refused a thumbnail");
}

CAsyncThumbnailReceiver::CAsyncThumbnailReceiver(OMThread* replyThread)
    : OMReactive(replyThread)
{
    mChart.make(*this);
}

CAsyncThumbnailReceiver::~CAsyncThumbnailReceiver() { auto held = leaveQueue(); }

void CAsyncThumbnailReceiver::loaded(OMEvent& event)
{
    auto& result = static_cast<evUICUtilThumbnailLoaded&>(event);
    if (!result.mModel)
        return;
    CAsyncThumbnailGenerator* generator = getThumbnailGenerator();
    result.mModel->takeLoadedThumbnail(generator != nullptr ? generator->getPlaceholder() : nullptr);
    result.mModel.reset();
}

void ensureThumbnailWorkers(OMThread* replyThread)
{
    CWorkers& all = workers();
    if (!all.receiver) {
        all.receiver = std::make_unique<CAsyncThumbnailReceiver>(replyThread);
        all.receiver->startBehavior();
    }
    if (all.thread)
        return;
    // The configured 8192 bytes are a Win32 commit size; the platform's
    // minimum stack stands for it.
    all.thread = std::make_unique<OMThread>(CAsyncThumbnailGenerator::kThreadName, workerPriority(),
        platform::os::kMinimumStackSize, CAsyncThumbnailGenerator::kQueueSize, false);
    all.thread->start();
    if (THM::CThreadMGR::hasInstance()) {
        const int priority = all.thread->getPriority();
        THM::CThreadMGR::getInstance()->registerNamedThread(all.thread.get(), CAsyncThumbnailGenerator::kThreadName);
        // The name has no configuration of its own: the priority stays ours.
        all.thread->setPriority(priority);
    }
    all.generator = std::make_unique<CAsyncThumbnailGenerator>(all.thread.get(), *all.receiver);
    all.generator->startBehavior();
}

CAsyncThumbnailGenerator* getThumbnailGenerator() { return workers().generator.get(); }

OMThread* getThumbnailThread() { return workers().thread.get(); }

void destroyThumbnailWorkers()
{
    CWorkers& all = workers();
    all.generator.reset();
    if (all.thread && THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterNamedThread(all.thread.get());
    all.thread.reset();
    all.receiver.reset();
}

} // namespace UICUtil
