#include "links/vcp/cvcpuart.h"

#include "links/testing/vcptestsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace VCP {
namespace {

    using namespace std::chrono_literals;
    using test::bytes;
    using test::hex;

    const std::string kPing = bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 });
    // Timeouts fall due on the framework's 10 ms tick grid.
    constexpr auto kTick = 10ms;

    class VCPUartTest : public test::CVCPTest {
    protected:
        void TearDown() override
        {
            onThread([this] { link.reset(); });
            CVCPTest::TearDown();
        }
        // The link on the thread, resolved and started; with the point
        // registered unless told otherwise.
        void make(bool withPoint = true)
        {
            if (withPoint)
                mPoints->registerIOPoint("uartPS2", &uart);
            onThread([&] {
                link = std::make_unique<CVCPUART>("uartPS2", thread());
                resolved = link->resolveUart();
                ASSERT_TRUE(link->startBehavior());
                link->start();
            });
        }
        // Started and past the first ping, which restarts the stream and
        // asks for the first byte.
        void pinged()
        {
            make();
            oxf::test::advance(777ms + kTick);
            ASSERT_EQ(uart.takeWrites(), std::vector<std::string> { kPing });
            takeLines();
        }
        void connect()
        {
            pinged();
            uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x08 }));
            oxf::test::settle();
            ASSERT_STREQ(link->getStateName(), "ping");
            recorder->takePackages();
            recorder->takeConnections();
            takeLines();
        }
        int pings()
        {
            int count = 0;
            for (const std::string& write : uart.takeWrites())
                count += write == kPing ? 1 : 0;
            return count;
        }

        test::CFakeUart uart;
        std::unique_ptr<CVCPUART> link;
        bool resolved = false;
    };

    TEST_F(VCPUartTest, AssemblesPackagesFromTheStreamInAnySplit)
    {
        struct Case {
            std::string stream;
            std::vector<std::string> published;
            std::string warning;
        };
        const Case cases[] = {
            { bytes({ 0x55, 0xAA, 0x00, 0x00, 0x01, 0x00 }), { "AA 20 00 01 00 01 00 00 00" },
                "3 StartOfPackage-Byte expected but received: U" },
            { bytes({ 0xAA, 0x21, 0x00, 0x02, 0x12, 0x34, 0x56, 0x78, 0x01, 0x02 }),
                { "AA 21 00 02 00 01 00 00 01 02" }, "" },
            { bytes({ 0xAA, 0x01, 0xAA, 0x00 }), {}, "3 StartOfPackage-Byte found in Header" },
            { bytes({ 0xAA, 0x21, 0x00, 0x01, 0x00, 0xAA, 0x00, 0x00 }), {}, "3 StartOfPackage-Byte found in Header" },
            { bytes({ 0xAA, 0x01, 0x00, 0x03, 0x00, 0xAA, 0x00 }), {}, "3 StartOfPackage-Byte found in payload" },
            // 156 × 128 + 64 = 20032: more than the payload buffer holds.
            { bytes({ 0xAA, 0x01, 0x9C, 0x40 }), {}, "3 Payload too long: 20032" },
        };
        pinged();
        for (const Case& c : cases) {
            for (bool byteByByte : { false, true }) {
                SCOPED_TRACE(hex(c.stream) + (byteByByte ? " byte by byte" : " whole"));
                if (byteByByte) {
                    for (char b : c.stream) {
                        uart.feed(std::string(1, b));
                        oxf::test::settle();
                    }
                } else {
                    uart.feed(c.stream);
                }
                EXPECT_EQ(recorder->takePackages(), c.published);
                if (!c.warning.empty()) {
                    EXPECT_TRUE(hasLine(c.warning));
                }
                takeLines();
            }
        }
        // Still reading: the next package goes through.
        uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }));
        EXPECT_EQ(recorder->takePackages(), std::vector<std::string> { "AA 20 00 01 00 01 00 00 00" });
    }

    TEST_F(VCPUartTest, WritesOnlyPackagesForThePeerInSmallHeaderForm)
    {
        pinged();
        publish(bytes({ 0xAA, 0x21, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x41, 0x00 }));
        EXPECT_EQ(hex(uart.takeWritten()), "AA 01 00 04 00 05 41 00");
        for (int destination : { 0, 2 })
            publish(bytes({ 0xAA, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, destination, 0x07 }));
        EXPECT_EQ(uart.takeWritten(), "");
    }

    TEST_F(VCPUartTest, SkipsAPackageTooLongForTheTransmitBuffer)
    {
        pinged();
        onThread([this] {
            mSender.send(VCPI::makePackage(
                bytes({ 0xAA, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01 }) + std::string(20000, '\x01')));
            mSender.send(VCPI::makePackage(bytes({ 0xAA, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x07 })));
        });
        EXPECT_EQ(hex(uart.takeWritten()), "AA 01 00 01 07");
        EXPECT_TRUE(hasLine("2 Package too long to send: 20004"));
        EXPECT_EQ(link->getPendingCount(), 0u);
    }

    TEST_F(VCPUartTest, TracesALongSendListAndDropsNothing)
    {
        pinged();
        onThread([this] {
            for (int i = 0; i < 7; ++i)
                mSender.send(VCPI::makePackage(bytes({ 0xAA, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, i })));
        });
        EXPECT_EQ(uart.takeWrites().size(), 7u);
        EXPECT_TRUE(hasLine("2 PendingSendlist: 6!"));
        EXPECT_TRUE(hasLine("4 PendingSendlist: 5"));
        EXPECT_FALSE(hasLine("2 PendingSendlist: 5!"));
        EXPECT_EQ(link->getPendingCount(), 0u);
    }

    TEST_F(VCPUartTest, PingsWithoutAPeerAndStaysDisconnected)
    {
        make();
        EXPECT_TRUE(resolved);
        EXPECT_EQ(uart.baudRate.load(), 115200);
        oxf::test::advance(776ms);
        EXPECT_EQ(pings(), 0);
        oxf::test::advance(kTick);
        EXPECT_EQ(pings(), 1);
        // 777 ms after the 200 ms window, each time.
        oxf::test::advance(976ms - kTick);
        EXPECT_EQ(pings(), 0);
        oxf::test::advance(3 * kTick);
        EXPECT_EQ(pings(), 1);
        oxf::test::advance(977ms * 3);
        EXPECT_EQ(pings(), 3);
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> { "zm false" });
        // A start byte outside the window changes nothing.
        oxf::test::advance(300ms);
        uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x08 }));
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> {});
        EXPECT_STREQ(link->getStateName(), "wait");
    }

    TEST_F(VCPUartTest, ConnectsOnAStartByteInTheWindowAndDropsAfterSilence)
    {
        pinged();
        oxf::test::advance(190ms - kTick);
        uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x08 }));
        EXPECT_EQ(recorder->takeConnections(), (std::vector<std::string> { "zm false", "zm true" }));
        EXPECT_TRUE(hasLine("4 State Connected"));
        EXPECT_STREQ(link->getStateName(), "ping");
        oxf::test::advance(1000ms + kTick);
        EXPECT_EQ(pings(), 1);
        oxf::test::advance(1000ms);
        EXPECT_EQ(pings(), 1);
        // A start byte restarts the wait for silence.
        uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x08 }));
        oxf::test::advance(3500ms - kTick);
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> {});
        oxf::test::advance(2 * kTick);
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> { "zm false" });
        EXPECT_STREQ(link->getStateName(), "wait");
    }

    TEST_F(VCPUartTest, RestartsTheStreamWhenAPackageIsCutShort)
    {
        for (const std::string& start :
            { bytes({ 0xAA, 0x00, 0x00, 0x05, 0x01 }), bytes({ 0xAA, 0x00, 0x00, 0x00 }) }) {
            SCOPED_TRACE(hex(start));
            connect();
            const int disables = uart.disables.load();
            uart.feed(start);
            oxf::test::settle();
            EXPECT_STREQ(link->getStateName(), "waitPackage");
            oxf::test::advance(2000ms - kTick);
            EXPECT_EQ(uart.disables.load(), disables);
            oxf::test::advance(2 * kTick);
            EXPECT_TRUE(hasLine("2 UART: Entire Package not received within 1 seconds"));
            EXPECT_EQ(uart.disables.load(), disables + 1);
            EXPECT_STREQ(link->getStateName(), "ping");
            // Reading starts over at the start byte.
            uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }));
            EXPECT_EQ(recorder->takePackages(), std::vector<std::string> { "AA 20 00 01 00 01 00 00 00" });
            onThread([this] { link.reset(); });
            mPoints->unregisterIOPoint("uartPS2");
            recorder->takeConnections();
        }
    }

    TEST_F(VCPUartTest, StartAndStopPostOnlyOnARealChange)
    {
        make();
        takeLines();
        onThread([this] {
            link->start();
            link->stop();
            link->stop();
        });
        const std::vector<std::string> all = peekLines();
        EXPECT_EQ(std::count(all.begin(), all.end(), "4 CVCPUart is running"), 0);
        EXPECT_EQ(std::count(all.begin(), all.end(), "4 CVCPUart is stopped!"), 1);
        EXPECT_STREQ(link->getStateName(), "stopped");
        EXPECT_EQ(uart.getCallback(), nullptr);
        oxf::test::advance(2000ms);
        EXPECT_EQ(pings(), 0);
    }

    TEST_F(VCPUartTest, WaitsAfreshWhileTheDeviceIsLockedElsewhere)
    {
        uart.lockFree = false;
        make();
        oxf::test::advance((777ms + kTick) * 3);
        EXPECT_EQ(pings(), 0);
        EXPECT_EQ(uart.locks.load(), 3);
        EXPECT_GE(uart.unlocks.load(), 3);
        uart.lockFree = true;
        oxf::test::advance(777ms + kTick);
        EXPECT_EQ(pings(), 1);
    }

    TEST_F(VCPUartTest, IdlesWithoutItsPoint)
    {
        make(false);
        EXPECT_FALSE(resolved);
        oxf::test::advance(3000ms);
        const std::vector<std::string> all = peekLines();
        EXPECT_EQ(std::count(all.begin(), all.end(), "2 Failed to find IOPoint: uartPS2"), 2);
        EXPECT_EQ(pings(), 0);
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> { "zm false" });
    }

    TEST_F(VCPUartTest, RestartsTheStreamOnADeviceError)
    {
        connect();
        uart.feed(bytes({ 0xAA, 0x00 }));
        const int disables = uart.disables.load();
        uart.error(5);
        oxf::test::settle();
        EXPECT_TRUE(hasLine("2 Error on UART: 5"));
        EXPECT_EQ(uart.disables.load(), disables + 1);
        uart.feed(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }));
        EXPECT_EQ(recorder->takePackages(), std::vector<std::string> { "AA 20 00 01 00 01 00 00 00" });
    }

} // namespace
} // namespace VCP
