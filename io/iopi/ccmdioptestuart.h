#pragma once

// The loopback test of a UART point, the channel test, the I2C commands and
// the stream writer.

#include "io/iopi/iiicdevice.h"
#include "io/iopi/iuartdevice.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "trace/tcsi/ctracearea.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace IOPI {

// Sends "B" and expects it back: TimeoutMs > 0 bounds the wait, < 0 waits
// until the script cancels it, 0 fails at once.
class CCmdIOPTestUART : public CMDI::CTypedCmd<CCmdIOPTestUART> {
public:
    ZEL_COMMAND(CCmdIOPTestUART)

    // Waits on the session's thread for the byte to come back.
    class CUARTContext;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPTestUART::mName),
            CMDI::attribute("TimeoutMs", &CCmdIOPTestUART::mTimeoutMs));
    }

    CCmdIOPTestUART();
    ~CCmdIOPTestUART() override;

    void prepare() override;
    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;

    std::string mName;
    std::int32_t mTimeoutMs = 1;

private:
    friend class CUARTContext;
    void onResponse();
    bool bindPoint();

    const std::string mRequest = "B";
    // The point reads into it: it lives as long as the command.
    std::array<std::uint8_t, 1> mReceive { { ' ' } };
    bool mReady = false;
    bool mOpened = false;
    IUartDevice* mPoint = nullptr;
    std::unique_ptr<CUARTContext> mContext;
};

class CCmdIOPTestCommunicationChannel : public CMDI::CTypedCmd<CCmdIOPTestCommunicationChannel> {
public:
    ZEL_COMMAND(CCmdIOPTestCommunicationChannel)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name", &CCmdIOPTestCommunicationChannel::mName),
            CMDI::attribute("Text", &CCmdIOPTestCommunicationChannel::mText),
            CMDI::attribute("TimeoutMs", &CCmdIOPTestCommunicationChannel::mTimeoutMs));
    }

    void prepare() override;
    void doExecute() override;

    std::string mName;
    std::string mText;
    std::int32_t mTimeoutMs = 0;
};

// Reads one byte at StartAddress.
class CCmdIOPIicDeviceRead : public CMDI::CTypedCmd<CCmdIOPIicDeviceRead>, public IStreamerClientCB {
public:
    ZEL_COMMAND(CCmdIOPIicDeviceRead)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("IicDeviceName", &CCmdIOPIicDeviceRead::mIicDeviceName),
            CMDI::attribute("StartAddress", &CCmdIOPIicDeviceRead::mStartAddress));
    }

    void doExecute() override;
    void onStreamError(std::int32_t code) override;
    void onReadDone() override;
    void onWriteDone() override {}

    std::string mIicDeviceName;
    std::uint32_t mStartAddress = 0;

private:
    TCSI::CTraceArea mArea { "CCmdIOPUartReadNumericValue", TCSI::eTraceWarning };
    IIicDevice* mDevice = nullptr;
    // A read still under way writes here: it lives as long as the command.
    std::array<std::uint8_t, 1> mBuffer {};
};

// Writes AsciiData at StartAddress.
class CCmdIOPIicDeviceWrite : public CMDI::CTypedCmd<CCmdIOPIicDeviceWrite>, public IStreamerClientCB {
public:
    ZEL_COMMAND(CCmdIOPIicDeviceWrite)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("IicDeviceName", &CCmdIOPIicDeviceWrite::mIicDeviceName),
            CMDI::attribute("StartAddress", &CCmdIOPIicDeviceWrite::mStartAddress),
            CMDI::attribute("AsciiData", &CCmdIOPIicDeviceWrite::mAsciiData));
    }

    void doExecute() override;
    void onStreamError(std::int32_t code) override;
    void onReadDone() override {}
    void onWriteDone() override;

    std::string mIicDeviceName;
    std::uint32_t mStartAddress = 0;
    std::string mAsciiData;

private:
    TCSI::CTraceArea mArea { "CCmdIOPUartReadNumericValue", TCSI::eTraceWarning };
    IIicDevice* mDevice = nullptr;
    // The bytes being written stay unchanged until the write has ended.
    std::string mSending;
};

// Names a stream device that no point provides: it writes nothing and
// waits until its script cancels it.
class CCmdIOPStreamDeviceWriter : public CMDI::CTypedCmd<CCmdIOPStreamDeviceWriter> {
public:
    ZEL_COMMAND(CCmdIOPStreamDeviceWriter)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("StreamDeviceName", &CCmdIOPStreamDeviceWriter::mStreamDeviceName),
            CMDI::attribute("AsciiData", &CCmdIOPStreamDeviceWriter::mAsciiData));
    }

    void doExecute() override;

    std::string mStreamDeviceName;
    std::string mAsciiData;

private:
    TCSI::CTraceArea mArea { "CCmdIOPUartReadNumericValue", TCSI::eTraceWarning };
};

} // namespace IOPI
