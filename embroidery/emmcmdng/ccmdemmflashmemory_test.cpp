#include "embroidery/emmcmdng/ccmdemmflashmemory.h"

#include "embroidery/emmcmdng/cfirmwarecommands.h"
#include "embroidery/emmcmdng/cfirmwarefile.h"
#include "embroidery/emmcmdng/emmcmdngregistration.h"
#include "embroidery/testing/cfakemodule.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

using EmbroideryTest::bytes;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string hex(const std::vector<std::uint8_t>& values)
{
    std::string text;
    char pair[3];
    for (const std::uint8_t v : values) {
        std::snprintf(pair, sizeof pair, "%02X", v);
        text += pair;
    }
    return text;
}

// The bootloader's side of Write Memory and Read Memory over a flash that
// starts erased; the test may spoil a byte of what is read back.
class CBootloader {
public:
    std::optional<std::string> answer(const std::string& request)
    {
        const auto at = [&request](std::size_t i) { return static_cast<std::uint8_t>(request[i]); };
        if (refuse > 0 && --refuse == 0)
            return bytes({ 0x1F });
        if (request == bytes({ 0x31, 0xCE }) || request == bytes({ 0x11, 0xEE })) {
            step = request[0] == 0x31 ? 'w' : 'r';
            return bytes({ 0x79 });
        }
        if (request.size() == 5 && (step == 'w' || step == 'r')) {
            address = (at(0) << 24) | (at(1) << 16) | (at(2) << 8) | at(3);
            addresses.push_back(address);
            step = step == 'w' ? 'd' : 'n';
            return bytes({ 0x79 });
        }
        if (step == 'd') {
            step = 0;
            const std::size_t count = at(0) + 1u;
            if (request.size() != count + 2)
                return bytes({ 0x1F });
            for (std::size_t i = 0; i < count; ++i)
                flash[address + static_cast<std::uint32_t>(i)] = at(1 + i);
            return bytes({ 0x79 });
        }
        if (step == 'n' && request.size() == 2) {
            step = 0;
            std::string data = bytes({ 0x79 });
            for (std::uint32_t i = 0; i <= at(0); ++i) {
                const auto found = flash.find(address + i);
                data += static_cast<char>(found != flash.end() ? found->second : 0xFF);
            }
            if (spoilAt >= 0 && static_cast<std::size_t>(spoilAt) < data.size())
                data[static_cast<std::size_t>(spoilAt)] ^= 0x01;
            return data;
        }
        return bytes({ 0x1F });
    }

    std::map<std::uint32_t, std::uint8_t> flash;
    std::vector<std::uint32_t> addresses;
    std::uint32_t address = 0;
    char step = 0;
    int spoilAt = -1;
    // Refuses the n-th request from now.
    int refuse = 0;
};

class FlashTest : public EmbroideryTest::ModuleCommandTest {
protected:
    void SetUp() override
    {
        ModuleCommandTest::SetUp();
        EMMCmdNG::registerCommands();
        mModule->setReply([this](const std::string& request) { return mBootloader.answer(request); });
    }
    static std::string fileCommand(const char* type, std::int32_t blockSize, const char* file = "fw.txt")
    {
        return element(
            type, text("FileName", file) + value("BlockSize", std::to_string(blockSize)) + value("TimeoutMs", "100"));
    }
    void firmware(const std::string& image, const std::string& version = "V01.02.04")
    {
        mFiles->files["fw.txt"] = version + image;
    }
    // The same script once more, after it ended.
    std::string again(CMDITest::CScriptRun& run)
    {
        run.mReports.clear();
        onThread([&run] { run.mExecuter->executeScript(&run, false); });
        oxf::test::settle();
        return run.result();
    }
    static void publishVersion(const std::string& version)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::EBY_MODULE_APPLICATIONVERSION, new PARI::CVariant(version))));
        oxf::test::settle();
    }

    CBootloader mBootloader;
};

TEST_F(FlashTest, TheBlockReaderSkipsLineEndsAndMakesThemUpFromWhatFollows)
{
    struct SCase {
        const char* what;
        std::string text;
        std::int32_t blockSize;
        bool padded;
        std::vector<std::uint8_t> block;
    };
    const SCase cases[] = {
        { "plain", "010203", 6, true, { 1, 2, 3 } },
        { "line end", "01\r\n020304", 8, true, { 1, 2, 3, 4 } },
        { "not hexadecimal", "zz010203", 6, false, { 1, 2, 3 } },
        { "not made up by what does not scan", "zz0102xx03", 6, false, { 1, 2 } },
        { "padded at the end", "0A0B", 8, true, { 0x0A, 0x0B, 0xFF, 0xFF } },
        { "short at the end", "0A0B", 8, false, { 0x0A, 0x0B } },
        { "end exactly at the block", "", 4, false, {} },
    };
    for (const SCase& c : cases) {
        mFiles->files["block.txt"] = c.text;
        EMMCmdNG::CFirmwareFile file;
        file.open("block.txt");
        EXPECT_EQ(file.readBlock(c.blockSize, c.padded), c.block) << c.what;
    }
    std::uint8_t value = 0;
    EXPECT_FALSE(EMMCmdNG::scanHexPair('\r', '\r', value));
    ASSERT_TRUE(EMMCmdNG::scanHexPair('f', 'E', value));
    EXPECT_EQ(value, 0xFE);
}

TEST_F(FlashTest, AWriteSendsEachBlockAfterCommandAndAddressFromTheFlashStart)
{
    firmware("010203\r\n040506\r\n");
    CMDITest::CScriptRun& script = start(this->script({ fileCommand("CCmdEMMWriteToFlashMemory", 6) }));
    oxf::test::settle();
    EXPECT_EQ(script.result(), "successful");
    const std::vector<std::string> requests = mModule->requests();
    ASSERT_GE(requests.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(requests.begin(), requests.begin() + 6),
        ElementsAre(bytes({ 0x31, 0xCE }), bytes({ 0x08, 0, 0, 0, 0x08 }), bytes({ 0x02, 1, 2, 3, 0x02 }),
            bytes({ 0x31, 0xCE }), bytes({ 0x08, 0, 0, 3, 0x0B }), bytes({ 0x02, 4, 5, 6, 0x05 })));
    EXPECT_EQ(mBootloader.flash.at(0x8000005), 6);
    // A second run starts at the flash start again.
    mBootloader.addresses.clear();
    EXPECT_EQ(again(script), "successful");
    EXPECT_EQ(mBootloader.addresses.front(), 0x8000000u);
}

TEST_F(FlashTest, TheLargestBlockCarriesCountByteFF)
{
    std::vector<std::uint8_t> image(256);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    firmware(hex(image) + hex(image));
    EXPECT_EQ(run(fileCommand("CCmdEMMWriteToFlashMemory", 512)), "successful");
    const std::string data = mModule->requests().at(2);
    ASSERT_EQ(data.size(), 258u);
    EXPECT_EQ(static_cast<std::uint8_t>(data[0]), 0xFF);
    EXPECT_EQ(mBootloader.addresses.at(1), 0x8000100u);
    EXPECT_EQ(run(fileCommand("CCmdEMMReadFromFlashMemory", 512)), "successful");
}

TEST_F(FlashTest, BlockSizesTheCountByteCannotCarryFailBeforeSending)
{
    firmware("0102030405060708");
    for (const std::int32_t size : { 514, 7, 1, 0, -2 }) {
        EXPECT_EQ(run(fileCommand("CCmdEMMWriteToFlashMemory", size)), "failed") << size;
        EXPECT_EQ(run(fileCommand("CCmdEMMReadFromFlashMemory", size)), "failed") << size;
    }
    for (const std::int32_t size : { 7, 1 })
        EXPECT_EQ(run(fileCommand("CCmdEMMSendFileData", size)), "failed") << size;
    EXPECT_THAT(mModule->requests(), IsEmpty());
    EXPECT_THAT(traced(), Contains("BlockSize not possible: 514"));
}

TEST_F(FlashTest, AMissingFirmwareFileFailsTheFileCommandsAtOnce)
{
    for (const char* type : { "CCmdEMMWriteToFlashMemory", "CCmdEMMReadFromFlashMemory", "CCmdEMMSendFileData" })
        EXPECT_EQ(run(fileCommand(type, 4, "missing.txt")), "failed") << type;
    EXPECT_EQ(run(element("CCmdEMMUpdateFirmwareVersion", text("FileName", "missing.txt"))), "failed");
    EXPECT_THAT(mModule->requests(), IsEmpty());
}

TEST_F(FlashTest, AVerifyComparesEachBlockAndFailsAtADifference)
{
    firmware("0102030405\r\n0607");
    EXPECT_EQ(run(fileCommand("CCmdEMMWriteToFlashMemory", 4)), "successful");
    mBootloader.addresses.clear();
    EXPECT_EQ(run(fileCommand("CCmdEMMReadFromFlashMemory", 4)), "successful");
    EXPECT_THAT(mBootloader.addresses, ElementsAre(0x8000000u, 0x8000002u, 0x8000004u, 0x8000006u));
    const std::vector<std::string> requests = mModule->requests();
    EXPECT_EQ(requests.at(requests.size() - 3), bytes({ 0x11, 0xEE }));
    EXPECT_EQ(requests.back(), bytes({ 0x00, 0xFF })) << "the last block holds one byte";
    EXPECT_EQ(mModule->sizes().back(), 2);

    // One byte of the first block differs: the same command fails there
    // and runs again from the start.
    mBootloader.spoilAt = 2;
    mBootloader.addresses.clear();
    CMDITest::CScriptRun& script = start(this->script({ fileCommand("CCmdEMMReadFromFlashMemory", 4) }));
    oxf::test::settle();
    EXPECT_EQ(script.result(), "failed");
    EXPECT_THAT(mBootloader.addresses, ElementsAre(0x8000000u));
    mBootloader.spoilAt = -1;
    EXPECT_EQ(again(script), "successful");
}

TEST_F(FlashTest, ARefusalOrATimeoutFailsTheChartBackToReady)
{
    firmware("01020304");
    mBootloader.refuse = 2;
    CMDITest::CScriptRun& write = start(this->script({ fileCommand("CCmdEMMWriteToFlashMemory", 4) }));
    oxf::test::settle();
    EXPECT_EQ(write.result(), "failed") << "refused at the address";
    EXPECT_EQ(mModule->requests().size(), 2u);
    EXPECT_EQ(again(write), "successful");

    mModule->setReply(nullptr);
    EXPECT_EQ(again(write), "");
    advance(100);
    oxf::test::settle();
    EXPECT_EQ(write.result(), "failed");
    EXPECT_THAT(traced(), Contains("timeout occured"));
    mModule->setReply([this](const std::string& request) { return mBootloader.answer(request); });
    mBootloader.step = 0;
    EXPECT_EQ(again(write), "successful");
}

TEST_F(FlashTest, AScriptEndedDuringAWriteLeavesNothingWaiting)
{
    firmware("01020304");
    mModule->setReply(nullptr);
    CMDITest::CScriptRun& write = start(this->script({ fileCommand("CCmdEMMWriteToFlashMemory", 4) }));
    oxf::test::settle();
    ASSERT_EQ(mModule->requests().size(), 1u);
    stop(write);
    mModule->answerLast(bytes({ 0x79 }));
    advance(500);
    oxf::test::settle();
    EXPECT_EQ(write.result(), "");
    EXPECT_EQ(mModule->requests().size(), 1u);
}

TEST_F(FlashTest, FileFramesCarryAddressBlockAndAZeroSum)
{
    firmware("0102");
    mModule->setReply([](const std::string& request) {
        return request.empty() ? std::optional<std::string>(bytes({ 0x06 })) : std::optional<std::string>();
    });
    CMDITest::CScriptRun& script = start(this->script({ fileCommand("CCmdEMMSendFileData", 4) }));
    oxf::test::settle();
    ASSERT_THAT(mModule->requests(), ElementsAre(bytes({ 0x50, 0, 0, 0, 0, 1, 2, 0xAD })));
    // The module asks to wait: an empty request takes its next byte.
    mModule->answerLast(bytes({ 0xD0 }));
    oxf::test::settle();
    EXPECT_EQ(mModule->requests().size(), 3u) << "the wait's byte continues with the next frame";
    EXPECT_EQ(mModule->requests().at(1), "");
    EXPECT_EQ(mModule->requests().at(2), bytes({ 0x50, 0, 0, 0, 2, 0xFF, 0xFF, 0xB0 }));
    mModule->answerLast(bytes({ 0x06 }));
    oxf::test::settle();
    EXPECT_EQ(script.result(), "successful");

    mModule->answerAll(bytes({ 0x11 }));
    EXPECT_EQ(run(fileCommand("CCmdEMMSendFileData", 4)), "failed");
}

TEST_F(FlashTest, RawBytesAndConfirmationsTakeTheirOneAnswer)
{
    const auto sendData = [](const std::string& numbers, std::int32_t timeoutMs = 10) {
        return "<Element TYPE=\"CCmdEMMSendData\"><Data SIZE=\""
            + std::to_string(std::count(numbers.begin(), numbers.end(), ' ')) + "\">" + numbers + "</Data><TimeoutMs>"
            + std::to_string(timeoutMs) + "</TimeoutMs></Element>";
    };
    mModule->answerAll(bytes({ 0x79 }));
    EXPECT_EQ(run(sendData("127 121 ")), "successful");
    EXPECT_EQ(mModule->requests().back(), bytes({ 0x7F }));
    EXPECT_EQ(mModule->sizes().back(), 1);
    mModule->answerAll(bytes({ 0x1F }));
    EXPECT_EQ(run(sendData("127 121 ")), "failed");
    const std::size_t sent = mModule->requests().size();
    EXPECT_EQ(run(sendData("")), "failed");
    EXPECT_EQ(run(sendData("127 121 ", 0)), "failed");
    EXPECT_EQ(mModule->requests().size(), sent);

    const std::string confirmation = element("CCmdEMMWaitCmdConfirmation",
        text("ExpectedResponse", "y") + value("ErrorCode", "2") + value("TimeoutMs", "10"));
    mModule->answerAll(bytes({ 0x79, 0, 0 }));
    EXPECT_EQ(run(confirmation), "successful");
    EXPECT_EQ(mModule->requests().back(), "");
    EXPECT_EQ(mModule->sizes().back(), 3);
    mModule->answerAll(bytes({ 0x79, 0x03, 0xE8 }));
    EXPECT_EQ(run(confirmation), "failed");
    EXPECT_THAT(traced(), Contains("ERR_RAMPCHK_SHIFT_TOO_SMALL: Selected movement was too small"));
    mModule->answerAll(bytes({ 0x78, 0, 0 }));
    EXPECT_EQ(run(confirmation), "failed");
    EXPECT_EQ(run(element("CCmdEMMWaitCmdConfirmation",
                  text("ExpectedResponse", "y") + value("ErrorCode", "5") + value("TimeoutMs", "10"))),
        "failed")
        << "more than a 32-bit error number";
}

TEST_F(FlashTest, TheMinimumVersionComparesTheLastComponent)
{
    const auto check = [](std::int32_t least) {
        return element("CCmdEMMCheckMinFWVersion", value("VersionNr", std::to_string(least)));
    };
    EXPECT_EQ(run(check(1)), "failed") << "no version yet";
    publishVersion("V01.02.03");
    EXPECT_EQ(run(check(3)), "successful");
    EXPECT_EQ(run(check(4)), "failed");
    publishVersion("V09.09.02");
    EXPECT_EQ(run(check(3)), "failed");
    publishVersion("V09.09.xx");
    EXPECT_EQ(run(check(0)), "failed") << "no number: failed, no halt";
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    sender.send(PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_MODULE_APPLICATIONVERSION, new PARI::CVariant(7))));
    oxf::test::settle();
    EXPECT_EQ(run(check(0)), "failed") << "a version that is no text counts as none";
    EXPECT_THAT(takeAssertions(), IsEmpty());
}

TEST_F(FlashTest, AnUpdateIsDueWhenTheFileHoldsAnotherVersion)
{
    firmware("0102", "V01.02.04");
    const std::string update = element("CCmdEMMUpdateFirmwareVersion", text("FileName", "fw.txt"));
    EXPECT_EQ(run(update), "failed") << "no module version";
    struct SCase {
        const char* module;
        const char* result;
    };
    for (const SCase& c : { SCase { "V01.02.03", "successful" }, SCase { "VFF.FF.FF", "failed" },
             SCase { "V00.00.00", "successful" }, SCase { "V01.02.04", "failed" } }) {
        publishVersion(c.module);
        EXPECT_EQ(run(update), c.result) << c.module;
    }
    mFiles->files["short.txt"] = "V01.02";
    EXPECT_EQ(run(element("CCmdEMMUpdateFirmwareVersion", text("FileName", "short.txt"))), "failed");
    EXPECT_THAT(traced(), Contains("Unable to read firmware version-nr. from flash-memory"));
}

} // namespace
