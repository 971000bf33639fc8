/*
 * Runs scripts with the UART and I2C commands against fake devices and checks results, variables,
 * written bytes and traced texts. The open command puts a device into the script's session, where
 * the read, write, reset and close commands look for it; the settings and the loopback test go to
 * the named point without it. Tests play the device's side with send or through the fake's client,
 * and advance moves the clock towards the time-outs.
 */
#include "io/iopi/ccmdiopuartdeviceopen.h"

#include "io/iopi/ccmdioptestuart.h"

#include "io/testing/iopicmdtestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace IOPI::test {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    class UartCmdTest : public IopCmdTest {
    protected:
        void SetUp() override
        {
            IopCmdTest::SetUp();
            add("uart", &mUart);
            add("iic", &mIic);
        }
        // The name is free, so that a test can also ask for a device that is not registered.
        static std::string open(const std::string& name = "uart")
        {
            return element("CCmdIOPUartDeviceOpen", text("UartDeviceName", name));
        }
        static std::string readValue()
        {
            return element("CCmdIOPUartReadNumericValue", text("UartDeviceName", "uart") + text("VariableName", "w"));
        }
        static std::string write(const std::string& data)
        {
            return element("CCmdIOPUartWriteAsciiString", text("UartDeviceName", "uart") + text("AsciiData", data));
        }
        // The limit is a number in milliseconds: 0 fails right after sending, and -1 waits without
        // limit.
        static std::string testUart(std::int32_t timeoutMs)
        {
            return element("CCmdIOPTestUART", text("Name", "uart") + value("TimeoutMs", std::to_string(timeoutMs)));
        }
        // Bytes from the device, taken on the script's thread.
        void send(const std::string& bytes)
        {
            mUart.send(bytes);
            // The bytes are handled on another thread, so a result may be checked only after this
            // wait.
            oxf::test::settle();
        }
        // The lines of the read command's area.
        std::vector<std::string> readLines() { return takeLines("CCmdIOPUartReadNumericValue"); }

        CFakeUart mUart;
        CFakeIic mIic;
    };

    TEST_F(UartCmdTest, AScaleLineIsReadIntoTheVariable)
    {
        // The number is read in single precision. 12.5 and -3 are exact in it, but 99999.9 becomes
        // 99999.8984375, so the expected value needs the F suffix to be equal.
        struct CCase {
            const char* line;
            double value;
        } const cases[] = { { "+00012.5 g\r\n", 12.5 }, { "-00003.0 g\r\n", -3.0 }, { "+99999.9 g\r\n", 99999.9F } };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.line);
            CMDITest::CScriptRun& read = start({ open(), readValue() });
            // The line with the value appears only at the info level, which has to be set before
            // the bytes arrive. Tests that leave the level alone see no such line after a
            // successful read.
            TCSI::setAllTraceLevels(TCSI::eTraceInfo);
            send(c.line);
            EXPECT_EQ(read.result(), "successful");
            EXPECT_EQ(read.variable("w"), c.value);
        }
        EXPECT_THAT(readLines(),
            ElementsAre("4 CCmdIOPUartReadNumericValue: 12.5", "4 CCmdIOPUartReadNumericValue: -3",
                "4 CCmdIOPUartReadNumericValue: 99999.9"));
    }

    TEST_F(UartCmdTest, AMisframedLineSkipsTheNextLineToo)
    {
        CMDITest::CScriptRun& read = start({ open(), readValue() });
        // The line is three characters shorter than the fixed form of sign, five digits, point,
        // one digit and unit. The error does not end the read: it waits for a line feed, drops
        // everything up to it and then takes the next line.
        send("+12.5 g\r\n");
        EXPECT_EQ(read.result(), "");
        send("+00001.0 g\r\n");
        EXPECT_EQ(read.result(), "") << "skipped to its line feed";
        send("+00002.0 g\r\n");
        EXPECT_EQ(read.result(), "successful");
        EXPECT_EQ(read.variable("w"), 2.0);
        EXPECT_THAT(readLines(), ElementsAre("2 CCmdIOPUartReadNumericValue: framing error"));

        CMDITest::CScriptRun& blank = start({ open(), readValue() });
        // A blank stands where the decimal point belongs. All three lines arrive in one piece, so
        // the skipping must also work within a single block of bytes: the first is wrong, the
        // second is dropped and the third gives 4.
        send("+00001 0 g\r\n+00003.0 g\r\n+00004.0 g\r\n");
        EXPECT_EQ(blank.result(), "successful") << "the line after the skipped one";
        EXPECT_EQ(blank.variable("w"), 4.0);
    }

    TEST_F(UartCmdTest, InvalidCharactersAreTracedUntilTenAbortTheRead)
    {
        CMDITest::CScriptRun& nine = start({ open(), readValue() });
        // Nine invalid characters: x, the control character and seven times A. The letters come
        // from a separate string because a hex escape takes in all hex digits that follow, and an
        // A in the same literal would become part of it.
        send("x\x07" + std::string(7, 'A') + "+00005.0 g\r\n");
        EXPECT_EQ(nine.result(), "successful");
        EXPECT_EQ(nine.variable("w"), 5.0) << "invalid characters are dropped from the line";
        const std::vector<std::string> traced = readLines();
        // The size is asserted first, since the next lines index into the list.
        ASSERT_EQ(traced.size(), 9u);
        EXPECT_EQ(traced[0], "2 Invalid char received: 0x78");
        // The code is padded with a blank to two places, not with a zero.
        EXPECT_EQ(traced[1], "2 Invalid char received: 0x 7");

        CMDITest::CScriptRun& ten = start({ open(), readValue() });
        // The tenth invalid character ends the read, so the correct line behind it no longer
        // counts.
        send(std::string(10, 'A') + "+00005.0 g\r\n");
        EXPECT_EQ(ten.result(), "failed");
        EXPECT_EQ(
            readLines().back(), "2 CCmdIOPUartReadNumericValue: cmd aborted, too many erroneous characters received");
    }

    TEST_F(UartCmdTest, EachCharacterHasHalfASecond)
    {
        CMDITest::CScriptRun& read = start({ open(), readValue() });
        // The limit runs anew from each character: 400 ms before the first and 490 ms after the
        // last both pass, 890 ms in all, and only 510 ms without a character fails.
        advance(400);
        send("+0000");
        advance(490);
        EXPECT_EQ(read.result(), "");
        advance(20);
        EXPECT_EQ(read.result(), "failed");
        EXPECT_THAT(readLines(), ElementsAre("2 Uart read timeout "));
        // These bytes would complete the line to a valid +00000.5, which shows that the read has
        // really let go of the device.
        send("0.5 g\r\n");
        EXPECT_EQ(read.result(), "failed") << "the aborted read takes nothing more";
    }

    TEST_F(UartCmdTest, ALineThatNeverEndsFailsTheRead)
    {
        CMDITest::CScriptRun& read = start({ open(), readValue() });
        // Zeros are valid characters, so the limit of ten does not stop them, and no line feed
        // ever ends the line. The read has to give up by length, as an ordinary failure without an
        // assertion.
        send(std::string(300, '0'));
        EXPECT_EQ(read.result(), "failed");
        EXPECT_THAT(readLines(), ElementsAre("2 CCmdIOPUartReadNumericValue: cmd aborted, line too long"));
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(UartCmdTest, WritesGoThroughTheSessionsDeviceWithinTheirTime)
    {
        EXPECT_EQ(start({ open(), write("J"), write("Z") }).result(), "successful");
        EXPECT_EQ(mUart.written, "JZ");
        // The fake now leaves a write open, and the command's own limit ends it between 90 and 110
        // ms.
        mUart.acceptWrites = false;
        CMDITest::CScriptRun& slow = start({ open(), write("J") });
        advance(90);
        EXPECT_EQ(slow.result(), "");
        advance(20);
        EXPECT_EQ(slow.result(), "failed");
        EXPECT_THAT(readLines(), ElementsAre("2 Uart write timeout "));
    }

    // A script that runs two requests of one direction side by side on the
    // session's device: the second fails with a text, the first goes on.
    TEST_F(UartCmdTest, ASecondRequestWhileOneIsUnderWayFails)
    {
        const auto parallel = [](const std::string& first, const std::string& second) {
            const auto as = [](const std::string& name, const std::string& command) {
                // An element's text is cut by 8 characters in front and 10 at the end, the lengths
                // of its tag's opening and closing parts, and wrapped in the new name. Attributes
                // and content stay as they were. The local open hides the fixture's function of
                // that name.
                const std::string open = "<Element";
                return "<" + name + command.substr(open.size(), command.size() - open.size() - 10) + "</" + name + ">";
            };
            return element("CCmdParallel", as("Command1", first) + as("Command2", second));
        };
        // The first write must still be open when the second one starts, or the two would not
        // meet.
        mUart.acceptWrites = false;
        CMDITest::CScriptRun& writes = start({ open(), parallel(write("J"), write("Z")) });
        EXPECT_THAT(readLines(), ElementsAre("2 Uart write already under way"));
        advance(110);
        // One failed branch fails the whole script, although the other was left to run to its own
        // end.
        EXPECT_EQ(writes.result(), "failed");
        EXPECT_EQ(mUart.written, "J");
        EXPECT_THAT(readLines(), ElementsAre("2 Uart write timeout ")) << "the first write's own end";
        CMDITest::CScriptRun& reads = start({ open(), parallel(readValue(), readValue()) });
        EXPECT_THAT(readLines(), ElementsAre("2 Uart read already under way"));
        send("+00001.0 g\r\n");
        EXPECT_EQ(reads.result(), "failed");
        // The first read still delivers its value; only the refused second one makes the script
        // fail.
        EXPECT_EQ(reads.variable("w"), 1.0);
        EXPECT_THAT(takeAssertions(), IsEmpty());
    }

    TEST_F(UartCmdTest, CommandsWithoutAnOpenedDeviceFail)
    {
        const std::string close = element("CCmdIOPUartDeviceClose", text("UartDeviceName", "uart"));
        const std::string reset = element("CCmdIOPUartDeviceReset", text("UartDeviceName", "uart"));
        // Each command runs in a script of its own without an open command, so its session holds
        // no device.
        for (const std::string& command : { close, reset, write("J"), readValue() })
            EXPECT_EQ(run(command), "failed");
        const std::string text = "2 UartDevice does not exist, check if CCmdIOPUartDeviceOpen was executed before";
        EXPECT_THAT(linesWith("UartDevice does not exist"), ElementsAre(text, text, text, text));
    }

    TEST_F(UartCmdTest, CloseAndResetNameTheOpenDeviceAndOpenReusesIt)
    {
        // Opening "other" while "uart" is open adds no second device and traces nothing: the
        // session keeps "uart". Closing "other" therefore finds a device with a different name and
        // fails, with the open one as a hint.
        CMDITest::CScriptRun& other
            = start({ open(), open("other"), element("CCmdIOPUartDeviceReset", text("UartDeviceName", "uart")),
                element("CCmdIOPUartDeviceClose", text("UartDeviceName", "other")) });
        EXPECT_EQ(other.result(), "failed");
        EXPECT_THAT(
            takeLines(), ElementsAre("2 You tried to close non existing uart device: other, did you mean: uart?"));
        EXPECT_EQ(start({ open(), element("CCmdIOPUartDeviceClose", text("UartDeviceName", "uart")),
                            element("CCmdIOPUartDeviceClose", text("UartDeviceName", "uart")) })
                      .result(),
            "successful")
            << "a closed device stays in the session";
        // Closing also takes the callback back from the point, even though the device object
        // remains in the session.
        EXPECT_EQ(mUart.callback, nullptr);
    }

    TEST_F(UartCmdTest, SettingsGoToThePoint)
    {
        // No open command comes first: the settings commands look up the point by its name.
        EXPECT_EQ(
            run(element("CCmdIOPUartDeviceSetBaudrate", text("UartDeviceName", "uart") + value("Baudrate", "19200"))),
            "successful");
        EXPECT_EQ(run(element("CCmdIOPUartDeviceSetProperties",
                      text("UartDeviceName", "uart") + value("Baudrate", "4800") + value("Parity", "2"))),
            "successful");
        ASSERT_EQ(mUart.settings.size(), 2u);
        EXPECT_EQ(mUart.settings[0].baudRate, 19200);
        // The script gives only the baud rate, so the 8 data bits and parity 0 are filled in by
        // the command.
        EXPECT_EQ(mUart.settings[0].dataBits, 8);
        EXPECT_EQ(mUart.settings[0].parity, 0);
        EXPECT_EQ(mUart.settings[1].baudRate, 4800);
        EXPECT_EQ(mUart.settings[1].parity, 2);
        // Each of the two settings commands has disabled the point once.
        EXPECT_EQ(mUart.disables, 2);

        mUart.propertiesOk = false;
        EXPECT_EQ(run(element("CCmdIOPUartDeviceSetBaudrate", text("UartDeviceName", "uart") + value("Baudrate", "1"))),
            "failed");
        // The point "iic" exists but is no UART, so it is refused like an unknown one.
        EXPECT_EQ(run(element("CCmdIOPUartDeviceSetBaudrate", text("UartDeviceName", "iic") + value("Baudrate", "1"))),
            "failed");
    }

    TEST_F(UartCmdTest, TheLoopbackTestExpectsItsByteBack)
    {
        mUart.loopback = true;
        EXPECT_EQ(run(testUart(100)), "successful");
        EXPECT_EQ(mUart.written, "B");
        EXPECT_EQ(mUart.callback, nullptr) << "released by the script's end";
        EXPECT_FALSE(mUart.locked);

        mUart.loopback = false;
        EXPECT_EQ(run(testUart(0)), "failed") << "sent, and failed at once";
        // The second B shows that the byte goes out even with a limit of 0, since the fake keeps
        // collecting what is written.
        EXPECT_EQ(mUart.written, "BB");

        CMDITest::CScriptRun& wrong = start({ testUart(100) });
        // A wrong byte fails the test at once, without waiting for the 100 ms.
        send("C");
        EXPECT_EQ(wrong.result(), "failed");

        CMDITest::CScriptRun& bounded = start({ testUart(100) });
        advance(110);
        EXPECT_EQ(bounded.result(), "failed");

        CMDITest::CScriptRun& endless = start({ testUart(-1) });
        advance(60000);
        EXPECT_EQ(endless.result(), "");
        send("B");
        EXPECT_EQ(endless.result(), "successful");

        // The command has to lock the UART for itself, so a refused lock ends it before the
        // loopback is tried.
        mUart.refuseLock = true;
        EXPECT_EQ(run(testUart(100)), "failed") << "claimed by another user";
    }

    TEST_F(UartCmdTest, TheI2cCommandsTraceThatTheyAreUnsupportedAndWaitForTheirDevice)
    {
        const std::string read
            = element("CCmdIOPIicDeviceRead", text("IicDeviceName", "iic") + value("StartAddress", "16"));
        CMDITest::CScriptRun& first = start({ read });
        TCSI::setAllTraceLevels(TCSI::eTraceInfo);
        EXPECT_THAT(mIic.log, ElementsAre("read 16 1"));
        mSessions->on([this] { mIic.answerRead('A'); });
        EXPECT_EQ(first.result(), "successful");
        EXPECT_THAT(
            readLines(), ElementsAre("2 CCmdIOPIicDeviceRead is not officially supported! ", "4 Data received: A"));

        // The finished command is started a second time. It traces its notice again but sends no
        // request, so no answer can come and it stays open.
        mSessions->again(first);
        EXPECT_THAT(readLines(), ElementsAre("2 CCmdIOPIicDeviceRead is not officially supported! "));
        EXPECT_EQ(mIic.log.size(), 1u) << "bound already: no new request";
        advance(60000);
        EXPECT_EQ(first.result(), "") << "no time-out: it waits until the script is cancelled";
        EXPECT_THAT(readLines(), IsEmpty());

        // A device of the wrong kind does not fail the command either; the script just keeps
        // waiting.
        CMDITest::CScriptRun& missing
            = start({ element("CCmdIOPIicDeviceRead", text("IicDeviceName", "uart") + value("StartAddress", "0")) });
        advance(60000);
        EXPECT_EQ(missing.result(), "");

        CMDITest::CScriptRun& written = start({ element("CCmdIOPIicDeviceWrite",
            text("IicDeviceName", "iic") + value("StartAddress", "3") + text("AsciiData", "hi")) });
        TCSI::setAllTraceLevels(TCSI::eTraceInfo);
        EXPECT_EQ(mIic.log.back(), "write 3 hi");
        // The lines so far are thrown away, so that the next check sees only the error.
        readLines();
        mSessions->on([this] { mIic.client->onStreamError(5); });
        EXPECT_EQ(written.result(), "") << "an error leaves it waiting";
        EXPECT_THAT(readLines(), ElementsAre("2 IicDevice error: 5"));
        // The error has not detached the command from the device: the later report still completes
        // it.
        mSessions->on([this] { mIic.client->onWriteDone(); });
        EXPECT_EQ(written.result(), "successful");
        EXPECT_THAT(readLines(), ElementsAre("4 Data sent hi"));
    }

    TEST_F(UartCmdTest, TheStreamWriterWaitsAndTheChannelTestEndsAtOnce)
    {
        CMDITest::CScriptRun& writer
            = start({ element("CCmdIOPStreamDeviceWriter", text("StreamDeviceName", "s") + text("AsciiData", "x")) });
        // No point is registered as "s", yet even after a minute the writer has neither failed nor
        // traced anything.
        advance(60000);
        EXPECT_EQ(writer.result(), "") << "it ends only when it is cancelled";
        EXPECT_THAT(readLines(), IsEmpty());
        // The channel test succeeds although no point is called "none", so its success says
        // nothing about a connection.
        EXPECT_EQ(run(element("CCmdIOPTestCommunicationChannel",
                      text("Name", "none") + text("Text", "t") + value("TimeoutMs", "10"))),
            "successful");
    }

} // namespace
} // namespace IOPI::test
