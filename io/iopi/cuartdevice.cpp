#include "io/iopi/cuartdevice.h"

#include "frame/ossi/ossiassert.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopi/iopievents.h"
#include "io/iopi/iopitrace.h"
#include "oxf/OMChart.h"

#include <cstdio>

namespace IOPI {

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

    CUartDevice_ROOT root{*this};
    CUartDevice_running running{*this, root, OMInitial};
};

CUartDevice::CUartDevice(const std::string& pointName, OMThread* thread)
    : OMReactive(thread)
    , name_(pointName)
{
    mChart.make(*this);
}

CUartDevice::~CUartDevice()
{
    if (open_)
        close();
    if (point_ != nullptr) {
        point_->disable();
        if (!point_->unlock())
            traceText(TCSI::eTraceError, "UartDevice could not be unlocked: " + name_);
    }
}

void CUartDevice::open()
{
    if (open_)
        return;
    if (!isBehaviorStarted())
        startBehavior();
    acquire();
    if (point_ != nullptr) {
        point_->disable();
        point_->enable();
    }
    open_ = true;
}

void CUartDevice::acquire()
{
    if (point_ == nullptr) {
        IIOPointMGR* registry = IIOPointMGR::getInstance();
        IUartDevice* point = registry != nullptr ? asUartDevice(registry->getIOPoint(name_)) : nullptr;
        if (point == nullptr) {
            traceText(TCSI::eTraceError, "Failed to find IOPoint: " + name_);
            return;
        }
        readPending_ = false;
        writePending_ = false;
        if (!point->lock()) {
            traceText(TCSI::eTraceError, "UartDevice is locked by another one: " + name_);
            return;
        }
        point_ = point;
        point_->startup();
        point_->setCallback(this);
        reader_ = point_->getReader();
        writer_ = point_->getWriter();
        point_->enable();
    }
    point_->setCallback(this);
    point_->enable();
}

void CUartDevice::close()
{
    if (point_ != nullptr) {
        point_->setCallback(nullptr);
        point_->disable();
    }
    open_ = false;
}

void CUartDevice::reset()
{
    if (point_ == nullptr)
        return;
    point_->disable();
    point_->enable();
}

std::int32_t CUartDevice::read(std::uint8_t* buffer, std::int32_t length, CUartDeviceReadCB* callback)
{
    ZEL_ASSERT(!readPending_);
    readCB_ = callback;
    readBuffer_ = buffer;
    readLength_ = length;
    readPending_ = true;
    if (reader_ == nullptr)
        return 0;
    return reader_->read(buffer, length);
}

std::int32_t CUartDevice::write(const std::uint8_t* data, std::int32_t length, CUartDeviceWriteCB* callback)
{
    ZEL_ASSERT(!writePending_);
    writeCB_ = callback;
    writeData_ = data;
    writeLength_ = length;
    writePending_ = true;
    if (writer_ == nullptr)
        return 0;
    return writer_->write(data, length);
}

void CUartDevice::abortRead()
{
    readCB_ = nullptr;
    readBuffer_ = nullptr;
    readLength_ = 0;
    reset();
    readPending_ = false;
}

void CUartDevice::abortWrite()
{
    writeCB_ = nullptr;
    writeData_ = nullptr;
    writeLength_ = 0;
    reset();
    writePending_ = false;
}

void CUartDevice::onError(std::int32_t)
{
}

void CUartDevice::onDataReceived()
{
    const bool posted = gen(new evIOPIUartDataReceived());
    ZEL_ASSERT(posted);
}

void CUartDevice::onDataSent()
{
    const bool posted = gen(new evIOPIUartDataSent());
    ZEL_ASSERT(posted);
}

void CUartDevice::traceBytes(const char* what, const std::uint8_t* bytes, std::int32_t length)
{
    if (!isTraceEnabled(TCSI::eTraceInfo))
        return;
    std::string text = "Uartdevice: " + name_ + what;
    char hex[8];
    for (std::int32_t i = 0; bytes != nullptr && i < length; ++i) {
        std::snprintf(hex, sizeof hex, "%2x ", static_cast<unsigned>(bytes[i]));
        text += hex;
    }
    traceText(TCSI::eTraceInfo, text);
}

void CUartDevice::handleDataSent()
{
    if (!writePending_)
        return;
    traceBytes(" sent H'", writeData_, writeLength_);
    writePending_ = false;
    if (CUartDeviceWriteCB* callback = writeCB_)
        callback->onWritten();
}

void CUartDevice::handleDataReceived()
{
    if (!readPending_)
        return;
    traceBytes(" received H'", readBuffer_, readLength_);
    readPending_ = false;
    if (CUartDeviceReadCB* callback = readCB_)
        callback->onRead();
}

} // namespace IOPI
