#include "io/iopi/cuartdevice.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/iopievents.h"
#include "io/iopi/iopitrace.h"
#include "oxf/OMChart.h"

#include <cstdio>

namespace IOPI {

namespace {
    constexpr const char* kSource = "iopi/cuartdevice";
} // namespace

// ROOT { running }
struct CUartDevice::Chart : OMChart<CUartDevice, Chart> {
    using OMChart::OMChart;

    class CUartDevice_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUartDevice_running : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evIOPIUartDataSent::kId) {
                o().handleDataSent();
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == evIOPIUartDataReceived::kId) {
                o().handleDataReceived();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    CUartDevice_ROOT root { *this };
    CUartDevice_running running { *this, root, OMInitial };
};

CUartDevice::CUartDevice(const std::string& pointName, OMThread* thread)
    : OMReactive(thread)
    , mName(pointName)
{
    mChart.make(*this);
}

CUartDevice::~CUartDevice()
{
    if (mOpen)
        close();
    if (mPoint != nullptr) {
        mPoint->disable();
        if (!mPoint->unlock())
            traceText(TCSI::eTraceError, "UartDevice could not be unlocked: " + mName);
    }
}

void CUartDevice::open()
{
    if (mOpen)
        return;
    if (!isBehaviorStarted())
        startBehavior();
    acquire();
    if (mPoint != nullptr) {
        mPoint->disable();
        mPoint->enable();
    }
    mOpen = true;
}

void CUartDevice::acquire()
{
    if (mPoint == nullptr) {
        IIOPointMGR* registry = IIOPointMGR::getInstance();
        IUartDevice* point = registry != nullptr ? asUartDevice(registry->getIOPoint(mName)) : nullptr;
        if (point == nullptr) {
            traceText(TCSI::eTraceError, "Failed to find IOPoint: " + mName);
            return;
        }
        mReadPending = false;
        mWritePending = false;
        if (!point->lock()) {
            traceText(TCSI::eTraceError, "UartDevice is locked by another one: " + mName);
            return;
        }
        mPoint = point;
        mPoint->startup();
        mPoint->setCallback(this);
        mReader = mPoint->getReader();
        mWriter = mPoint->getWriter();
        mPoint->enable();
    }
    mPoint->setCallback(this);
    mPoint->enable();
}

void CUartDevice::close()
{
    if (mPoint != nullptr) {
        mPoint->setCallback(nullptr);
        mPoint->disable();
    }
    mOpen = false;
}

void CUartDevice::reset()
{
    if (mPoint == nullptr)
        return;
    mPoint->disable();
    mPoint->enable();
}

std::int32_t CUartDevice::read(std::uint8_t* buffer, std::int32_t length, CUartDeviceReadCB* callback)
{
    if (mReadPending)
        OSSI::assertFailed(kSource, 206);
    mReadCB = callback;
    mReadBuffer = buffer;
    mReadLength = length;
    mReadPending = true;
    if (mReader == nullptr)
        return 0;
    return mReader->read(buffer, length);
}

std::int32_t CUartDevice::write(const std::uint8_t* data, std::int32_t length, CUartDeviceWriteCB* callback)
{
    if (mWritePending)
        OSSI::assertFailed(kSource, 231);
    mWriteCB = callback;
    mWriteData = data;
    mWriteLength = length;
    mWritePending = true;
    if (mWriter == nullptr)
        return 0;
    return mWriter->write(data, length);
}

void CUartDevice::abortRead()
{
    mReadCB = nullptr;
    mReadBuffer = nullptr;
    mReadLength = 0;
    reset();
    mReadPending = false;
}

void CUartDevice::abortWrite()
{
    mWriteCB = nullptr;
    mWriteData = nullptr;
    mWriteLength = 0;
    reset();
    mWritePending = false;
}

void CUartDevice::onError(std::int32_t) {}

void CUartDevice::onDataReceived()
{
    const bool posted = gen(new evIOPIUartDataReceived());
    if (!posted)
        OSSI::assertFailed(kSource, 274);
}

void CUartDevice::onDataSent()
{
    const bool posted = gen(new evIOPIUartDataSent());
    if (!posted)
        OSSI::assertFailed(kSource, 280);
}

void CUartDevice::traceBytes(const char* what, const std::uint8_t* bytes, std::int32_t length)
{
    if (!isTraceEnabled(TCSI::eTraceInfo))
        return;
    std::string text = "Uartdevice: " + mName + what;
    char hex[8];
    for (std::int32_t i = 0; bytes != nullptr && i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%2x ", static_cast<unsigned>(bytes[i]));
        text += hex;
    }
    traceText(TCSI::eTraceInfo, text);
}

void CUartDevice::handleDataSent()
{
    if (!mWritePending)
        return;
    traceBytes(" sent H'", mWriteData, mWriteLength);
    mWritePending = false;
    if (CUartDeviceWriteCB* callback = mWriteCB)
        callback->onWritten();
}

void CUartDevice::handleDataReceived()
{
    if (!mReadPending)
        return;
    traceBytes(" received H'", mReadBuffer, mReadLength);
    mReadPending = false;
    if (CUartDeviceReadCB* callback = mReadCB)
        callback->onRead();
}

} // namespace IOPI
