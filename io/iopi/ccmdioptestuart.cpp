#include "io/iopi/ccmdioptestuart.h"

#include "io/iopi/icommunicationchannel.h"
#include "io/iopi/iopicmdhelpers.h"
#include "io/iopi/iopievents.h"
#include "messaging/cmdi/ccmdsession.h"
#include "oxf/OMChart.h"

#include <string>

namespace IOPI {

// ---- CCmdIOPTestUART ----------------------------------------------------------

class CCmdIOPTestUART::CUARTContext : public OMReactive, public IUartDeviceCB {
public:
    CUARTContext(CCmdIOPTestUART& command, OMThread* thread);
    ~CUARTContext() override;

    // On the point's thread: only posts (a refused post is an answer lost,
    // which the command's timeout covers).
    void onError(std::int32_t) override {}
    void onDataReceived() override { (void)gen(new evIOPIUARTReceived()); }
    void onDataSent() override {}

private:
    struct Chart;

    CCmdIOPTestUART& mCommand;
    OMChartPtr<Chart> mChart;
};

// ROOT { stateWaitResponse (initial) }
struct CCmdIOPTestUART::CUARTContext::Chart : OMChart<CUARTContext, Chart> {
    using OMChart::OMChart;

    class CUARTContext_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUARTContext_stateWaitResponse : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evIOPIUARTReceived::kId)
                return go(*this, [this] { o().mCommand.onResponse(); });
            return OMTakeResult::NotConsumed;
        }
    };

    CUARTContext_ROOT root { *this };
    CUARTContext_stateWaitResponse stateWaitResponse { *this, root, OMInitial };
};

CCmdIOPTestUART::CUARTContext::CUARTContext(CCmdIOPTestUART& command, OMThread* thread)
    : OMReactive(thread)
    , mCommand(command)
{
    mChart.make(*this);
}

CCmdIOPTestUART::CUARTContext::~CUARTContext() = default;

CCmdIOPTestUART::CCmdIOPTestUART() = default;

CCmdIOPTestUART::~CCmdIOPTestUART()
{
    // The point must not call a context that is gone.
    if (mPoint != nullptr && mContext)
        mPoint->setCallback(nullptr);
}

void CCmdIOPTestUART::prepare()
{
    if (!mContext && getSession() != nullptr) {
        mContext = std::make_unique<CUARTContext>(*this, getSession()->getThread());
        mContext->startBehavior();
    }
    if (mPoint == nullptr)
        mPoint = asUartDevice(lookUpIOPoint(mName));
}

bool CCmdIOPTestUART::bindPoint()
{
    if (mPoint == nullptr || !mContext)
        return false;
    if (!mOpened)
        mOpened = mPoint->lock();
    if (!mOpened)
        return false;
    mPoint->startup();
    mPoint->disable();
    mReady = mPoint->setCallback(mContext.get());
    IStreamReader* reader = mPoint->getReader();
    IStreamWriter* writer = mPoint->getWriter();
    if (!(mPoint->enable() && reader != nullptr && reader->open() && writer != nullptr && writer->open()))
        mReady = false;
    return mReady;
}

void CCmdIOPTestUART::doExecute()
{
    if (!mReady && !bindPoint()) {
        notifyFailed();
        return;
    }
    if (!mOpened) {
        notifyFailed();
        return;
    }
    mPoint->disable();
    mReady = mPoint->setCallback(mContext.get());
    if (!mPoint->enable())
        mReady = false;
    mPoint->getReader()->read(mReceive.data(), static_cast<std::int32_t>(mReceive.size()));
    mPoint->getWriter()->write(
        reinterpret_cast<const std::uint8_t*>(mRequest.data()), static_cast<std::int32_t>(mRequest.size()));
    if (mTimeoutMs > 0)
        startTimeout(mTimeoutMs);
    else if (mTimeoutMs == 0)
        notifyFailed();
}

void CCmdIOPTestUART::onResponse()
{
    if (!isRunning())
        return;
    if (std::equal(mReceive.begin(), mReceive.end(), mRequest.begin(), mRequest.end(),
            [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdIOPTestUART::onTimeout() { notifyFailed(); }

void CCmdIOPTestUART::onCancel()
{
    if (mPoint != nullptr) {
        if (mOpened) {
            mPoint->unlock();
            mOpened = false;
        }
        // Before the context goes: a late answer finds no callback.
        mPoint->setCallback(nullptr);
        mPoint->disable();
        mPoint = nullptr;
    }
    mReady = false;
    mContext.reset();
}

// ---- CCmdIOPTestCommunicationChannel ------------------------------------------

void CCmdIOPTestCommunicationChannel::prepare()
{
    if (ICommunicationChannel* channel = asCommunicationChannel(findIOPoint(mName)))
        channel->startup();
}

void CCmdIOPTestCommunicationChannel::doExecute() { notifySuccessful(); }

// ---- I2C ----------------------------------------------------------------------

namespace {

    // The device at the first execution only; without one the command
    // waits until its script cancels it.
    IIicDevice* bindIic(IIicDevice*& device, const std::string& name)
    {
        if (device != nullptr)
            return nullptr;
        device = asIicDevice(lookUpIOPoint(name));
        startAndEnable(device);
        return device;
    }

} // namespace

void CCmdIOPIicDeviceRead::doExecute()
{
    mArea.traceText(TCSI::eTraceError, "CCmdIOPIicDeviceRead is not officially supported! ");
    if (IIicDevice* device = bindIic(mDevice, mIicDeviceName))
        device->read(mStartAddress, mBuffer.data(), static_cast<std::int32_t>(mBuffer.size()), this);
}

void CCmdIOPIicDeviceRead::onStreamError(std::int32_t code)
{
    mArea.traceText(TCSI::eTraceError, "IicDevice error: " + std::to_string(code));
}

void CCmdIOPIicDeviceRead::onReadDone()
{
    mArea.traceText(TCSI::eTraceInfo, std::string("Data received: ") + static_cast<char>(mBuffer[0]));
    if (isRunning())
        notifySuccessful();
}

void CCmdIOPIicDeviceWrite::doExecute()
{
    mArea.traceText(TCSI::eTraceError, "CCmdIOPIicDeviceWrite is not officially supported! ");
    if (IIicDevice* device = bindIic(mDevice, mIicDeviceName)) {
        mSending = mAsciiData;
        device->write(mStartAddress, reinterpret_cast<const std::uint8_t*>(mSending.data()),
            static_cast<std::int32_t>(mSending.size()), this);
    }
}

void CCmdIOPIicDeviceWrite::onStreamError(std::int32_t code)
{
    mArea.traceText(TCSI::eTraceError, "IicDevice error: " + std::to_string(code));
}

void CCmdIOPIicDeviceWrite::onWriteDone()
{
    mArea.traceText(TCSI::eTraceInfo, "Data sent " + mAsciiData);
    if (isRunning())
        notifySuccessful();
}

// ---- CCmdIOPStreamDeviceWriter ------------------------------------------------

// No stream device is bound: the command ends only when its script cancels
// it.
void CCmdIOPStreamDeviceWriter::doExecute() {}

} // namespace IOPI
