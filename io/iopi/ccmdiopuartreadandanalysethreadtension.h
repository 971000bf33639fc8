#pragma once

// Receives one frame of thread-tension samples from a measuring device,
// averages two windows of it into session variables and replays it sample
// by sample into three trace variables for an observer to draw. Sample i
// stands for the position 210 + 2.5 i of the window attributes.

#include "io/iopi/cuartdevice.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "trace/tcsi/ctracearea.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IOPI {

class CCmdIOPUartReadAndAnalyseThreadTension : public CMDI::CTypedCmd<CCmdIOPUartReadAndAnalyseThreadTension>,
                                               public CUartDevice::CUartDeviceReadCB {
public:
    ZEL_COMMAND(CCmdIOPUartReadAndAnalyseThreadTension)

    // Numbers and frames from the device are cut off here.
    static constexpr std::size_t kMaxNumberLength = 64;
    static constexpr std::size_t kMaxFrameSamples = 65536;

    // The samples a window covers: first and count (no sample when count is
    // 0 or less).
    struct SWindow {
        std::int32_t first = 0;
        std::int32_t count = 0;
        bool holds(std::size_t i) const
        {
            return count > 0 && static_cast<std::int64_t>(i) >= first
                && static_cast<std::int64_t>(i) <= static_cast<std::int64_t>(first) + count - 1;
        }
    };
    static SWindow window(std::int32_t position, std::int32_t size);

    static auto attributes()
    {
        using C = CCmdIOPUartReadAndAnalyseThreadTension;
        return std::make_tuple(CMDI::attribute("UartDeviceName", &C::mUartDeviceName),
            CMDI::attribute("Window1", &C::mWindow1), CMDI::attribute("Window1Size", &C::mWindow1Size),
            CMDI::attribute("Window1Variable", &C::mWindow1Variable), CMDI::attribute("Window2", &C::mWindow2),
            CMDI::attribute("Window2Size", &C::mWindow2Size), CMDI::attribute("Window2Variable", &C::mWindow2Variable),
            CMDI::attribute("ActualValueTraceVariable", &C::mActualValueTraceVariable),
            CMDI::attribute("Window1TraceVariable", &C::mWindow1TraceVariable),
            CMDI::attribute("Window2TraceVariable", &C::mWindow2TraceVariable),
            CMDI::attribute("FrameSize", &C::mFrameSize));
    }

    CCmdIOPUartReadAndAnalyseThreadTension();
    ~CCmdIOPUartReadAndAnalyseThreadTension() override;

    void prepare() override;
    void doExecute() override;
    void onCancel() override;
    void onRead() override;

    std::string mUartDeviceName;
    std::int32_t mWindow1 = 0;
    std::int32_t mWindow1Size = 0;
    std::string mWindow1Variable;
    std::int32_t mWindow2 = 0;
    std::int32_t mWindow2Size = 0;
    std::string mWindow2Variable;
    std::string mActualValueTraceVariable;
    std::string mWindow1TraceVariable;
    std::string mWindow2TraceVariable;
    std::int32_t mFrameSize = 0;

private:
    void requestNext();
    // False when the number is malformed.
    bool takeNumber();
    void endFrame();
    void analyseFrame();
    void traceFrame();
    void fail(const std::string& text);

    TCSI::CTraceArea mArea { "CCmdIOPUartReadAndAnalyseThreadTension", TCSI::eTraceWarning };
    std::unique_ptr<CUartDevice> mDevice;
    std::uint8_t mCell = 0;
    std::string mNumber;
    std::vector<double> mFrame;
};

} // namespace IOPI
