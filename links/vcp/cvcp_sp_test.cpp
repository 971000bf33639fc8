#include "links/vcp/cvcp_sp.h"

#include "drive/ussi/cmsgussstate.h"
#include "links/testing/vcptestsupport.h"
#include "links/vcp/cvcpinterpreter.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"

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

    // The owner of a parameter: keeps the change requests it gets.
    class COwner : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
    public:
        explicit COwner(std::int32_t id) { listenToParameter(id, true); }
        void onMessage(const PARI::CMsgPARChangeParameter& message) override
        {
            std::string text;
            message.getParameter()->getValue(PARI::LAYER_TEMP, true)->toText(text);
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(std::to_string(message.getParameter()->getId()) + "=" + text);
        }
        std::vector<std::string> take()
        {
            oxf::test::settle();
            std::lock_guard<std::mutex> lock(mutex);
            return std::exchange(requests, {});
        }
        std::mutex mutex;
        std::vector<std::string> requests;
    };

    // A service-protocol request from the peer: the header, then the payload.
    std::string request(const std::string& payload)
    {
        return bytes({ 0xAA, 0x21, static_cast<int>(payload.size() / 128), static_cast<int>(payload.size() % 128), 0x00,
                   0x01, 0x00, 0x00 })
            + payload;
    }

    class VCPServiceProtocolTest : public test::CVCPTest {
    protected:
        void SetUp() override
        {
            CVCPTest::SetUp();
            PARI::resetLatestValues();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            onThread([this] { interpreter = std::make_unique<CVCPInterpreter>(thread()); });
            takeLines();
        }
        void TearDown() override
        {
            onThread([this] {
                interpreter.reset();
                owner.reset();
            });
            PARI::resetLatestValues();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            CVCPTest::TearDown();
        }
        template <class T> void set(std::int32_t id, T value)
        {
            onThread([&] { mChanged.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)))); });
        }
        void own(std::int32_t id)
        {
            onThread([&] { owner = std::make_unique<COwner>(id); });
        }
        // The answers to the peer.
        std::vector<std::string> ask(const std::string& payload)
        {
            publish(request(payload));
            return answers();
        }
        std::vector<std::string> answers()
        {
            std::vector<std::string> out;
            for (const std::string& p : recorder->takePackages(1))
                out.push_back(p);
            return out;
        }
        static std::string write(int id, const std::string& value)
        {
            return bytes({ 0x00, 0x05, 0x01, id / 128, id % 128 }) + value + std::string(1, '\0');
        }
        static std::string execute(const std::string& name)
        {
            return bytes({ 0x00, 0x09, 0x02 }) + name + std::string(1, '\0');
        }

        std::unique_ptr<CVCPInterpreter> interpreter;
        std::unique_ptr<COwner> owner;
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mChanged;
    };

    const std::string kWriteDone = "AA 21 00 04 00 00 00 01 00 05 41 00";
    const std::string kWriteFailed = "AA 21 00 04 00 00 00 01 00 05 41 01";

    TEST_F(VCPServiceProtocolTest, ReadsTheLatestValueAsText)
    {
        set(54, true);
        EXPECT_EQ(ask(bytes({ 0x03, 0x7F, 0x00, 0x00, 0x36 })),
            std::vector<std::string> { "AA 21 00 07 00 00 00 01 03 7F 40 00 31 20 00" });
        // No value: done with an empty text.
        EXPECT_EQ(ask(bytes({ 0x03, 0x7F, 0x00, 0x02, 0x2C })),
            std::vector<std::string> { "AA 21 00 05 00 00 00 01 03 7F 40 00 00" });
        // A string loses its quotes; the start byte cannot travel in it.
        set(342, std::string("a\xAA"));
        EXPECT_EQ(ask(bytes({ 0x00, 0x01, 0x00, 0x02, 0x56 })),
            std::vector<std::string> { "AA 21 00 07 00 00 00 01 00 01 40 00 61 3F 00" });
        EXPECT_TRUE(hasLine("4 SP: StartOfPackage-Byte in answer text sent as ?"));
    }

    TEST_F(VCPServiceProtocolTest, ReadsTheStatusFlags)
    {
        onThread([] {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
            modes.send(std::int32_t { 2 }, std::int32_t { 163 });
        });
        set(54, true);
        set(55, false);
        EXPECT_EQ(ask(bytes({ 0x00, 0x01, 0x00, 0x00, 0x00 })),
            std::vector<std::string> { "AA 21 00 07 00 00 00 01 00 01 40 00 31 35 00" });
        EXPECT_TRUE(hasLine("3 SP:readParameter: StatusFlags SessionID: 1"));
        EXPECT_TRUE(hasLine("3 SP:Value Needle 1 Foot 1 UThread 1 LThread 1 Busy 0 SafetyCircuit 0 Drive 0 FeedDog 0"));
        // Outside the serial sub mode the machine is busy.
        onThread([] {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
            modes.send(std::int32_t { 0 }, std::int32_t { 0 });
        });
        EXPECT_EQ(ask(bytes({ 0x00, 0x01, 0x00, 0x00, 0x00 })),
            std::vector<std::string> { "AA 21 00 07 00 00 00 01 00 01 40 00 33 31 00" });
    }

    TEST_F(VCPServiceProtocolTest, AnswersShortAndUnknownRequests)
    {
        // Read and write without a whole parameter id fail; without a
        // command byte, or with an unknown command, nothing answers.
        EXPECT_EQ(
            ask(bytes({ 0x00, 0x05, 0x00, 0x00 })), std::vector<std::string> { "AA 21 00 04 00 00 00 01 00 05 40 01" });
        EXPECT_EQ(ask(bytes({ 0x00, 0x05, 0x01 })), std::vector<std::string> { kWriteFailed });
        EXPECT_EQ(ask(bytes({ 0x00, 0x05 })), std::vector<std::string> {});
        EXPECT_EQ(ask(bytes({ 0x00, 0x05, 0x07, 0x00, 0x11 })), std::vector<std::string> {});
        // A header that announces more payload than the package holds.
        publish(bytes({ 0xAA, 0x21, 0x7F, 0x7F, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x01, 0x00, 0x11 }));
        EXPECT_EQ(answers().size(), 1u);
    }

    TEST_F(VCPServiceProtocolTest, RefusesWritesThatCannotBeMade)
    {
        own(17);
        struct Case {
            std::string payload;
            std::string line;
        };
        const Case cases[] = {
            { write(1093, "5"), "2 SP:writeParameter invalid Parameter ID: 1093" },
            { write(0, "5"), "2 SP:writeParameter invalid Parameter ID: 0" },
            // Nobody takes change requests of 18.
            { write(18, "5"), "2 SP:writeParameter: SEW_PATTERN_ID failed SessionID: 5" },
            { bytes({ 0x00, 0x05, 0x01, 0x00, 0x11 }), "2 SP:writeParameter: SEW_COMBINATION_ID has empty value" },
            { write(17, "x"), "2 SP:writeParameter: SEW_COMBINATION_ID failed SessionID: 5" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            EXPECT_EQ(ask(c.payload), std::vector<std::string> { kWriteFailed });
            EXPECT_TRUE(hasLine(c.line));
            takeLines();
        }
        EXPECT_EQ(owner->take(), std::vector<std::string> {});
    }

    TEST_F(VCPServiceProtocolTest, WritesAParameterAndAnswersWhenItsOwnerConfirms)
    {
        own(17);
        set(17, std::int32_t { 5 });
        // Already so: done at once, no request.
        EXPECT_EQ(ask(write(17, "5")), std::vector<std::string> { kWriteDone });
        EXPECT_TRUE(hasLine("4 SP:writeParameter: value is already set"));
        EXPECT_EQ(owner->take(), std::vector<std::string> {});

        EXPECT_EQ(ask(write(17, "6")), std::vector<std::string> {});
        EXPECT_EQ(owner->take(), std::vector<std::string> { "17=6 " });
        // A second write of 17 before the first is answered: no answer.
        EXPECT_EQ(ask(write(17, "7")), std::vector<std::string> {});
        EXPECT_TRUE(hasLine("3 SP:writeParameter: SEW_COMBINATION_ID already pending"));
        EXPECT_EQ(owner->take(), std::vector<std::string> {});
        set(17, std::int32_t { 6 });
        EXPECT_EQ(answers(), std::vector<std::string> { kWriteDone });
        EXPECT_TRUE(hasLine("4 SP:writeParameter: SEW_COMBINATION_ID changed successfully. SessionID: 5"));
        // Answered once only.
        set(17, std::int32_t { 8 });
        oxf::test::advance(6000ms);
        EXPECT_EQ(answers(), std::vector<std::string> {});
    }

    TEST_F(VCPServiceProtocolTest, FailsAWriteNobodyConfirms)
    {
        own(17);
        EXPECT_EQ(ask(write(17, "0x10")), std::vector<std::string> {});
        EXPECT_EQ(owner->take(), std::vector<std::string> { "17=16 " });
        oxf::test::advance(4990ms);
        EXPECT_EQ(answers(), std::vector<std::string> {});
        oxf::test::advance(20ms);
        EXPECT_EQ(answers(), std::vector<std::string> { kWriteFailed });
        EXPECT_TRUE(hasLine("2 SP:writeParameter: failed with timeout"));
        // The next write of 17 is taken again.
        EXPECT_EQ(ask(write(17, "3")), std::vector<std::string> {});
        EXPECT_EQ(owner->take(), std::vector<std::string> { "17=3 " });
    }

    TEST_F(VCPServiceProtocolTest, RunsScriptsAndAnswersAtTheirEnd)
    {
        files->files["check.xml"] = waitScript(100);
        containers->containers["svcscripts.zip"] = { { "check.xml", waitScript(100) } };
        const std::string done = "AA 21 00 04 00 00 00 01 00 09 42 00";
        const std::string failed = "AA 21 00 04 00 00 00 01 00 09 42 01";
        for (const std::string& name : { std::string("check"), std::string("svc:check.xml") }) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ask(execute(name)), std::vector<std::string> {});
            oxf::test::advance(110ms);
            EXPECT_EQ(answers(), std::vector<std::string> { done });
        }
        EXPECT_TRUE(hasLine("4 SP: execute script: check.xml"));
        EXPECT_TRUE(hasLine("4 SP: execute script: svcscripts.zip|check.xml"));
        EXPECT_EQ(boxes->take(), std::vector<std::string> {});
        // What cannot be loaded (a name that leaves the data folder included)
        // fails at once.
        for (const std::string& name : { std::string("missing"), std::string("..\\x") }) {
            EXPECT_EQ(ask(execute(name)), std::vector<std::string> { failed });
            EXPECT_EQ(boxes->take(), std::vector<std::string> { "1 Failed to load script: " + name + ".xml" });
        }
    }

    TEST_F(VCPServiceProtocolTest, AScriptStillRunningEndsUnansweredWithItsInterpreter)
    {
        files->files["long.xml"] = waitScript(60000);
        EXPECT_EQ(ask(execute("long")), std::vector<std::string> {});
        onThread([this] { interpreter.reset(); });
        oxf::test::advance(61000ms);
        EXPECT_EQ(answers(), std::vector<std::string> {});
    }

} // namespace
} // namespace VCP
