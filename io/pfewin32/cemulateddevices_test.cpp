/*
 * Talks to emulated embroidery modules, a stitch regulator foot, a force gauge and a lower thread
 * controller through their UART or IIC interfaces and compares the answers byte by byte.
 * DeviceTest builds a device from the factory, puts a settable input under each role and links it
 * as point "dev"; talk then writes a command and returns what waits in the reader. Behaviour that
 * depends on time is driven by advancing the test clock and settling before the answers are read.
 * What a device traces or asserts is collected by the test base and compared too, so an unexpected
 * line fails a test as a wrong byte does.
 */
#include "drive/umsi/cmsgumsdrivestate.h"
#include "io/iopi/iiicdevice.h"
#include "io/iopi/iopiregistration.h"
#include "io/iopi/iuartdevice.h"
#include "io/pfe/capparatusuartpoint.h"
#include "io/pfe/cembroiderymodulengoutputpoint.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/cngatmeloutputpoint.h"
#include "io/pfe/cvsroutputpoint.h"
#include "io/testing/pfetestsupport.h"
#include "io/pfei/pfeembroiderymoduleserials.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "thread/ttai/cmsgttaapparatusconfigurationchanged.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace PFE::test {
namespace {

    using namespace std::chrono_literals;
    using namespace std::string_literals;

    // The ASCII control characters ACK and NAK.
    const std::string kAck = "\x06";
    const std::string kNak = "\x15";

    // A device of the factory with test inputs under its roles, talked to as
    // the control software does.
    class DeviceTest : public PfeTest {
    protected:
        void TearDown() override
        {
            // The namespace goes first, on the emulator's thread, while the test base is still up.
            // The two channels keep their last message beyond a test, so it is cleared here;
            // otherwise a later test's gauge could start with this one's weights or stepper
            // position.
            onThread([this] { mNames.reset(); });
            TTAI::CMsgTTAApparatusConfigurationChanged::channel().clearKeptMessage();
            TTAI::CMsgTTAStepperStateChanged::channel().clearKeptMessage();
            PfeTest::TearDown();
        }
        // Creates the device, hangs a new CTestInput under each role and links it. A role left out
        // of the list is simply missing at link time, which one test uses on purpose. mUart is
        // looked up by the PointId "dev", not by the name in the namespace, though both read the
        // same here.
        CExpression* build(const char* className, const std::vector<std::string>& roles)
        {
            CExpression* device = create(className);
            EXPECT_NE(device, nullptr) << className;
            device->addAttribute("PointId", "String", "dev");
            device->addAttribute("Description", "Text", className);
            device->addAttribute("RangeMin", "UnsignedInteger", "0");
            device->addAttribute("RangeMax", "UnsignedInteger", "0");
            for (const std::string& role : roles) {
                mIn[role] = new CTestInput();
                device->addExpression(role, mIn[role]);
            }
            onThread([&] {
                mNames->add("dev", device);
                mNames->link();
            });
            mDevice = device;
            mUart = IOPI::asUartDevice(mPoints->getIOPoint("dev"));
            return device;
        }
        void set(const std::string& role, double value) { mIn.at(role)->set(value); }
        // What is waiting in the reader.
        std::string answers()
        {
            // The device object is its own stream reader, hence the cast. The read asks for
            // exactly the buffered count, because a read for more than is there stays pending and
            // would swallow bytes of a later answer.
            auto* reader = dynamic_cast<CUartOutputPoint::CStreamReader*>(mDevice);
            std::string out(reader->getBuffered(), '\0');
            if (!out.empty())
                mUart->getReader()->read(
                    reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::int32_t>(out.size()));
            return out;
        }
        // One command, on the emulator's thread; the answers to it.
        std::string talk(const std::string& command)
        {
            // The write runs on the emulator's thread, and a device that answers at once has done
            // so when onThread returns. The reader is emptied afterwards, so bytes left from an
            // earlier command would show up at the front of this answer.
            onThread([&] {
                mUart->getWriter()->write(
                    reinterpret_cast<const std::uint8_t*>(command.data()), static_cast<std::int32_t>(command.size()));
            });
            return answers();
        }

        std::unique_ptr<CExpressionNamespace> mNames = std::make_unique<CExpressionNamespace>();
        std::map<std::string, CTestInput*> mIn;
        CExpression* mDevice = nullptr;
        IOPI::IUartDevice* mUart = nullptr;
    };

    const std::vector<std::string> kNgRoles = { "Connected", "HoopType", "ModuleType", "EFControl", "ShaftTurning",
        "ModuleExchangePosX", "ModuleExchangePosY" };

    TEST_F(DeviceTest, TheNewerModuleAnswersItsCommands)
    {
        build("EmbroideryModuleNGOutputPoint", kNgRoles);
        set("Connected", 1);
        set("ModuleType", 2);
        set("HoopType", 0x35);
        struct CCase {
            std::string command;
            std::string answer;
        };
        // Answers with zero bytes need the s suffix, since a plain literal would end at the first
        // zero. The "l" answers are joined from pieces because a hex escape would otherwise take
        // the digits after it. The last byte of the "i" answer is the XOR of the characters before
        // it: 'F' twice and two of the '0' cancel, '0' ^ '1' is 1, and 0x69 ^ 1 is 0x68.
        const CCase cases[] = {
            { "I", "iFF0001\x68" },
            { "O", "oFF0003\x6C" },
            { "F", "f\x35" },
            { "K", "k\x05\x03" },
            { "G", "g\0\0\0\0\0"s },
            { "J", "j\0\0"s },
            { "P", kAck + "p\0\0"s },
            { "N", kAck },
            { "E", "" },
            { "U1X", kAck + "u\0\0"s },
            { "U5s", kAck },
            { "U9X", kNak },
            { "U1", kNak },
            { "Q", kNak },
            { "a", kNak },
            { "M\x01", kNak },
            { "L\x03", kAck + "l\x03" + "1966.03.08" + static_cast<char>(0x00) },
            { "L\x06", kAck + "l\x06\0\0\0\0\0"s },
            { "L\x01", kAck + "l\x01" + PFEI::kEmbroideryModuleSerialType2 },
            { "L\x0b", kAck + "l\x0b" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.command);
            std::string expected = c.answer;
            // The check byte of an "l" answer covers the text alone, not the "l" and the request
            // number before it. Here the table already has a last byte of zero, which is
            // overwritten; the ten characters fold to 0x03.
            if (c.command == "L\x03") {
                char check = 0;
                for (char ch : std::string("1966.03.08"))
                    check ^= ch;
                expected.back() = check;
            }
            // For the serial text the table has no room for the check byte, so it is appended. The
            // ten high nibbles cancel and the low ones leave 5.
            if (c.command == "L\x01") {
                char check = 0;
                for (char ch : std::string(PFEI::kEmbroideryModuleSerialType2))
                    check ^= ch;
                expected += check;
            }
            EXPECT_EQ(talk(c.command), expected);
        }
        // The lines come in the order of the cases: U9X and U1 give the service test lines, Q and
        // a the unknown commands, M with one byte the short one. The last is from L with 0x0b,
        // which is still acknowledged and echoed, just without a text.
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> { "2 Invalid embroidery Service Test", "2 Invalid embroidery Service Test",
                "2 Unknown embroidery command", "2 Unknown embroidery command", "2 Short embroidery command",
                "2 Unknown embroidery info request" }));
    }

    TEST_F(DeviceTest, TheNewerModuleWithoutItsOptionalTypeIsNoFaultOfTheNetworkAndAnswersAsTypeZero)
    {
        build("EmbroideryModuleNGOutputPoint",
            { "Connected", "HoopType", "EFControl", "ModuleExchangePosX", "ModuleExchangePosY" });
        // ModuleType and ShaftTurning are the two roles missing from the list above. Linking
        // traces them but counts no fault, which sets them apart from roles the device cannot do
        // without.
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> {
                "2 unknown expression 'ModuleType' requested!", "2 unknown expression 'ShaftTurning' requested!" }));
        EXPECT_EQ(mNames->getFaultCount(), 0u) << "the boot goes on";
        set("Connected", 1);
        // The same answers as with ModuleType set to 0: K is refused and A gets nothing.
        EXPECT_EQ(talk("K"), kNak);
        EXPECT_EQ(talk("A\x01\x02\x03\x04"), "");
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(DeviceTest, TheNewerModulesBootloaderWritesReadsAndErasesItsFlash)
    {
        build("EmbroideryModuleNGOutputPoint", kNgRoles);
        set("Connected", 1);
        set("ModuleType", 2);
        auto* module = dynamic_cast<CEmbroideryModuleNGOutputPoint*>(mDevice);
        // In the bootloader the module acknowledges and refuses with these two bytes instead of
        // ACK and NAK.
        const std::string ack = "\x79";
        const std::string nack = "\x1F";
        struct CCase {
            std::string command;
            std::string answer;
        };
        // A command is a byte and its complement: 0x31 ^ 0xCE is 0xFF, while 0x31 with 0xCF is
        // refused. An address ends with the XOR of its four bytes, 0x08 ^ 0x10 = 0x18. Counts are
        // one less than what follows: 0x02 announces the three bytes 1, 2, 3, and the check byte 2
        // ^ 1 ^ 2 ^ 3 = 2 closes them. The cases build on each other: the read starts at 0x0F, one
        // byte before the write, so it begins with an erased 0xFF. A refusal ends the command, so
        // its two bytes are sent again before the next address.
        const CCase cases[] = {
            { "\x7F", ack },
            { "\x00\xFF"s, ack + "\x0B\x31\x00\x01\x02\x11\x21\x31\x44\x63\x73\x82\x92"s + ack },
            { "\x02\xFD", ack + "\x01\x04\x10" + ack },
            { "\x31\xCE", ack },
            { "\x08\x00\x00\x10\x18"s, ack },
            { "\x02\x01\x02\x03\x02"s, ack },
            { "\x11\xEE", ack },
            { "\x08\x00\x00\x0F\x07"s, ack },
            { "\x03\xFC", ack + "\xFF\x01\x02\x03" },
            // A wrong check byte, an address off the flash, a wrong sum.
            { "\x11\xEE", ack },
            { "\x08\x00\x00\x0F\x18"s, nack },
            { "\x11\xEE", ack },
            { "\x09\x00\x00\x00\x09"s, nack },
            { "\x31\xCE", ack },
            { "\x08\x00\x00\x00\x08"s, ack },
            { "\x01\x05\x06\x00"s, nack },
            { "\x31\xCF", nack },
            { "\x12\xED", nack },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.command));
            EXPECT_EQ(talk(c.command), c.answer);
        }
        // The write began at 0x8000010, so its second byte, 2, lies here.
        EXPECT_EQ(module->getFlashByte(0x8000011), 0x02);
        // Command and argument go in one write, so two acknowledgements come back together. The
        // argument's check byte is 0xFF ^ 0xFF = 0.
        EXPECT_EQ(talk("\x44\xBB\xFF\xFF\x00"s), ack + ack);
        EXPECT_EQ(module->getFlashByte(0x8000011), 0xFF) << "erased";
        // Starts the application at 0x08000000, which takes the module out of the bootloader;
        // commands are letters again from here on.
        EXPECT_EQ(talk("\x21\xDE\x08\x00\x00\x00\x08"s), ack + ack);
        EXPECT_FALSE(module->isInBootloader());
        EXPECT_EQ(talk("I"), "iFF0001\x68") << "the application runs again";
        // Unplugged in the bootloader, the module comes back with its application.
        EXPECT_EQ(talk("\x7F"), ack);
        set("Connected", 0);
        // A valid bootloader command, left unanswered because the module is unplugged.
        EXPECT_EQ(talk("\x00\xFF"s), "");
        set("Connected", 1);
        EXPECT_FALSE(module->isInBootloader());
        EXPECT_EQ(talk("I"), "iFF0001\x68");
    }

    TEST_F(DeviceTest, AMoveAnswerIsHeldWhileTheModuleMovesAndSentOnce)
    {
        build("EmbroideryModuleNGOutputPoint", kNgRoles);
        set("Connected", 1);
        set("ModuleType", 2);
        // Closes with an XOR over the whole answer: 1 ^ 2 ^ 3 ^ 4 is 4, and 'm', 0x6D, ^ 4 gives
        // 0x69.
        const std::string moved = "m\x01\x02\x03\x04\0\0\0\x69"s;
        // The two bytes after the position are accepted but do not appear in the answer, which has
        // zeros there. The shorter form without them, used below, is answered alike.
        EXPECT_EQ(talk("M\x01\x02\x03\x04\x10\x20"), kAck + moved);
        auto* module = dynamic_cast<CEmbroideryModuleNGOutputPoint*>(mDevice);
        // The position is two 16-bit numbers, high byte first: 0x0102 is 258 and 0x0304 is 772.
        EXPECT_EQ(module->getStoredX(), 258u);
        EXPECT_EQ(module->getStoredY(), 772u);

        set("EFControl", 1);
        // The acknowledgement comes at once, but the "m" answer is held back while EFControl is 1.
        EXPECT_EQ(talk("M\x01\x02\x03\x04"), kAck);
        set("HoopType", 3);
        // The hoop type has nothing to do with the move. It is changed to show that a change of
        // another input neither releases the held answer nor, further down, repeats it.
        EXPECT_EQ(answers(), "") << "still moving";
        set("EFControl", 0);
        EXPECT_EQ(answers(), moved);
        set("HoopType", 4);
        EXPECT_EQ(answers(), "") << "sent once";

        // The status and the stored position.
        EXPECT_EQ(talk("V"), "v\x01\x02\x77");
        onThread([&] { set("ModuleExchangePosX", 1700); });
        EXPECT_EQ(talk("C"), kAck + "c\0\0"s);
        // The last letter depends on the module type, O for type 2 and G for type 1, with the
        // exchange position left as it is.
        EXPECT_EQ(talk("S"), "s" + kAck + "O");
        set("ModuleType", 1);
        EXPECT_EQ(talk("S"), "s" + kAck + "G");
        set("ModuleType", 0);
        EXPECT_EQ(talk("A\x01\x02\x03\x04"), "") << "no module type: no answer";
        EXPECT_EQ(talk("K"), kNak);

        set("Connected", 0);
        // Q is among them because a plugged-in module refuses it with a NAK; silence shows that
        // the connection is checked before the command.
        for (const char* command : { "I", "M\x01\x02\x03\x04", "Q", "S" })
            EXPECT_EQ(talk(command), "") << command;
    }

    TEST_F(DeviceTest, WhileTheShaftTurnsEachMoveWaitsForTheNeedleToLeaveTheFabric)
    {
        build("EmbroideryModuleNGOutputPoint", kNgRoles);
        set("Connected", 1);
        set("ModuleType", 2);
        const std::string moved = "m\x01\x02\x03\x04\0\0\0\x69"s;
        set("ShaftTurning", 1);
        // With the shaft turning, EFControl at 0 is not enough to let a move go. It has to rise to
        // 1 and fall back to 0 after the command, so that one stitch carries one move.
        EXPECT_EQ(talk("M\x01\x02\x03\x04"), kAck) << "the needle is out, but this stitch's turn has not come";
        set("HoopType", 3);
        EXPECT_EQ(answers(), "");
        set("EFControl", 1);
        EXPECT_EQ(answers(), "") << "the needle is in the fabric";
        set("EFControl", 0);
        EXPECT_EQ(answers(), moved);
        set("ShaftTurning", 0);
        EXPECT_EQ(talk("M\x01\x02\x03\x04"), kAck + moved) << "a standing shaft: the module moves at once";
        // The shaft stops while a move waits: the needle is out, it goes.
        set("ShaftTurning", 1);
        EXPECT_EQ(talk("M\x01\x02\x03\x04"), kAck);
        set("ShaftTurning", 0);
        EXPECT_EQ(answers(), moved);
        // The drive has started, the shaft not yet: the move waits all the same.
        onThread([] { UMSI::CMsgUMSDriveState::Sender().send(1); });
        // ShaftTurning is 0 here, which let the module move at once before. The drive state alone
        // now makes the move wait for EFControl to rise and fall.
        EXPECT_EQ(talk("M\x01\x02\x03\x04"), kAck);
        set("EFControl", 1);
        set("EFControl", 0);
        EXPECT_EQ(answers(), moved);
        // Puts the drive state back to 0, so that the test leaves no running drive behind.
        onThread([] { UMSI::CMsgUMSDriveState::Sender().send(0); });
    }

    // This module has a state the newer one lacks: A is ignored until "4" has been acknowledged,
    // whereas C is answered before that too. A command it does not know is met with silence and a
    // trace line, not with a NAK.
    TEST_F(DeviceTest, TheFirstModuleAnswersItsCommands)
    {
        build("EmbroideryModuleANSOutputPoint", { "Connected", "FreearmAttached", "HoopType", "EFControl" });
        set("Connected", 1);
        set("HoopType", 5);
        set("FreearmAttached", 1);
        EXPECT_EQ(talk("A"), "") << "not active before '4'";
        EXPECT_EQ(talk("C"), "\xC5");
        EXPECT_EQ(talk("4"), kAck);
        EXPECT_EQ(talk("A"), "\xC5");
        EXPECT_EQ(talk("("), "\0O"s);
        EXPECT_EQ(talk("PB20"), "PB20OE");
        EXPECT_EQ(talk("P"), kAck);
        EXPECT_EQ(talk("PB2"), "") << "a module that does not know a command stays silent";
        EXPECT_EQ(talk("E1"), "0123498765O");
        EXPECT_EQ(talk("EB"), "O");
        EXPECT_EQ(talk("E"), "");
        EXPECT_EQ(talk("V"), "V15");
        EXPECT_EQ(talk("D"), kAck + kAck) << "the drive stands";
        EXPECT_EQ(talk("!"), "");
        // Answered with O and still traced, so an answer does not mean that the request was
        // understood.
        EXPECT_EQ(talk("E?"), "O");
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> {
                "2 Unknown embroidery command", "2 Unknown embroidery command", "2 Unknown embroidery identification" }));

        set("Connected", 0);
        // Ignored while unplugged, so it cannot make the module active for later.
        EXPECT_EQ(talk("4"), "");
        set("Connected", 1);
        EXPECT_EQ(talk("A"), "") << "a disconnection ends the active state";
    }

    const std::vector<std::string> kVsrRoles
        = { "Connected", "PositionX", "PositionY", "ResolutionX", "ResolutionY", "Behavior" };

    TEST_F(DeviceTest, TheFootSwitchesToItsApplicationAndMeasures)
    {
        build("VsrOutputPoint", kVsrRoles);
        set("Connected", 1);
        set("ResolutionX", 10);
        set("ResolutionY", 10);
        // J tells the two states apart: "p" in the bootloader, "a" in the application.
        EXPECT_EQ(talk("J"), "p");
        EXPECT_EQ(talk("K"), kAck) << "unknown in the bootloader";
        // Z has two meanings. In the bootloader it starts the application and is acknowledged;
        // from then on it asks for the displacement.
        EXPECT_EQ(talk("Z"), kAck);
        EXPECT_EQ(talk("J"), "a");
        // The four bytes are the resolution 10 as a 32-bit IEEE float, high byte first:
        // 0x41200000.
        EXPECT_EQ(talk("K"), "K\x41\x20\0\0"s);
        EXPECT_EQ(talk("Z"), "Z\0\0\0\0"s) << "a displacement reading now";
        EXPECT_EQ(talk("Z"), "Z\0\0\0\0"s);
        set("PositionX", 0.5);
        set("PositionY", -0.1);
        // Displacement since the last reading, as two signed 16-bit numbers with the high byte
        // first. At resolution 10, 0.5 becomes 50 or 0x0032, and -0.1 becomes -10 or 0xFFF6.
        EXPECT_EQ(talk("Z"), "Z\0\x32\xFF\xF6"s);
        // The x at the end is unknown and gets a NAK, whereas the bootloader acknowledged the K it
        // did not know.
        for (const auto& [command, answer] : std::vector<std::pair<std::string, std::string>> { { "H", "H0030" },
                 { "E", "E0033" }, { "B", "B0027" }, { "Q", "Q0" }, { "C", "C06333355" }, { "D", "D06122006" },
                 { "N", std::string("N") + CVsrOutputPoint::kSerialText }, { "x", kNak } })
            EXPECT_EQ(talk(command), answer) << command;

        // Starts the stream and has no answer of its own; the device's value goes to 1 while it
        // runs, and "0" ends it with an acknowledgement.
        EXPECT_EQ(talk("1"), "");
        EXPECT_DOUBLE_EQ(mDevice->getValue(), 1.0);
        EXPECT_EQ(talk("L"), "L\x01");
        set("PositionX", 0.6);
        oxf::test::advance(10ms);
        oxf::test::settle();
        // The stream sends one byte per axis every 10 ms, again relative to the last reading: from
        // 0.5 to 0.6 is 0.1, sent as 10. With the foot at rest, the next 30 ms bring three
        // readings of zero.
        EXPECT_EQ(answers(), "s\x0A\0"s);
        oxf::test::advance(30ms);
        oxf::test::settle();
        EXPECT_EQ(answers(), "s\0\0s\0\0s\0\0"s);
        EXPECT_EQ(talk("0"), kAck);
        EXPECT_DOUBLE_EQ(mDevice->getValue(), 0.0);
        oxf::test::advance(30ms);
        oxf::test::settle();
        EXPECT_EQ(answers(), "");
        EXPECT_EQ(talk(std::string("l\x01")), kAck);
        EXPECT_EQ(talk("L"), "L\x01");
    }

    TEST_F(DeviceTest, AnUnpluggedFootAnswersNothingAndItsStreamEnds)
    {
        build("VsrOutputPoint", kVsrRoles);
        set("Connected", 1);
        set("ResolutionX", 10);
        set("ResolutionY", 10);
        EXPECT_EQ(talk("Z"), kAck);
        EXPECT_EQ(talk("1"), "");
        set("Connected", 0);
        // In the application x would get a NAK and "0" an ACK, so silence on both comes from the
        // missing connection.
        for (const char* command : { "J", "H", "Z", "0", "x" })
            EXPECT_EQ(talk(command), "") << command;
        oxf::test::advance(10ms);
        oxf::test::settle();
        EXPECT_EQ(answers(), "") << "the stream sends nothing while unplugged";
        set("Connected", 1);
        oxf::test::advance(30ms);
        oxf::test::settle();
        EXPECT_EQ(answers(), "") << "and stays stopped when plugged in again";
        // Unlike the embroidery modules, which fall back when unplugged, the foot keeps its state
        // and loses only the stream.
        EXPECT_EQ(talk("J"), "a") << "still in its application";
    }

    TEST_F(DeviceTest, TheFootsResetDropsWhatWasWaitingAndAPendingRead)
    {
        build("VsrOutputPoint", kVsrRoles);
        set("Connected", 1);
        std::uint8_t pending[2] {};
        // The answer to E has five bytes. Two reads of two leave one, so the third cannot be
        // filled and returns -1. Disabling and enabling the port has to drop both that byte and
        // the waiting read, or the next answer would arrive mixed with the old byte or go to the
        // old read.
        onThread([&] {
            const std::uint8_t request = 'E';
            mUart->getWriter()->write(&request, 1);
            mUart->getReader()->read(pending, 2);
            EXPECT_EQ(mUart->getReader()->read(pending, 2), 2);
            EXPECT_EQ(mUart->getReader()->read(pending, 2), -1) << "one byte left, the read waits";
            mUart->disable();
            mUart->enable();
        });
        EXPECT_EQ(answers(), "") << "nothing left after the reset";
        EXPECT_EQ(talk("J"), "p") << "the next answer is whole";
    }

    TEST_F(DeviceTest, TheFootTakesFirmwarePageByPageAndStaysInsideItsImage)
    {
        build("VsrOutputPoint", kVsrRoles);
        set("Connected", 1);
        // 0x20 is the page size, 32 bytes, which is what the page built below holds.
        EXPECT_EQ(talk("S"), "S\x20");
        EXPECT_EQ(talk("\x40\x01\x00"s), kAck);
        // The count is in 16-bit words: 0x10 announces 16 words, or 32 bytes.
        std::string page = "M\x10"s;
        for (int i = 0; i < 32; ++i)
            page += static_cast<char>(i);
        EXPECT_EQ(talk(page), "\x10\x01\x00\x01\x10"s);
        EXPECT_EQ(talk("R"), "\0\0"s) << "before m";
        EXPECT_EQ(talk("m"), kAck);
        std::string back;
        // R returns one word per call, so 16 calls cover the page. Its two bytes come back
        // swapped: 0, 1, 2, 3 is read as 1, 0, 3, 2.
        for (int i = 0; i < 16; ++i)
            back += talk("R");
        std::string swapped;
        for (int i = 0; i < 32; i += 2)
            swapped += std::string { static_cast<char>(i + 1), static_cast<char>(i) };
        EXPECT_EQ(back, swapped);
        EXPECT_EQ(talk("R"), "\0\0"s) << "past the image";
        // As a signed byte 0x90 is -112.
        EXPECT_EQ(talk("M\x90\x01\x02"), "\x90\x01\x00\x00\x90"s) << "a negative count stores nothing";
        EXPECT_EQ(talk("M\x04\x01\x02"), "\x04\x01\x00\x01\x04"s) << "short data stores what came";
        // The full page gave 32 bytes, the refused count none, and the short one 2 of its
        // announced 8.
        EXPECT_EQ(dynamic_cast<CVsrOutputPoint*>(mDevice)->getFlashImage().size(), 34u);

        set("Connected", 0);
        EXPECT_EQ(talk("S"), "");
    }

    // Runs the force gauge with its port open. The latest parameter values are reset before the
    // device is built, since the gauge takes its calibration steps from parameters. TearDown
    // closes the port while the device is still linked, and only then lets the base take the
    // namespace down.
    class ApparatusTest : public DeviceTest {
    protected:
        void SetUp() override
        {
            DeviceTest::SetUp();
            PARI::resetLatestValues();
            build("ApparatusUartPoint", { "Setpoint", "Connected", "Simulationmode" });
            set("Connected", 1);
            onThread([this] { mUart->enable(); });
        }
        void TearDown() override
        {
            onThread([this] { mUart->disable(); });
            DeviceTest::TearDown();
        }
        // Advances the clock by that many 10 ms ticks and cuts the answers into lines of 12
        // characters, the fixed length of a reading. A line cut short would come out as a shorter
        // last piece.
        std::vector<std::string> lines(int ticks)
        {
            oxf::test::advance(std::chrono::milliseconds(10 * ticks));
            oxf::test::settle();
            std::vector<std::string> out;
            const std::string all = answers();
            for (std::size_t at = 0; at < all.size(); at += 12)
                out.push_back(all.substr(at, 12));
            return out;
        }
    };

    TEST_F(ApparatusTest, InModeOneEveryLineIsFourFifthsOfTheSetpoint)
    {
        set("Simulationmode", 1);
        set("Setpoint", 100);
        const std::vector<std::string> sent = lines(3);
        // At least, not exactly, three: the check does not depend on where the clock stood within
        // a tick.
        ASSERT_GE(sent.size(), 3u);
        for (const std::string& line : sent)
            EXPECT_EQ(line, "+00080.0 g\r\n");
        // The sign takes the first column for zero and positive readings too, so the length does
        // not change with the value.
        EXPECT_EQ(CApparatusUartPoint::formatReading(-3.2F), "-00003.2 g\r\n");
        EXPECT_EQ(CApparatusUartPoint::formatReading(0.0F), "+00000.0 g\r\n");

        set("Connected", 0);
        EXPECT_TRUE(lines(3).empty());
        set("Connected", 1);
        EXPECT_FALSE(lines(1).empty()) << "the timer kept running";
    }

    // The form the script command reads: sign, five digits, point, digit,
    // blank, "g", CR, LF.
    bool isScaleLine(const std::string& line)
    {
        // The length is tested first, which keeps the fixed columns below within the line. Column
        // 0 is the sign, 6 the point and 8 to 11 the ending, which leaves columns 1 to 5 and 7 for
        // the digits.
        if (line.size() != 12 || (line[0] != '+' && line[0] != '-') || line[6] != '.' || line.substr(8) != " g\r\n")
            return false;
        for (const std::size_t at : { 1u, 2u, 3u, 4u, 5u, 7u })
            if (line[at] < '0' || line[at] > '9')
                return false;
        return true;
    }

    TEST_F(ApparatusTest, InModeZeroTheReadingFollowsTheStepperThroughTheWeights)
    {
        set("Simulationmode", 0);
        // Without weights and steps there is no force to compute, so the gauge sends -1.0 and
        // traces why.
        EXPECT_EQ(lines(1).front(), "-00001.0 g\r\n");
        const std::vector<std::string> trace = takeLines();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), "2 CApparatusUartPoint: no fine adjustment is possible!");

        // Weights 50 g at step 0 and 150 g at step 100: 250 g at step 200.
        TTAI::CMsgTTAApparatusConfigurationChanged::channel().publish(
            TTAI::CMsgTTAApparatusConfigurationChanged::create(true,
                TTAI::CMsgTTAApparatusConfigurationChanged::TCalibrationPoints {},
                TTAI::CMsgTTAApparatusConfigurationChanged::TWeights { 50.0F, 150.0F, 0.0F }));
        // The weights come with the configuration message, the steps they belong to as two
        // parameters. The gauge needs both pairs to draw its line.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
        parameters.send(
            PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(427), new PARI::CVariant(0.0F))));
        parameters.send(
            PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(428), new PARI::CVariant(100.0F))));
        auto* state = TTAI::CMsgTTAStepperStateChanged::create(true, std::optional<std::int32_t>(200), 0, 400, -1);
        TTAI::CMsgTTAStepperStateChanged::channel().publish(state);
        // Lets the published messages reach the gauge before the force is computed from them.
        oxf::test::settle();
        // The line rises by (150 - 50) / (100 - 0) = 1 g per step, so step 200 lies beyond the
        // second weight at 50 + 200.
        EXPECT_DOUBLE_EQ(CApparatusUartPoint::computeForce(200), 250.0);

        // A ripple of 20 over 360 ticks and noise within 7.5 % of the force.
        const std::vector<std::string> sent = lines(91);
        ASSERT_GE(sent.size(), 91u);
        std::set<std::string> distinct;
        for (std::size_t tick = 0; tick < 91; ++tick) {
            ASSERT_TRUE(isScaleLine(sent[tick])) << sent[tick];
            const double reading = std::stod(sent[tick].substr(0, 8));
            // One tick is one degree, so 91 lines cover a quarter of the period: the ripple climbs
            // from 0 at the first line to 20 at the last, where about 270 g is expected.
            const double ripple = std::sin(static_cast<double>(tick) * 3.14159265 / 180.0) * 20.0;
            // 7.5 % of 250 is 18.75; the 0.06 covers rounding to one decimal, at most 0.05.
            EXPECT_NEAR(reading, 250.0 + ripple, 18.75 + 0.06) << tick;
            distinct.insert(sent[tick]);
        }
        EXPECT_GT(distinct.size(), 10u) << "noisy";
    }

    TEST_F(DeviceTest, TheLowerThreadControllerCountsAndKeepsPages)
    {
        // Set up by hand because build looks for a UART device, and this one is reached over IIC.
        // Its point is found as "iicLto", though the namespace knows it as "lto".
        CExpression* controller = create("NgAtmelOutputPoint");
        controller->addAttribute("PointId", "String", "iicLto");
        controller->addAttribute("Description", "Text", "lower thread");
        for (const char* role : { "BobbinCaseCover", "HookSwingPosition", "LtoAbCounter", "LtoCSignal" }) {
            mIn[role] = new CTestInput();
            controller->addExpression(role, mIn[role]);
        }
        onThread([&] {
            mNames->add("lto", controller);
            mNames->link();
        });
        IOPI::IIicDevice* device = IOPI::asIicDevice(mPoints->getIOPoint("iicLto"));
        ASSERT_NE(device, nullptr);
        struct CDone : IOPI::IStreamerClientCB {
            void onStreamError(std::int32_t) override {}
            void onReadDone() override { ++reads; }
            void onWriteDone() override {}
            int reads = 0;
        } done;
        std::vector<std::uint32_t> counts;
        for (const double counter : { 10.0, 200.0, 5.0, 5.0 }) {
            set("LtoAbCounter", counter);
            std::uint8_t status[10] = {};
            device->read(0, status, 10, &done);
            // Numbers in the status are sent low byte first, unlike those of the foot and the
            // embroidery module.
            EXPECT_EQ(status[2] | status[3] << 8, 0x0510);
            // The cast keeps the top byte's shift unsigned; as an int it could run into the sign
            // bit.
            counts.push_back(
                status[4] | status[5] << 8 | status[6] << 16 | static_cast<std::uint32_t>(status[7]) << 24);
        }
        // The total does not drop when the counter goes from 200 back to 5, and it also grows when
        // 5 is read twice.
        EXPECT_EQ(counts, (std::vector<std::uint32_t> { 10010, 10200, 10255, 10260 }));
        EXPECT_EQ(done.reads, 4);

        // The device writes its answer over the request, so the buffer is padded to 80 bytes and
        // returned. The request is taken by value, which leaves the caller's bytes alone.
        auto transfer = [&](std::vector<std::uint8_t> request) {
            request.resize(80, 0);
            device->transfer(request.data(), 0, &done);
            return request;
        };
        EXPECT_EQ(transfer({ 0x40, 3, 0 })[0], 6);
        const auto written = transfer({ 'M', 4, 11, 12, 13, 14 });
        // The count 4 and the page bytes 3 and 0 chosen before come back first.
        EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + 5),
            (std::vector<std::uint8_t> { 4, 3, 0, 7, 0 }));
        // Selecting another page and returning shows that the bytes stay with their page. The
        // selection also puts reading back to the start, so the first R gives 11 and 12, not
        // swapped as in the foot.
        transfer({ 0x40, 4, 0 });
        transfer({ 0x40, 3, 0 });
        auto first = transfer({ 'R' });
        auto second = transfer({ 'R' });
        EXPECT_EQ((std::vector<std::uint8_t> { first[0], first[1], second[0], second[1] }),
            (std::vector<std::uint8_t> { 11, 12, 13, 14 }));
        const auto version = transfer({ 'A' });
        EXPECT_EQ(std::string(version.begin(), version.begin() + 5), "A0100");
        const auto size = transfer({ 'S' });
        EXPECT_EQ(size[0], 0x53);
        // 0x40 is the page size, 64 bytes.
        EXPECT_EQ(size[1], 0x40);

        // A count past the page and reads past it stay inside.
        transfer({ 0x40, 3, 0 });
        std::vector<std::uint8_t> big = { 'M', 255 };
        big.resize(300, 9);
        // Sent past the helper, which would cut the request to 80 bytes. The 300 bytes back the
        // announced 255, so a device that trusted the count would still read inside the buffer.
        device->transfer(big.data(), 0, &done);
        for (int i = 0; i < 31; ++i)
            transfer({ 'R' });
        EXPECT_TRUE(takeAssertions().empty());
        // The 31 reads before took bytes 0 to 61, two at a time.
        const auto past = transfer({ 'R' });
        EXPECT_EQ(past[0], 9) << "bytes 62 and 63 are in the page";
        EXPECT_EQ(transfer({ 'R' })[0], 0);
        EXPECT_EQ(device->getSize(), 0);
        // These come from the calls after the last check: the reads at the page's end and getSize.
        EXPECT_EQ(takeAssertions().size(), 3u);
    }

    // Scripts on "CSI" that talk to the emulated devices through the IO
    // script commands.
    class ScriptedDeviceTest : public DeviceTest, public CMDITest::CScriptText {
    protected:
        // The script commands have to be registered before a session starts a script that names
        // them.
        void SetUp() override
        {
            DeviceTest::SetUp();
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            IOPI::registerCommands();
            mSessions = std::make_unique<CMDITest::CScriptSessions>("CSI");
        }
        void TearDown() override
        {
            // The scripts' bindings let go of the devices first.
            mSessions.reset();
            DeviceTest::TearDown();
        }
        // Returns as soon as the script is started. A script that waits for the device goes on
        // when the test advances the clock, so its result is read after that.
        CMDITest::CScriptRun& run(const std::vector<std::string>& commands)
        {
            mScripts.push_back(script(commands));
            return mSessions->start(mScripts.back());
        }

        std::unique_ptr<CMDITest::CScriptSessions> mSessions;
        std::vector<std::string> mScripts;
    };

    TEST_F(ScriptedDeviceTest, AScriptReadsTheForceGaugesLine)
    {
        build("ApparatusUartPoint", { "Setpoint", "Connected", "Simulationmode" });
        set("Connected", 1);
        set("Simulationmode", 1);
        // Four fifths of these setpoints, 12.5 and -3.0, are exact both as doubles and with one
        // decimal, so they can be compared for equality.
        for (const auto& [setpoint, reading] :
            std::vector<std::pair<double, double>> { { 15.625, 12.5 }, { -3.75, -3.0 } }) {
            SCOPED_TRACE(setpoint);
            set("Setpoint", setpoint);
            // The port is opened by the script here; this test does not enable it itself as
            // ApparatusTest does.
            CMDITest::CScriptRun& read = run({ element("CCmdIOPUartDeviceOpen", text("UartDeviceName", "dev")),
                element("CCmdIOPUartReadNumericValue", text("UartDeviceName", "dev") + text("VariableName", "force")),
                element("CCmdIOPUartDeviceClose", text("UartDeviceName", "dev")) });
            oxf::test::advance(50ms);
            oxf::test::settle();
            EXPECT_EQ(read.result(), "successful");
            EXPECT_EQ(read.variable("force"), reading);
        }
    }

    // Whatever bytes a script writes to a module, it answers or stays silent
    // and traces what it did not understand.
    TEST_F(ScriptedDeviceTest, AModuleTakesAnyBytesAScriptWrites)
    {
        build("EmbroideryModuleANSOutputPoint", { "Connected", "FreearmAttached", "HoopType", "EFControl" });
        set("Connected", 1);
        const auto write = [](const std::string& data) {
            return element("CCmdIOPUartWriteAsciiString", text("UartDeviceName", "dev") + text("AsciiData", data));
        };
        // Neither write waits for an answer, so the script ends without the clock moving. The
        // module was not made active with "4" either, and still traces both.
        EXPECT_EQ(run({ element("CCmdIOPUartDeviceOpen", text("UartDeviceName", "dev")), write("!"), write("E?"),
                          element("CCmdIOPUartDeviceClose", text("UartDeviceName", "dev")) })
                      .result(),
            "successful");
        EXPECT_EQ(takeLines(),
            (std::vector<std::string> { "2 Unknown embroidery command", "2 Unknown embroidery identification" }));
    }

    TEST_F(ScriptedDeviceTest, TheStitchRegulatorFootAnswersTheLoopbackTest)
    {
        build("VsrOutputPoint", kVsrRoles);
        const std::string loopback = element("CCmdIOPTestUART", text("Name", "dev") + value("TimeoutMs", "100"));
        set("Connected", 1);
        // No Z is sent first, so the foot is still in its bootloader and has to answer there.
        EXPECT_EQ(run({ loopback }).result(), "successful") << "its answer to B begins with B";
        set("Connected", 0);
        CMDITest::CScriptRun& silent = run({ loopback });
        // Goes past the command's timeout of 100 ms; the unplugged foot stays silent, and only the
        // timeout ends the script.
        oxf::test::advance(110ms);
        oxf::test::settle();
        EXPECT_EQ(silent.result(), "failed");
    }

} // namespace
} // namespace PFE::test
