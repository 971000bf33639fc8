// The link, the interpreter and the service protocol together on an
// emulated UART point, whose far side the test feeds and drains.

#include "io/pfe/cuartoutputpoint.h"
#include "links/testing/vcptestsupport.h"
#include "links/vcp/cvcpinterpreter.h"
#include "links/vcp/cvcpuart.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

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

    const std::string kPing = "AA 00 00 01 00";

    // The peer's end of the line: what the machine writes stays to be
    // drained, what the test delivers is read.
    class CEmulatedUart : public PFE::CUartOutputPoint::CStreamWriter,
                          public PFE::CUartOutputPoint::CStreamReader,
                          public PFE::CUartOutputPoint {
    public:
        CEmulatedUart()
        {
            attachReader(this);
            attachWriter(this);
        }
        void send(const std::string& data)
        {
            deliver(reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::int32_t>(data.size()));
        }
        // The packages written so far, the pings left out.
        std::vector<std::string> take(int* pings = nullptr)
        {
            oxf::test::settle();
            std::uint8_t buffer[4096];
            const std::int32_t count = drain(buffer, sizeof(buffer));
            std::vector<std::string> out;
            for (std::int32_t at = 0; at + 4 <= count;) {
                const std::int32_t length = 4 + buffer[at + 2] * 128 + buffer[at + 3];
                const std::string package = hex(std::string(reinterpret_cast<const char*>(buffer + at),
                    static_cast<std::size_t>(std::min(length, count - at))));
                if (package == kPing) {
                    if (pings != nullptr)
                        ++*pings;
                } else {
                    out.push_back(package);
                }
                at += length;
            }
            return out;
        }
    };

    class VCPLinkTest : public test::CVCPTest {
    protected:
        void SetUp() override
        {
            CVCPTest::SetUp();
            PARI::resetLatestValues();
            mPoints->registerIOPoint("uartPS2", &uart);
            onThread([this] {
                interpreter = std::make_unique<CVCPInterpreter>(thread());
                link = std::make_unique<CVCPUART>("uartPS2", thread());
                ASSERT_TRUE(link->resolveUart());
                ASSERT_TRUE(link->startBehavior());
                link->start();
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
                changed.send(PARI::CParameterPtr(new PARI::CParameter(54, new PARI::CVariant(true))));
            });
            containers->containers["zmscripts.zip"] = { { "enter.xml", waitScript(60000) } };
        }
        void TearDown() override
        {
            onThread([this] {
                link.reset();
                interpreter.reset();
            });
            mPoints->unregisterIOPoint("uartPS2");
            PARI::resetLatestValues();
            CVCPTest::TearDown();
        }

        CEmulatedUart uart;
        std::unique_ptr<CVCPInterpreter> interpreter;
        std::unique_ptr<CVCPUART> link;
    };

    TEST_F(VCPLinkTest, AnswersThePeerOverTheLine)
    {
        int pings = 0;
        // The first ping within a second, then its 200 ms answer window.
        oxf::test::advance(790ms);
        EXPECT_EQ(uart.take(&pings), std::vector<std::string> {});
        EXPECT_EQ(pings, 1);

        // Any package inside the answer window connects.
        uart.send(bytes({ 0xAA, 0x00, 0x00, 0x01, 0x08 }));
        ASSERT_EQ(recorder->takeConnections(), (std::vector<std::string> { "zm false", "zm true" }));
        ASSERT_NE(interpreter->findScript("zm"), nullptr);
        EXPECT_STREQ(interpreter->findScript("zm")->getStateName(), "started");

        const struct {
            std::string request;
            std::vector<std::string> answers;
        } exchanges[] = {
            { bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }), { "AA 00 00 09 08 4D 41 43 48 49 4E 45 00" } },
            { bytes({ 0xAA, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x36 }), { "AA 01 00 07 00 00 40 00 31 20 00" } },
            { bytes({ 0xAA, 0x05, 0x00, 0x01, 0x00 }), { "AA 00 00 01 12" } },
            // The start byte in a payload: dropped, and the line stays up.
            { bytes({ 0xAA, 0x01, 0x00, 0x03, 0x00, 0xAA, 0x00 }), {} },
            // A header of 20032 bytes is a damaged stream; the next package
            // is read from its start.
            { bytes({ 0xAA, 0x01, 0x9C, 0x40 }), {} },
            { bytes({ 0xAA, 0x00, 0x00, 0x01, 0x00 }), { "AA 00 00 09 08 4D 41 43 48 49 4E 45 00" } },
        };
        for (const auto& exchange : exchanges) {
            SCOPED_TRACE(hex(exchange.request));
            uart.send(exchange.request);
            EXPECT_EQ(uart.take(), exchange.answers);
            oxf::test::advance(300ms);
        }
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> {});

        // 3.5 s without a start byte: gone, and the script is asked to end.
        oxf::test::advance(3500ms + 10ms);
        EXPECT_EQ(recorder->takeConnections(), std::vector<std::string> { "zm false" });
        EXPECT_STREQ(interpreter->findScript("zm")->getStateName(), "idle");
    }

} // namespace
} // namespace VCP
