/*
 * Runs the module query commands against a fake module and checks the bytes they ask with, the
 * answer size they wait for, their result and what they publish. A test first sets the module's
 * reply, then runs a command built as a script element. An empty result means the command still
 * waits; the test then moves the clock with advance() and lets it take effect with settle().
 * Results are also read back from shared places, such as the CEbyModule singleton and the last
 * published messages, so the order of runs within a test matters.
 */
#include "embroidery/emmcmdng/cmodulequeries.h"

#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/emmcmdng/cebyhoopstate.h"
#include "embroidery/emmcmdng/cebymodule.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/ccviregistration.h"
#include "embroidery/emmcmd/emmcmdregistration.h"
#include "embroidery/emmcmdng/emmcmdngregistration.h"
#include "embroidery/testing/cfakemodule.h"
#include "embroidery/testing/cmessagelog.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using EmbroideryTest::bytes;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Registers this generation's commands on top of the base fixture, so that the elements built
// below find their command classes by name.
class QueryTest : public EmbroideryTest::ModuleCommandTest {
protected:
    void SetUp() override
    {
        ModuleCommandTest::SetUp();
        EMMCmdNG::registerCommands();
    }
    // The code goes into the element as decimal text: 0x44 is written as 68, which is also how the
    // timeout trace names it.
    static std::string bootloader(std::uint32_t code, std::int32_t timeoutMs = 100)
    {
        return element(
            "CCmdEMMBootloaderCmd", value("Cmd", std::to_string(code)) + value("TimeoutMs", std::to_string(timeoutMs)));
    }
    // Reads the temporary layer; "none" keeps a version that was never published apart from the
    // reset value "V00.00.00".
    static std::string moduleVersion()
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(PARI::EBY_MODULE_APPLICATIONVERSION);
        return parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP)->getString() : "none";
    }
    // The answer of Get with the erase code given.
    static std::string getAnswer(int erase)
    {
        // Fifteen bytes: the acknowledge 0x79, the count 11, the version 0x31, eleven command
        // codes and a closing acknowledge. The count covers the codes alone, so a whole answer has
        // 11 + 4 bytes. The erase code stands at index 9 and the readout protect code 0x82 at
        // index 12, the two places the tests alter.
        return bytes({ 0x79, 11, 0x31, 0x00, 0x01, 0x02, 0x11, 0x21, 0x31, erase, 0x63, 0x73, 0x82, 0x92, 0x79 });
    }
};

// One table row is one exchange: the code to run, the exact bytes that must go out, the number of
// answer bytes waited for, the module's answer and the result.
TEST_F(QueryTest, BootloaderCommandsSendTheirArgumentsAndCheckTheAcknowledges)
{
    struct SCase {
        std::uint32_t code;
        std::string request;
        std::int32_t size;
        std::string answer;
        const char* result;
    };
    // A code is followed by its complement, 0x44 by 0xBB, and arguments by their XOR: FF FF gives
    // 00, and the address 08 00 00 00 gives 08. With arguments the command waits for two
    // acknowledges, one for the code and one for the arguments, so a 0x1F in second place must
    // fail as well.
    const SCase cases[] = {
        { 0x44, bytes({ 0x44, 0xBB, 0xFF, 0xFF, 0x00 }), 2, bytes({ 0x79, 0x79 }), "successful" },
        { 0x44, bytes({ 0x44, 0xBB, 0xFF, 0xFF, 0x00 }), 2, bytes({ 0x79, 0x1F }), "failed" },
        { 0x21, bytes({ 0x21, 0xDE, 0x08, 0x00, 0x00, 0x00, 0x08 }), 2, bytes({ 0x79, 0x79 }), "successful" },
        { 0x31, bytes({ 0x31, 0xCE }), 1, bytes({ 0x1F }), "failed" },
        { 0x02, bytes({ 0x02, 0xFD }), 5, bytes({ 0x79, 1, 4, 0x10, 0x79 }), "successful" },
        { 0x00, bytes({ 0x00, 0xFF }), 15, getAnswer(0x43), "successful" },
        { 0x00, bytes({ 0x00, 0xFF }), 15, getAnswer(0x44), "successful" },
    };
    for (const SCase& c : cases) {
        mModule->answerAll(c.answer);
        EXPECT_EQ(run(bootloader(c.code)), c.result) << c.code;
        EXPECT_EQ(mModule->requests().back(), c.request) << c.code;
        EXPECT_EQ(mModule->sizes().back(), c.size) << c.code;
    }
    // Both erase codes, 0x43 and 0x44, have to pass without a complaint, and the version byte 0x31
    // is traced in decimal as 49.
    EXPECT_THAT(traced(), Not(Contains(::testing::HasSubstr("different"))));
    EXPECT_THAT(traced(), Contains("Emb Bootloader Version 49"));
}

TEST_F(QueryTest, AGetAnswerIsCheckedInOrderAndTracedWithTheFirstFault)
{
    struct SCase {
        std::string answer;
        const char* trace;
    };
    // Removing index 13 leaves 14 bytes that still begin and end with 0x79, so it is the length
    // check that has to catch this answer.
    std::string shortAnswer = getAnswer(0x43);
    shortAnswer.erase(13, 1);
    std::string badCount = getAnswer(0x43);
    // The count is read as a signed byte: 0xF0 is traced as -16, not as 240.
    badCount[1] = static_cast<char>(0xF0);
    // Wrong at index 9 and at index 12; the check stops at the first, so the trace names the erase
    // code 0x45, which is 69, and stays silent about the second.
    std::string twoFaults = getAnswer(0x45);
    twoFaults[12] = 0x01;
    const SCase cases[] = {
        { getAnswer(0x45), "\"Erase\" id different: 69" },
        { shortAnswer, "Response size not correct: 14" },
        { badCount, "Response size not correct: -16" },
        { twoFaults, "\"Erase\" id different: 69" },
        { [] {
             std::string a = getAnswer(0x43);
             a[12] = static_cast<char>(0x83);
             return a;
         }(),
            "\"Readout Protect \" id different: -125" },
    };
    for (const SCase& c : cases) {
        // Without this the lines of the earlier rows would be counted among the faults of this
        // one.
        clearLines();
        mModule->answerAll(c.answer);
        EXPECT_EQ(run(bootloader(0)), "failed") << c.trace;
        // The version line may come before a fault is found, so it is filtered out; what remains
        // must be exactly one line.
        std::vector<std::string> faults;
        for (const std::string& line : traced())
            if (line.find("Emb Bootloader Version") == std::string::npos)
                faults.push_back(line);
        EXPECT_THAT(faults, ElementsAre(c.trace));
    }
    // A refusal is no answer to check: failed without a trace.
    clearLines();
    mModule->answerAll(bytes({ 0x1F }));
    EXPECT_EQ(run(bootloader(0)), "failed");
    EXPECT_THAT(traced(), IsEmpty());
}

TEST_F(QueryTest, AnUnknownCodeOrNoTimeFailsAtOnceWithoutSending)
{
    // 0x112 shares its low byte with 0x12 but is traced as 274, which shows that the code is
    // looked up in full and not cut to one byte first.
    EXPECT_EQ(run(bootloader(0x12)), "failed");
    EXPECT_EQ(run(bootloader(0x112)), "failed");
    EXPECT_THAT(traced(), ElementsAre("Unknown command: 18", "Unknown command: 274"));
    // A known code with a timeout of 0 fails before sending, because a wait without time could not
    // be armed.
    EXPECT_EQ(run(bootloader(0x44, 0)), "failed");
    // 9600 is not a rate the command can ask for; the second element has an accepted rate but no
    // time. Either is enough to fail.
    EXPECT_EQ(run(element("CCmdEMMChangeBaudRate", value("Baudrate", "9600") + value("TimeoutMs", "10"))), "failed");
    EXPECT_EQ(run(element("CCmdEMMChangeBaudRate", value("Baudrate", "57600") + value("TimeoutMs", "0"))), "failed");
    EXPECT_THAT(mModule->requests(), IsEmpty());
    // Bad arguments are an ordinary failure of the command and must not raise an assertion.
    EXPECT_EQ(takeAssertions().size(), 0u);
}

TEST_F(QueryTest, ABootloaderCommandWaitsForItsOwnAnswerUntilItsTimeout)
{
    // No reply has been set, so the command is left waiting and the answers are given by hand
    // below.
    EXPECT_EQ(run(bootloader(0x44, 100)), "");
    // The 1 makes the answer carry a sequence number other than that of the request; the content
    // alone would have been good.
    mModule->answerLast(bytes({ 0x79, 0x79 }), 1);
    oxf::test::settle();
    EXPECT_EQ(last().result(), "") << "another request's answer is ignored";
    advance(100);
    oxf::test::settle();
    EXPECT_EQ(last().result(), "failed");
    EXPECT_THAT(traced(), ElementsAre("Command Timeout: 68"));
    // This answer has the right number and the right bytes, but the timeout has already ended the
    // command, and an ended command must not change its result.
    mModule->answerLast(bytes({ 0x79, 0x79 }));
    oxf::test::settle();
    EXPECT_EQ(last().result(), "failed") << "a late answer finds the command ended";
}

TEST_F(QueryTest, TheBaudRateSwitchAsksTheApplicationAndTakesItsAcknowledge)
{
    // The rate travels as an index after the letter: 57600 is "N0" and 115200 is "N1". One byte
    // comes back, 0x06 for accepted; 0x15 makes the command fail.
    mModule->answerAll(bytes({ 0x06 }));
    EXPECT_EQ(
        run(element("CCmdEMMChangeBaudRate", value("Baudrate", "57600") + value("TimeoutMs", "10"))), "successful");
    mModule->answerAll(bytes({ 0x15 }));
    EXPECT_EQ(run(element("CCmdEMMChangeBaudRate", value("Baudrate", "115200") + value("TimeoutMs", "10"))), "failed");
    EXPECT_THAT(mModule->requests(), ElementsAre("N0", "N1"));
    EXPECT_THAT(mModule->sizes(), ElementsAre(1, 1));
}

TEST_F(QueryTest, TheFirmwareVersionComesFromACheckedAnswerAndIsResetWhenItCannot)
{
    // The last byte is the XOR of the seven before it. The digits 30 31 30 32 30 33 cancel to 0,
    // so the check byte equals the letter 0x69.
    const std::string good = bytes({ 0x69, 0x30, 0x31, 0x30, 0x32, 0x30, 0x33, 0x69 });
    mModule->answerAll(good);
    EXPECT_EQ(run(element("CCmdEMMGetFirmwareVersion")), "successful");
    EXPECT_EQ(moduleVersion(), "V01.02.03");
    EXPECT_EQ(mModule->requests().back(), "I");
    EXPECT_EQ(mModule->sizes().back(), 8);

    std::string badCheck = good;
    // One bit off. The version read just before must not survive, which is why the reset value is
    // expected and not "V01.02.03".
    badCheck.back() = 0x68;
    mModule->answerAll(badCheck);
    EXPECT_EQ(run(element("CCmdEMMGetFirmwareVersion")), "failed");
    EXPECT_EQ(moduleVersion(), "V00.00.00");

    // The extended version wants its own letter.
    mModule->answerAll(good);
    EXPECT_EQ(run(element("CCmdEMMGetFirmwareVersionExtended")), "failed");
    EXPECT_EQ(mModule->requests().back(), "O");
    std::string extended = good;
    extended[0] = 'o';
    // The check byte covers the letter too: taking 'i' out of the XOR and putting 'o' in gives
    // 0x6F.
    extended.back() = static_cast<char>(0x69 ^ 'i' ^ 'o');
    mModule->answerAll(extended);
    EXPECT_EQ(run(element("CCmdEMMGetFirmwareVersionExtended")), "successful");
    EXPECT_EQ(moduleVersion(), "V01.02.03");

    // With no reply the command runs into its 250 ms timeout. The version still holds "V01.02.03"
    // from the run above, so the reset value at the end can only come from the timeout path.
    mModule->setReply(nullptr);
    EXPECT_EQ(run(element("CCmdEMMGetFirmwareVersion")), "");
    advance(250);
    oxf::test::settle();
    EXPECT_EQ(last().result(), "failed");
    EXPECT_EQ(moduleVersion(), "V00.00.00");
}

TEST_F(QueryTest, ThePositionQueryReadsBothAxesSigned)
{
    EMMCmdNG::CEbyModule& module = EMMCmdNG::CEbyModule::getInstance();
    // The reply has to depend on the request, since one run of the command asks for both axes. The
    // value is signed with the high byte first: FF 38 is 65336 - 65536 = -200, and 00 64 is 100.
    mModule->setReply([](const std::string& request) {
        return std::optional<std::string>(request == "V" ? bytes({ 'v', 0xFF, 0x38, 0 }) : bytes({ 'w', 0, 0x64, 0 }));
    });
    EXPECT_EQ(run(element("CCmdEMMGetModulePosition")), "successful");
    EXPECT_EQ(module.getCurrentX(), -200);
    EXPECT_EQ(module.getCurrentY(), 100);
    EXPECT_THAT(mModule->requests(), ElementsAre("V", "W"));
    EXPECT_EQ(lastErrorCode(), 0) << "the error code is cleared";

    // 'x' is the letter of neither axis. The command ends with error code 8 and a protocol trace,
    // and does not ask again as it does when no answer comes.
    mModule->answerAll(bytes({ 'x', 0, 0, 0 }));
    EXPECT_EQ(run(element("CCmdEMMGetModulePosition")), "failed");
    EXPECT_EQ(lastErrorCode(), 8);
    EXPECT_THAT(texts("CMDI"),
        Contains(::testing::HasSubstr("CCmdEMMGetModulePosition::onMsgEBYReceiveData(): error == eProtocol")));
}

TEST_F(QueryTest, TheErrorCodeQueryNeedsItsLetterAndAnAnswerInTime)
{
    // The letter alone decides: 0x12 and 0x34 are not looked at, while 'i' with the right length
    // fails.
    const std::string query = element("CCmdEMMGetErrorCode");
    mModule->answerAll(bytes({ 'j', 0x12, 0x34 }));
    EXPECT_EQ(run(query), "successful");
    EXPECT_EQ(mModule->requests().back(), "J");
    EXPECT_EQ(mModule->sizes().back(), 3);
    mModule->answerAll(bytes({ 'i', 0, 0 }));
    EXPECT_EQ(run(query), "failed");

    mModule->setReply(nullptr);
    EXPECT_EQ(run(query), "");
    // One millisecond short of the limit the command must still be waiting; the next one ends it.
    advance(249);
    oxf::test::settle();
    EXPECT_EQ(last().result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(last().result(), "failed");
    // -1 stands for no error code published: the query uses the default onNoAnswer() of its base,
    // which just detaches and reports failure.
    EXPECT_EQ(lastErrorCode(), -1) << "this query publishes no error code";
}

TEST_F(QueryTest, AGoodAnswerClearsTheErrorCodeOnlyWhenOneIsSet)
{
    using CCode = EBYI::CMsgEBYErrorCode;
    std::unique_ptr<EmbroideryTest::CMessageLog<CCode>> log;
    // The log is made, and at the end dropped, through runOn() on mSecond, so that it begins and
    // ends its life in the same place.
    runOn(mSecond.get(), [&log] {
        log = std::make_unique<EmbroideryTest::CMessageLog<CCode>>(
            [](const CCode& m) { return std::to_string(m.getErrorCode()); });
    });
    const std::string sensors = element("CCmdEMMGetAndSetModuleSensorsState", value("TimeoutMs", "100"));
    // 0x06 has bits 1 and 2 set, the calibrated state; here it serves as a good answer.
    mModule->answerAll(bytes({ 's', 0x06, 0 }));
    EXPECT_EQ(run(sensors), "successful");
    mModule->answerAll(bytes({ 'x', 0, 0 }));
    EXPECT_EQ(run(sensors), "failed");
    mModule->answerAll(bytes({ 's', 0x06, 0 }));
    EXPECT_EQ(run(sensors), "successful");
    EXPECT_EQ(run(sensors), "successful");
    // Four runs give three messages: the first good answer finds no code published and sends 0,
    // the wrong letter sends 8, the next good one sends 0 again, and the last finds 0 already
    // there.
    EXPECT_THAT(log->take(), ElementsAre("0", "8", "0")) << "none yet, then a protocol error, then no repeat of 0";
    runOn(mSecond.get(), [&log] { log.reset(); });
}

TEST_F(QueryTest, AnUnansweredPositionQueryAsksOnceMoreThenReportsTheTimeout)
{
    // The retry gets a full 500 ms of its own: "V" goes out at 0 and again at 500, and the command
    // fails at 1000 with error code 4.
    EXPECT_EQ(run(element("CCmdEMMGetModulePosition")), "");
    advance(499);
    oxf::test::settle();
    EXPECT_THAT(mModule->requests(), ElementsAre("V"));
    advance(1);
    oxf::test::settle();
    EXPECT_THAT(mModule->requests(), ElementsAre("V", "V"));
    EXPECT_EQ(last().result(), "");
    advance(500);
    oxf::test::settle();
    EXPECT_EQ(last().result(), "failed");
    EXPECT_EQ(lastErrorCode(), 4);
}

TEST_F(QueryTest, TheCalibrationStateIsToldToItsConditionItemOnlyWhenItChanged)
{
    using CItem = CCVI::CMsgCCVConditionItemStateChanged;
    struct SCase {
        int before; // -1 never reported, 0 unfulfilled, 1 fulfilled
        int status;
        bool fulfilledAfter;
        std::size_t publications;
    };
    // Calibrated needs both bits: 0x06 and 0x0E count, 0x02 and 0x04 do not, and bit 3 has no
    // influence. An item never reported reads as fulfilled, so with -1 a calibrated module
    // publishes nothing while an uncalibrated one publishes once.
    const SCase cases[] = {
        { 0, 0x06, true, 1 },
        { 1, 0x02, false, 1 },
        { -1, 0x06, true, 0 },
        { 1, 0x0E, true, 0 },
        { -1, 0x04, false, 1 },
    };
    for (const SCase& c : cases) {
        // Each row needs a clean start, because the last reported item state would otherwise carry
        // over and spoil the rows that begin with -1.
        resetCaches();
        std::unique_ptr<EmbroideryTest::CMessageLog<CItem>> log;
        runOn(mSecond.get(), [&log, &c] {
            CItem::CMsgCCVConditionItemStateChangedSender sender;
            if (c.before >= 0)
                sender.send(9, c.before == 1, false);
            // Made after the starting state was sent, so that take() counts what the command
            // publishes and not the preparation.
            log = std::make_unique<EmbroideryTest::CMessageLog<CItem>>(
                [](const CItem& m) { return std::to_string(m.mItemId) + (m.mFulFilled ? " on" : " off"); });
        });
        mModule->answerAll(bytes({ 's', c.status, 0 }));
        EXPECT_EQ(run(element("CCmdEMMGetAndSetModuleSensorsState", value("TimeoutMs", "100"))), "successful");
        EXPECT_EQ(log->take().size(), c.publications) << c.status;
        runOn(mSecond.get(), [&log] { log.reset(); });
        EXPECT_EQ(CItem::isConditionItemFulfilled(9), c.fulfilledAfter) << c.status;
    }
    mModule->answerAll(bytes({ 'x', 0, 0 }));
    EXPECT_EQ(run(element("CCmdEMMGetAndSetModuleSensorsState", value("TimeoutMs", "100"))), "failed");
    EXPECT_EQ(lastErrorCode(), 8);
    EXPECT_EQ(run(element("CCmdEMMGetAndSetModuleSensorsState", value("TimeoutMs", "0"))), "failed");
    // Five rows and the wrong letter make six requests; the run with a timeout of 0 adds none.
    EXPECT_EQ(mModule->requests().size(), 6u) << "no time: nothing sent";
}

TEST_F(QueryTest, TheAxisSensorsComeFromTheSecondStatusByte)
{
    struct SCase {
        int status;
        bool x;
        bool y;
    };
    // X is bit 3 (0x08) and Y is bit 4 (0x10). The first status byte is 0 throughout, so a command
    // that read the wrong byte would report both sensors off.
    for (const SCase& c : { SCase { 0x18, true, true }, SCase { 0x08, true, false }, SCase { 0x10, false, true } }) {
        mModule->answerAll(bytes({ 's', 0, c.status }));
        EXPECT_EQ(run(element("CCmdEMMGetModuleSensorsActiveState")), "successful");
        const auto sensors = EBYI::CMsgEBYModuleSensorsActiveState::getLastMessage();
        // An assertion, not an expectation: the message is dereferenced on the next lines.
        ASSERT_TRUE(sensors);
        EXPECT_EQ(sensors->getXAxisSensorIsActivated(), c.x) << c.status;
        EXPECT_EQ(sensors->getYAxisSensorIsActivated(), c.y) << c.status;
    }
}

TEST_F(QueryTest, TheGenericSendAndWaitCommandsTalkOverThisGenerationsLink)
{
    // The elements use the names without NG, yet the requests reach the fake module, which shows
    // that the classes of this generation answer to those names.
    mModule->answerAll(bytes({ 0x06 }));
    EXPECT_EQ(run(element("CCmdEMMSendDataWaitAcknowledge", text("DataToSend", "X") + value("TimeoutMs", "10"))),
        "successful");
    mModule->answerAll("ab");
    EXPECT_EQ(run(element("CCmdEMMSendDataWaitResponse",
                  text("DataToSend", "Q") + text("Response", "ab") + value("TimeoutMs", "10"))),
        "successful");
    // As long as the expected "ab" but different in content: the response is compared whole, not
    // just by length.
    mModule->answerAll("ac");
    EXPECT_EQ(run(element("CCmdEMMSendDataWaitResponse",
                  text("DataToSend", "Q") + text("Response", "ab") + value("TimeoutMs", "10"))),
        "failed");
    EXPECT_EQ(
        run(element("CCmdEMMSendDataWaitAcknowledge", text("DataToSend", "X") + value("TimeoutMs", "0"))), "failed");
    EXPECT_THAT(mModule->requests(), ElementsAre("X", "Q", "Q"));
    // The acknowledge command waits for one byte, the response command for as many as its Response
    // text has. The run without time appears in neither list.
    EXPECT_THAT(mModule->sizes(), ElementsAre(1, 2, 2));
}

// A design driver that only answers the two hoop questions.
class CHoopQuestions : public EBYI::IEbyDesign {
public:
    // The overrides are there because the interface demands them; they return neutral values, and
    // the tests here rely on the two hoop answers alone.
    void deactivate() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    void doPrepareTermination(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void activate() override {}
    EBYI::IDriveSpeedItem* getDriveSpeedItem(std::int32_t) override { return nullptr; }
    EBYI::IDriveSpeedItem* getFirstDriveSpeedItem() override { return nullptr; }
    bool isCalibrationAllowedHoop() override { return allowed; }
    bool isCalibrationCheckHoop() override { return check; }
    std::int32_t getCurrentLayerIndex() override { return 0; }
    std::int32_t getRemainingLayerTime() override { return 0; }
    std::int32_t getStitchCount() override { return 0; }
    std::int32_t getCurrentStitchIndex() override { return 0; }
    std::int32_t getStitchX(std::int32_t) override { return 0; }
    std::int32_t getStitchY(std::int32_t) override { return 0; }
    std::int32_t getRemainingDesignTime() override { return 0; }
    bool insertDriveSpeedItem(std::int32_t, EBYI::IDriveSpeedItem*) override { return false; }
    void pushFrontDriveSpeedItem(EBYI::IDriveSpeedItem*) override {}

    // Changed by the test between runs, so that one driver object can play different hoops.
    bool allowed = false;
    bool check = false;
};

TEST_F(QueryTest, CalibrationWithACheckHoopWaitsForTheXSensor)
{
    const std::string command = element("CCmdEMMCalibrationWithHoopAllowed");
    EXPECT_EQ(run(command), "failed") << "no design driver";
    CHoopQuestions design;
    // The interface keeps a pointer to this local object, so it has to be taken back before the
    // test returns.
    EBYI::IEbyDesign::setInstance(&design);
    // With an allowed hoop no sensor state is needed: none has been published at this point.
    design.allowed = true;
    EXPECT_EQ(run(command), "successful");
    design.allowed = false;
    design.check = true;
    EXPECT_EQ(run(command), "failed");
    // The sensor query is run just to publish a state for the calibration command to find; 0x10
    // reports Y active and X not.
    mModule->answerAll(bytes({ 's', 0, 0x10 }));
    run(element("CCmdEMMGetModuleSensorsActiveState"));
    EXPECT_EQ(run(command), "failed") << "only Y active";
    mModule->answerAll(bytes({ 's', 0, 0x08 }));
    run(element("CCmdEMMGetModuleSensorsActiveState"));
    EXPECT_EQ(run(command), "successful");
    // Expectations that fail do not leave the test early, so this line is reached and no pointer
    // to the dead local stays behind.
    EBYI::IEbyDesign::setInstance(nullptr);
}

TEST_F(QueryTest, AHoopChangeIsSeenOnlyThroughTheManagersWatch)
{
    const std::string command = element("CCmdEMMHoopStateHasChanged");
    EXPECT_EQ(run(command), "failed") << "no watch: none is made";
    // getInstance() brings the watch into being, and the report is handed to it directly instead
    // of travelling as a message.
    runOn(mSecond.get(), [] {
        CCVI::CMsgCCVConditionItemStateChanged report(CCVI::getConditionItemId("AttachEmbroideryHoop"), true, false);
        EMMCmdNG::CEbyHoopState::getInstance().onMessage(report);
    });
    EXPECT_EQ(run(command), "successful");
    advance(EMMCmdNG::CEbyHoopState::kHoldTimeMs);
    EXPECT_EQ(run(command), "failed") << "the hold time is over";
    // Removes the watch again, so that a later test starts without one.
    runOn(mSecond.get(), [] { EMMCmdNG::CEbyHoopState::release(); });
}

TEST_F(QueryTest, TheExchangePositionAllowsOneUnitInEachAxis)
{
    EMMCmdNG::CEbyModule& module = EMMCmdNG::CEbyModule::getInstance();
    // The singleton's fields are set directly, so no position query is needed. 501 and 39 are one
    // unit off 500 and 40 in opposite directions, so the tolerance holds both ways.
    module.mModuleExchangePosX = 500;
    module.mModuleExchangePosY = 40;
    const std::string command = element("CCmdEMMModuleInHoopExchangePosition");
    module.setCurrentX(501);
    module.setCurrentY(39);
    EXPECT_EQ(run(command), "successful");
    // Y is still at 39 and within the tolerance, so the two units in X alone cause the failure.
    module.setCurrentX(502);
    EXPECT_EQ(run(command), "failed");
    // X goes back to the exact position, which leaves Y, at 42 against 40, as the one axis out of
    // range.
    module.setCurrentX(500);
    module.setCurrentY(42);
    EXPECT_EQ(run(command), "failed");
    module.mModuleExchangePosX = 0;
    module.mModuleExchangePosY = 0;
    module.setCurrentX(0);
    module.setCurrentY(0);
    EXPECT_EQ(run(element("CCmdEMMMoveModuleWithHoopAttached")), "failed") << "no module hoop";
}

} // namespace

// The connection check of the data folder, as the embroidery control runs it
// at the start: a module that is not there answers nothing.
class ConnectionCheckTest : public QueryTest {
protected:
    // A script may use commands and condition items beyond this generation's, so the condition
    // messages and the EMMCmd commands are registered as well.
    void SetUp() override
    {
        QueryTest::SetUp();
        CCVI::registerMessages();
        EMMCmd::registerCommands();
    }
    // A file that cannot be opened gives an empty string, not an error; the test therefore asserts
    // that the text is not empty before it starts the script.
    static std::string checkScript()
    {
        std::ifstream file(ZEL_EMBROIDERY_SCRIPTS "/_check_module_connection.xml");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(ConnectionCheckTest, AModuleThatDoesNotAnswerIsAskedOnceAndTheCheckFailsAfterItsTimeLimit)
{
    const std::string text = checkScript();
    ASSERT_FALSE(text.empty());
    // The script is started and left running, so that the clock can be moved while it waits: still
    // open at 249 ms, failed at 250.
    CMDITest::CScriptRun& check = start(text);
    oxf::test::settle();
    advance(249);
    oxf::test::settle();
    EXPECT_EQ(check.result(), "");
    advance(1);
    oxf::test::settle();
    EXPECT_EQ(check.result(), "failed");
    // A single "I" shows that the script does not ask a silent module again.
    EXPECT_THAT(mModule->requests(), ElementsAre("I"));
    EXPECT_FALSE(CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(
        CCVI::getConditionItemId("AttachEmbroideryModule")));
}
