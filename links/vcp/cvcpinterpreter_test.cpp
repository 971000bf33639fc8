#include "links/vcp/cvcpinterpreter.h"

#include "links/testing/vcptestsupport.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VCP {
namespace {

    using namespace std::chrono_literals;
    using test::bytes;
    using test::hex;

    class CItemRecorder : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
    public:
        void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(std::to_string(message.mItemId) + (message.mFulFilled ? " true" : " false")
                + (message.mNeedsUserConfirmation ? " true" : " false"));
        }
        std::mutex mutex;
        std::vector<std::string> seen;
    };

    class VCPInterpreterTest : public test::CVCPTest {
    protected:
        void SetUp() override
        {
            CVCPTest::SetUp();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            onThread([this] { interpreter = std::make_unique<CVCPInterpreter>(thread()); });
            takeLines();
        }
        void TearDown() override
        {
            onThread([this] { interpreter.reset(); });
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            CVCPTest::TearDown();
        }
        void connected(const std::string& app, bool on)
        {
            onThread([&] { mConnected.send(app, on); });
        }
        int count(const std::string& line)
        {
            const std::vector<std::string> all = peekLines();
            return static_cast<int>(std::count(all.begin(), all.end(), line));
        }
        const char* state(const std::string& app)
        {
            CVCPInterpreter::CAppScript* script = interpreter->findScript(app);
            return script != nullptr ? script->getStateName() : "none";
        }

        std::unique_ptr<CVCPInterpreter> interpreter;
        VCPI::CMsgVCPAppConnected::CMsgVCPAppConnectedSender mConnected;
    };

    TEST_F(VCPInterpreterTest, AnswersConnectionChecksAndUnknownProtocols)
    {
        struct Case {
            std::string request;
            std::vector<std::string> answers;
            std::string line;
        };
        const Case cases[] = {
            { bytes({ 0xAA, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00 }),
                { "AA 20 00 09 00 00 00 01 08 4D 41 43 48 49 4E 45 00" }, "4 CMP Protocol field: 0x0" },
            { bytes({ 0xAA, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x08 }), {}, "4 CMP Protocol field: 0x8" },
            { bytes({ 0xAA, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x80 }), {}, "2 CMP Protocol: unknown type: 16" },
            { bytes({ 0xAA, 0x25, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00 }), { "AA 20 00 01 00 00 00 01 12" },
                "2 Unknown ProtocolID: 5 received" },
            // For the peer, or not valid: nobody answers.
            { bytes({ 0xAA, 0x20, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00 }), { "AA 20 00 01 00 00 00 01 00" }, "" },
            { bytes({ 0xAA, 0x40, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00 }), {}, "" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(hex(c.request));
            publish(c.request);
            EXPECT_EQ(recorder->takePackages(1), c.answers);
            if (!c.line.empty()) {
                EXPECT_TRUE(hasLine(c.line));
            }
            takeLines();
        }
    }

    TEST_F(VCPInterpreterTest, RunsOneScriptPerConnectedApplication)
    {
        containers->containers["zmscripts.zip"] = { { "enter.xml", waitScript(5000) } };
        connected("zm", true);
        connected("zm", true);
        EXPECT_STREQ(state("zm"), "started");
        EXPECT_EQ(count("3 Application: zm started"), 1);
        EXPECT_EQ(interpreter->getScriptCount(), 1u);
        // Disconnected while it runs: "$abort" ends it.
        connected("zm", false);
        EXPECT_STREQ(state("zm"), "idle");
        EXPECT_EQ(
            count("3 Application: zm terminated with failure") + count("3 Application: zm terminated successfully"), 1);
        // A script that ends by itself leaves the state machine in started.
        connected("zm", true);
        oxf::test::advance(5000ms + 10ms);
        EXPECT_EQ(count("3 Application: zm terminated successfully"), 1);
        EXPECT_STREQ(state("zm"), "started");
        connected("zm", false);
        EXPECT_STREQ(state("zm"), "idle");
        EXPECT_EQ(boxes->take(), std::vector<std::string> {});
    }

    TEST_F(VCPInterpreterTest, RestartsAScriptReconnectedBeforeItsEnd)
    {
        containers->containers["zmscripts.zip"] = { { "enter.xml", waitScript(5000) } };
        connected("zm", true);
        onThread([this] {
            mConnected.send(std::string("zm"), false);
            mConnected.send(std::string("zm"), true);
        });
        EXPECT_EQ(count("3 Application: zm restarting pending"), 1);
        EXPECT_EQ(count("3 Application: zm started"), 2);
        EXPECT_STREQ(state("zm"), "started");
    }

    TEST_F(VCPInterpreterTest, ReportsAScriptThatCannotBeLoaded)
    {
        for (const std::string& app : { std::string("xx"), std::string("../x") }) {
            connected(app, true);
            EXPECT_EQ(boxes->take(),
                std::vector<std::string> { "1 Failed to load script: " + app + "scripts.zip|enter.xml" });
            EXPECT_STREQ(state(app), "idle");
        }
        // A disconnect of an application never seen does nothing.
        connected("other", false);
        EXPECT_STREQ(state("other"), "none");
    }

    TEST_F(VCPInterpreterTest, ReportsTheThreadItemsInTheThreadRegulatorSubMode)
    {
        std::unique_ptr<CItemRecorder> items;
        onThread([&] {
            items = std::make_unique<CItemRecorder>();
            CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
            sender.send(34, false, true);
            sender.send(36, false, true);
        });
        items->seen.clear();
        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
        onThread([&] { modes.send(std::int32_t { 0 }, std::int32_t { 1 }); });
        EXPECT_EQ(items->seen, std::vector<std::string> {});
        onThread([&] { modes.send(std::int32_t { 2 }, std::int32_t { 172 }); });
        EXPECT_EQ(items->seen, (std::vector<std::string> { "36 true false", "34 true false" }));
        onThread([&] { items.reset(); });
    }

} // namespace
} // namespace VCP
