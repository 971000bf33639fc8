/*
 * Drives IOPI::CUartDevice against a fake UART point that keeps what it is given and completes
 * nothing by itself. The fixture registers the fake as "eUART_Test", starts a thread and hands it
 * to each binding it makes. The transfer tests open a binding, ask it to read or write, then play
 * the hardware through deliver or the stored callback. Counts are checked after settle, and trace
 * lines are caught on stdout.
 */
#include "io/iopi/cuartdevice.h"

#include "io/iopi/iopitrace.h"
#include "io/iopmgr/ciopointmgr.h"
#include "io/testing/iopitestsupport.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "trace/tcsi/ctracearea.h"

#include <gtest/gtest.h>

namespace {

using namespace IOPI::test;

// A UART point whose transfers complete when the test says so.
class CFakeUart : public CCountingPoint,
                  public IOPI::IUartDevice,
                  public IOPI::IStreamReader,
                  public IOPI::IStreamWriter {
public:
    std::int32_t getRangeMax() override { return 0; }
    std::int32_t getRangeMin() override { return 0; }
    IOPI::IStreamReader* getReader() override { return this; }
    IOPI::IStreamWriter* getWriter() override { return this; }
    // Refuses a second claim until unlock, which is what lets a second binding on the same point
    // meet a locked one.
    bool lock() override
    {
        if (locked)
            return false;
        locked = true;
        return true;
    }
    bool unlock() override
    {
        locked = false;
        return true;
    }
    bool setCallback(IOPI::IUartDeviceCB* cb) override
    {
        callback = cb;
        return true;
    }
    bool setProperties(const IOPI::SUartSettings&) override { return true; }

    std::int32_t getPosition() override { return 0; }
    bool open() override { return true; }
    // Keeps the caller's buffer and length and answers -1 with nothing copied; the bytes come
    // later through deliver, so the buffer must live until then.
    std::int32_t read(std::uint8_t* buffer, std::int32_t length) override
    {
        target = buffer;
        wanted = length;
        return -1;
    }
    std::int32_t write(const std::uint8_t*, std::int32_t length) override { return length; }

    // Call it after open and read, when callback and target are set. It copies at most the wanted
    // length, so three bytes for a read of two lose the third, and then tells the binding.
    void deliver(const std::vector<std::uint8_t>& bytes)
    {
        for (std::size_t i = 0; i < bytes.size() && i < static_cast<std::size_t>(wanted); ++i)
            target[i] = bytes[i];
        callback->onDataReceived();
    }

    IOPI::IUartDeviceCB* callback = nullptr;
    std::uint8_t* target = nullptr;
    std::int32_t wanted = 0;
    bool locked = false;
};

class CReadWrite : public IOPI::CUartDevice::CUartDeviceReadCB, public IOPI::CUartDevice::CUartDeviceWriteCB {
public:
    void onRead() override { ++reads; }
    void onWritten() override { ++writes; }
    int reads = 0;
    int writes = 0;
};

class UartFixture : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        IOPI::IIOPointMGR::setInstance(&registry);
        registry.registerIOPoint("eUART_Test", &uart);
        thread = std::make_unique<OMThread>("CSI", 0, OXF::defaultStackSize, 100, true);
        thread->start();
    }
    // The order matters: pending work runs out first, then the bindings go while the thread whose
    // pointer they were given still exists, and only then the thread.
    void TearDown() override
    {
        oxf::test::settle();
        bindings.clear();
        thread.reset();
        oxf::test::Fixture::TearDown();
    }
    // The vector holds pointers, so a reference handed out stays valid when a later bind makes the
    // vector grow.
    IOPI::CUartDevice& bind(const std::string& name)
    {
        bindings.push_back(std::make_unique<IOPI::CUartDevice>(name, thread.get()));
        return *bindings.back();
    }

    COsServices services;
    TCSI::CTestTraceController traces;
    IOPMgr::CIOPointMGR registry;
    CFakeUart uart;
    std::unique_ptr<OMThread> thread;
    std::vector<std::unique_ptr<IOPI::CUartDevice>> bindings;
};

TEST_F(UartFixture, OpenClaimsThePointAndTracesEveryByte)
{
    IOPI::isTraceEnabled(TCSI::eTraceInfo);
    TCSI::CTraceArea* area = TCSI::findTraceArea("IOPI");
    ASSERT_NE(area, nullptr);
    area->setLevel(TCSI::eTraceInfo);

    IOPI::CUartDevice& binding = bind("eUART_Test");
    binding.open();
    EXPECT_TRUE(binding.isOpen());
    EXPECT_TRUE(uart.locked);
    EXPECT_EQ(uart.startups, 1);
    EXPECT_EQ(uart.callback, &binding);

    CReadWrite cb;
    std::uint8_t buffer[2] = {};
    EXPECT_EQ(binding.read(buffer, 2, &cb), -1);
    testing::internal::CaptureStdout();
    uart.deliver({ 0x0a, 0xff });
    ASSERT_TRUE(oxf::test::settle());
    const std::uint8_t out[1] = { 0x0a };
    binding.write(out, 1, &cb);
    // The fake's write answers the full length at once and calls nobody back, so the test signals
    // the end of sending itself.
    uart.callback->onDataSent();
    ASSERT_TRUE(oxf::test::settle());
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cb.reads, 1);
    EXPECT_EQ(cb.writes, 1);
    // Each byte is traced in hex without a leading zero and with a space after it: 0x0a gives "a "
    // and 0xff gives "ff ".
    EXPECT_NE(text.find("Uartdevice: eUART_Test received H' a ff "), std::string::npos) << text;
    EXPECT_NE(text.find("Uartdevice: eUART_Test sent H' a "), std::string::npos) << text;
    area->resetLevel();
}

TEST_F(UartFixture, ASecondBindingFindsThePointLocked)
{
    bind("eUART_Test").open();
    ASSERT_TRUE(oxf::test::settle());
    IOPI::CUartDevice& second = bind("eUART_Test");
    testing::internal::CaptureStdout();
    second.open();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("UartDevice is locked by another one: eUART_Test"), std::string::npos) << text;
    EXPECT_FALSE(second.hasPoint());
}

TEST_F(UartFixture, UnknownPointIsTraced)
{
    IOPI::CUartDevice& binding = bind("eUART_Missing");
    testing::internal::CaptureStdout();
    binding.open();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("Failed to find IOPoint: eUART_Missing"), std::string::npos) << text;
    EXPECT_FALSE(binding.hasPoint());
}

TEST_F(UartFixture, DestructionGivesThePointBack)
{
    bind("eUART_Test").open();
    ASSERT_TRUE(oxf::test::settle());
    // Destroying the binding must both unlock the point and take its callback away, or the point
    // would go on calling a dead object.
    bindings.clear();
    EXPECT_FALSE(uart.locked);
    EXPECT_EQ(uart.callback, nullptr);
}

TEST_F(UartFixture, AbortedReadIsNotReported)
{
    IOPI::CUartDevice& binding = bind("eUART_Test");
    binding.open();
    CReadWrite cb;
    std::uint8_t buffer[1] = {};
    binding.read(buffer, 1, &cb);
    binding.abortRead();
    // A late completion after the abort: the event still reaches the point's callback, but it must
    // not be passed on to cb.
    uart.callback->onDataReceived();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(cb.reads, 0);
    // A new read is accepted.
    binding.read(buffer, 1, &cb);
    // A read still pending would have raised an assertion, as the next test shows; none means that
    // abortRead cleared the request.
    EXPECT_TRUE(traces.takeAssertions().empty());
}

TEST_F(UartFixture, ASecondRequestWhileOneIsPendingIsReported)
{
    IOPI::CUartDevice& binding = bind("eUART_Test");
    binding.open();
    CReadWrite cb;
    std::uint8_t buffer[1] = {};
    binding.read(buffer, 1, &cb);
    binding.read(buffer, 1, &cb);
    binding.write(buffer, 1, &cb);
    binding.write(buffer, 1, &cb);
    using TAssertions = std::vector<std::pair<std::string, std::int32_t>>;
    // Four requests give two assertions, one for the second read and one for the second write. The
    // first write passes although a read is pending, so the two directions are tracked apart.
    EXPECT_EQ(traces.takeAssertions(), (TAssertions { { "iopi/cuartdevice", 206 }, { "iopi/cuartdevice", 231 } }));
}

} // namespace

namespace {

TEST_F(UartFixture, BindingIsACommandContext)
{
    IOPI::CUartDevice& binding = bind("eUART_Test");
    CMDI::ICmdContext* context = &binding;
    EXPECT_EQ(dynamic_cast<IOPI::CUartDevice*>(context), &binding);
}

} // namespace
