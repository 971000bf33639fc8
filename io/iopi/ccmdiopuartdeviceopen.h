#pragma once

// The UART script commands. Open puts the session's UART binding into the
// session, where close, reset, write and read find it; the settings
// commands go to the UART point itself. Read and write are guarded by a
// single-shot timer: 500 ms for each character, 100 ms for a write.

#include "io/iopi/cuartdevice.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/msgi/cmsgtimer.h"
#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <string>

namespace IOPI {

class CCmdIOPUartDeviceOpen : public CMDI::CTypedCmd<CCmdIOPUartDeviceOpen> {
public:
    ZEL_COMMAND(CCmdIOPUartDeviceOpen)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartDeviceOpen::mUartDeviceName));
    }

    void doExecute() override;

    std::string mUartDeviceName;
};

class CCmdIOPUartDeviceClose : public CMDI::CTypedCmd<CCmdIOPUartDeviceClose> {
public:
    ZEL_COMMAND(CCmdIOPUartDeviceClose)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartDeviceClose::mUartDeviceName));
    }

    void doExecute() override;

    std::string mUartDeviceName;
};

class CCmdIOPUartDeviceReset : public CMDI::CTypedCmd<CCmdIOPUartDeviceReset> {
public:
    ZEL_COMMAND(CCmdIOPUartDeviceReset)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartDeviceReset::mUartDeviceName));
    }

    void doExecute() override;

    std::string mUartDeviceName;
};

class CCmdIOPUartDeviceSetBaudrate : public CMDI::CTypedCmd<CCmdIOPUartDeviceSetBaudrate> {
public:
    ZEL_COMMAND(CCmdIOPUartDeviceSetBaudrate)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartDeviceSetBaudrate::mUartDeviceName),
            CMDI::attribute("Baudrate", &CCmdIOPUartDeviceSetBaudrate::mBaudrate));
    }

    void doExecute() override;

    std::string mUartDeviceName;
    std::int32_t mBaudrate = 0;
};

class CCmdIOPUartDeviceSetProperties : public CMDI::CTypedCmd<CCmdIOPUartDeviceSetProperties> {
public:
    ZEL_COMMAND(CCmdIOPUartDeviceSetProperties)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartDeviceSetProperties::mUartDeviceName),
            CMDI::attribute("Baudrate", &CCmdIOPUartDeviceSetProperties::mBaudrate),
            CMDI::attribute("Parity", &CCmdIOPUartDeviceSetProperties::mParity));
    }

    void doExecute() override;

    std::string mUartDeviceName;
    std::int32_t mBaudrate = 0;
    std::int32_t mParity = 0;
};

// Writes AsciiData through the session's binding.
class CCmdIOPUartWriteAsciiString : public CMDI::CTypedCmd<CCmdIOPUartWriteAsciiString>,
                                    public CUartDevice::CUartDeviceWriteCB,
                                    public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    ZEL_COMMAND(CCmdIOPUartWriteAsciiString)

    static constexpr std::uint32_t kWriteTimeoutMs = 100;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartWriteAsciiString::mUartDeviceName),
            CMDI::attribute("AsciiData", &CCmdIOPUartWriteAsciiString::mAsciiData));
    }

    void doExecute() override;
    void onCancel() override;
    void onWritten() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    std::string mUartDeviceName;
    std::string mAsciiData;

private:
    void abortPending();

    TCSI::CTraceArea mArea { "CCmdIOPUartReadNumericValue", TCSI::eTraceWarning };
    CUartDevice* mDevice = nullptr;
    // The bytes being written stay unchanged until the write has ended.
    std::string mSending;
    bool mPending = false;
};

// Reads one line of a scale, "+00012.5 g" with CR LF, into VariableName.
class CCmdIOPUartReadNumericValue : public CMDI::CTypedCmd<CCmdIOPUartReadNumericValue>,
                                    public CUartDevice::CUartDeviceReadCB,
                                    public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    ZEL_COMMAND(CCmdIOPUartReadNumericValue)

    static constexpr std::uint32_t kCharTimeoutMs = 500;
    static constexpr std::int32_t kMaxInvalidChars = 10;
    static constexpr std::size_t kLineLength = 12;
    // A device that never ends its line is cut off here.
    static constexpr std::size_t kMaxLineLength = 256;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("UartDeviceName", &CCmdIOPUartReadNumericValue::mUartDeviceName),
            CMDI::attribute("VariableName", &CCmdIOPUartReadNumericValue::mVariableName));
    }

    void doExecute() override;
    void onCancel() override;
    void onRead() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    // Whether the line is the scale's form.
    static bool isScaleLine(const std::string& line);

    std::string mUartDeviceName;
    std::string mVariableName;

private:
    void requestNext();
    void takeLine();
    void abortPending();

    TCSI::CTraceArea mArea { "CCmdIOPUartReadNumericValue", TCSI::eTraceWarning };
    CUartDevice* mDevice = nullptr;
    std::uint8_t mCell = 0;
    std::string mLine;
    std::int32_t mInvalidChars = 0;
    bool mSkipToLineEnd = false;
    bool mPending = false;
};

} // namespace IOPI
