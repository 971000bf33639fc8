// The accessory's byte stream as it reaches the UART link: the first byte
// sets the size of the pieces it arrives in, the rest is the stream. The
// link cuts it into packages while time passes; every package it publishes
// goes through the interpreter with its connection check and service
// protocol, and through every getter of the package. The input as one
// package is read through the getters too.

#include "frame/thm/cthreadmgr.h"
#include "fuzz/cfuzzenvironment.h"
#include "io/iopi/iiopointmgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "links/testing/vcpfakeuart.h"
#include "links/vcp/cvcpinterpreter.h"
#include "links/vcp/cvcpuart.h"
#include "links/vcpi/cmsgvcppackage.h"
#include "oxf/OMThread.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Asks every getter; a read past the package would show in the sanitizers.
std::uint32_t readAll(const VCPI::CVCPPackage& package)
{
    std::uint32_t sum = static_cast<std::uint32_t>(package.isValid() + package.isSmallHeader()
        + package.getProtocolId() + package.getPayloadLength() + package.getSource() + package.getDestination());
    const std::int32_t length = std::min(package.getPayloadLength(), 40000);
    for (std::int32_t i = -1; i <= length; ++i)
        sum += package.getPayloadByte(i);
    return sum + static_cast<std::uint32_t>(VCPI::describePackage(&package).size());
}

class CReader : public VCPI::CMsgVCPPackage::CMsgVCPPackageReceiver {
public:
    void onMessage(const VCPI::CMsgVCPPackage& message) override
    {
        if (const VCPI::CVCPPackagePtr package = message.getPackage(); !package.isNull())
            sum += readAll(*package);
    }
    std::uint32_t sum = 0;
};

OMThread& linkThread()
{
    static OMThread* thread = [] {
        FUZZ::useScriptThread();
        auto* vcp = new OMThread("VCP", 0, OXF::defaultStackSize, 100, true);
        vcp->start();
        FUZZ::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(vcp, "VCP");
        IOPI::IIOPointMGR::setInstance(new IOPMgr::CIOPointMGR());
        FUZZ::serveFiles(nullptr);
        return vcp;
    }();
    return *thread;
}

void pass(std::int64_t ms)
{
    platform::os::Clock::advance(ms * 1000);
    FUZZ::settle();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        const VCPI::CVCPPackagePtr whole = VCPI::makePackage(FUZZ::text(data, size));
        (void)readAll(*whole);
    }
    if (size == 0)
        return 0;
    OMThread& thread = linkThread();
    VCP::test::CFakeUart uart;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("uartPS2", &uart);
    std::unique_ptr<VCP::CVCPUART> link;
    std::unique_ptr<VCP::CVCPInterpreter> interpreter;
    std::unique_ptr<CReader> reader;
    FUZZ::runOn(thread, [&] {
        reader = std::make_unique<CReader>();
        interpreter = std::make_unique<VCP::CVCPInterpreter>(&thread);
        link = std::make_unique<VCP::CVCPUART>("uartPS2", &thread);
        link->resolveUart();
        if (!link->startBehavior())
            std::abort();
        link->start();
    });
    // The first ping asks for the first byte.
    pass(790);
    const std::size_t piece = 1 + data[0] % 16;
    for (std::size_t at = 1; at < size; at += piece) {
        uart.feed(FUZZ::text(data + at, std::min(piece, size - at)));
        FUZZ::settle();
        pass(30);
    }
    // Whatever waits for a timeout gets it.
    pass(5100);
    FUZZ::runOn(thread, [&] {
        link.reset();
        interpreter.reset();
        reader.reset();
    });
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("uartPS2");
    return 0;
}
