/*
 * Tests the foot's firmware update against an emulated foot, firmware files held in memory and
 * time moved in steps. Small helpers build hex records and the matching raw bytes, so the same
 * data serves as file, expected buffer request, echo and read-back. One fixture wires the download
 * to its step commands, for the update table, the file reading and the page buffer; a second adds
 * bootloader answers and a message box recorder for whole runs. Tests queue answers first, start a
 * run, step the time and compare what was sent, logged and traced. Taking those lists empties
 * them, so order of checks matters.
 */
#include "frame/testing/cassertprobe.h"
#include "asl/asl/ccommand.h"
#include "asl/asl/cdownload.h"
#include "asl/asl/cfillbuffer.h"
#include "asl/asl/cgetmode.h"
#include "asl/asl/cgetpagesize.h"
#include "asl/asl/cgetversion.h"
#include "asl/asl/cpage.h"
#include "asl/asl/cpagewrite.h"
#include "asl/asl/creadprogrammmemory.h"
#include "asl/asl/csetaddress.h"
#include "asl/asl/cstartapplication.h"
#include "asl/asl/cstartbootloadermode.h"
#include "asl/asl/cupdatetable.h"
#include "asl/testing/cfoottest.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/testing/ctestfileaccess.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "trace/seri/cxmlenvparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// One record of the firmware file, with its line end.
std::string record(
    std::uint32_t address, const std::vector<std::uint8_t>& data, std::uint32_t type = 0, int checksumOffset = 0)
{
    // The checksum covers the length, both address bytes, the type and the data. For bytes 0 to 15
    // at 0x0200 the sum is 0x10 + 0x02 + 0x78 = 0x8A, so the record ends in 76.
    std::uint32_t sum = static_cast<std::uint32_t>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    char text[16];
    std::snprintf(text, sizeof text, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
    std::string line = text;
    for (std::uint8_t byte : data) {
        std::snprintf(text, sizeof text, "%02X", byte);
        line += text;
        sum += byte;
    }
    // A checksumOffset other than 0 spoils the checksum on purpose. The outer mask keeps the text
    // at two digits when the low byte of the sum is 0 and the difference is 0x100.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>((0x100 - (sum & 0xFF) + checksumOffset) & 0xFF));
    return line + text + "\r\n";
}

// The end record: no data, address 0 and type 1, so its checksum is 0x100 - 1 = FF.
const std::string kEnd = ":00000001FF\r\n";

// Values count up from the first and wrap after 0xFF, so within 256 bytes each value tells its
// position.
std::vector<std::uint8_t> bytes(std::size_t count, std::uint8_t first)
{
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

// Records of 16 bytes from the address on.
std::string image(std::uint32_t address, std::size_t records, std::uint8_t first = 0)
{
    std::string text;
    // The values run on from record to record: image(0x0200, 8, 0x10) holds the same 128 bytes as
    // bytes(128, 0x10). The tests depend on this when they compare a file with the requests made
    // from it.
    for (std::size_t i = 0; i < records; ++i)
        text += record(
            address + static_cast<std::uint32_t>(16 * i), bytes(16, static_cast<std::uint8_t>(first + 16 * i)));
    return text;
}

// Holds a download with its step runner and step commands, all on the reader and writer of the
// base fixture. Nothing is sent by SetUp itself; a test starts the download or a single command
// with run().
class FootFirmware : public ASL::test::CFootTest {
protected:
    void setUpServices() override
    {
        CFootTest::setUpServices();
        // The factory that is registered after the base set-up is remembered and replaced, so that
        // code asking for the file access gets mFiles.
        mSystemFiles = FSAI::IAbstractFactory::getInstance();
        FSAI::IAbstractFactory::unregisterInstance(mSystemFiles);
        FSAI::IAbstractFactory::registerInstance(&mFiles);
    }
    void tearDownServices() override
    {
        // Undone in reverse order before the base tears down: mFiles is a member and must not stay
        // registered longer than the fixture lives.
        FSAI::IAbstractFactory::unregisterInstance(&mFiles);
        if (mSystemFiles != nullptr)
            FSAI::IAbstractFactory::registerInstance(mSystemFiles);
        CFootTest::tearDownServices();
    }
    void SetUp() override
    {
        CFootTest::SetUp();
        onThread([this] {
            ASL::CVSRReader* r = mReader.get();
            ASL::CVSRWriter* w = mWriter.get();
            mStepRunner = std::make_unique<ASL::CCommandRunner>(thread());
            mCommand = std::make_unique<ASL::CCommand>(r, w);
            mMode = std::make_unique<ASL::CGetMode>(r, w);
            mVersion = std::make_unique<ASL::CGetVersion>(r, w, &mVersions);
            mPageSize = std::make_unique<ASL::CGetPageSize>(r, w);
            mBootloader = std::make_unique<ASL::CStartBootloaderMode>(r, w);
            mAddress = std::make_unique<ASL::CSetAddress>(r, w);
            mFill = std::make_unique<ASL::CFillBuffer>(r, w);
            mWrite = std::make_unique<ASL::CPageWrite>(r, w);
            mRead = std::make_unique<ASL::CReadProgrammMemory>(r, w);
            mStart = std::make_unique<ASL::CStartApplication>(r, w);
            mDownload = std::make_unique<ASL::CDownload>(thread(), r, w, &mVersions);
            // The download gets plain pointers, so the runner and the commands must stay alive
            // while it works. The steps are handed over before either behavior is started.
            mDownload->setSteps(ASL::CDownload::SSteps { mStepRunner.get(), mCommand.get(), mMode.get(), mVersion.get(),
                mPageSize.get(), mBootloader.get(), mAddress.get(), mFill.get(), mWrite.get(), mRead.get(),
                mStart.get() });
            mStepRunner->startBehavior();
            mDownload->startBehavior();
            // The installed 01.02 is older than the table's 01.03, while bootloader 01.00 and
            // hardware 00.03 match. An unforced check therefore finds an update, in
            // VSRApplication0103.hex.
            mVersions.setApplicationVersion("0102");
            mVersions.setBootloaderVersion("0100");
            mVersions.setHardwareRevision("0003");
            mDownload->getUpdateTable().addVersion(new ASL::CVsrVersionElement("00.03", "01.00", "01.03"));
        });
        // Drops the lines traced during set-up, so that a test finds only its own.
        takeLines();
    }
    void destroyParts() override
    {
        // The download goes before the runner it points to. The commands stay until the fixture
        // itself is destroyed.
        mDownload.reset();
        mStepRunner.reset();
    }

    // The default name is the one the table derives from its revision 01.03; a file under another
    // name would not be found by the update.
    void writeFile(const std::string& text, const char* name = "VSRApplication0103.hex") { mFiles.files[name] = text; }
    // The table's file read with the given page size.
    bool readImage(const std::string& text, std::uint32_t pageWords = 64)
    {
        writeFile(text);
        bool read = false;
        onThread([&] {
            // The page size belongs to the class and not to a page, so each read sets it again
            // instead of inheriting the value of an earlier one.
            ASL::CPage::setPageSize(pageWords);
            EXPECT_TRUE(mDownload->isUpdateNecessary(false));
            read = mDownload->readFirmware();
        });
        return read;
    }
    // Sizes in bytes, while the page size is set in words: a full page of 64 words shows as 128.
    std::vector<std::uint32_t> pageSizes()
    {
        std::vector<std::uint32_t> out;
        for (const ASL::CPage* page : mDownload->getPages())
            out.push_back(page->getByteCount());
        return out;
    }
    bool traced(const std::string& line)
    {
        // Takes all lines, not just the one looked for. A test that needs two lines of the same
        // run must keep the result of takeLines() and search that, as a second call here would
        // miss them.
        const Lines lines = takeLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // A foot in its bootloader that takes the pages at the word address.
    void answerAsBootloader(std::uint8_t pageWords = 64)
    {
        // These answers hold for any number of requests. One that a test queues with answerOnce is
        // used before them, for example a first 'a' to 'J' ahead of the lasting 'p'.
        mFoot.answerAlways("B", "B0100");
        mFoot.answerAlways("E", "E0102");
        mFoot.answerAlways("H", "H0003");
        mFoot.answerAlways("J", "p");
        mFoot.answerAlways("P", "\x06");
        // The word count follows as one raw byte and not as digits: 64 is sent as 0x40.
        mFoot.answerAlways("S", std::string("S") + static_cast<char>(pageWords));
        mFoot.answerAlways("e", "\x06");
        mFoot.answerAlways("m", "\x06");
        mFoot.answerAlways("Z", "\x06");
    }
    static std::string addressRequest(std::uint16_t words)
    {
        // Built from single characters because an address often holds a zero byte, at which a
        // plain text literal would end: word address 0x0100 gives 40 01 00.
        return std::string { '\x40', static_cast<char>(words >> 8), static_cast<char>(words & 0xFF) };
    }
    // The page's buffer request and the foot's echo.
    void acceptPage(std::uint16_t words, const std::vector<std::uint8_t>& data)
    {
        // The same address request comes before filling the buffer and again before reading back,
        // so its answer has to last.
        mFoot.answerAlways(addressRequest(words), "\x06");
        const auto count = static_cast<char>(data.size() / 2);
        // The end is the word after the last one: 128 bytes are 64 words, so a page at 0x0100 ends
        // at 0x0140 and the echo is 40 01 00 01 40.
        const auto end = static_cast<std::uint16_t>(words + data.size() / 2);
        mFoot.answerAlways(std::string { 'M', count } + std::string(data.begin(), data.end()),
            std::string { count, static_cast<char>(words >> 8), static_cast<char>(words & 0xFF),
                static_cast<char>(end >> 8), static_cast<char>(end & 0xFF) });
    }
    static std::string pageRequest(const std::vector<std::uint8_t>& data)
    {
        return std::string { 'M', static_cast<char>(data.size() / 2) } + std::string(data.begin(), data.end());
    }
    // Read-back answers of the data, high byte of each word first.
    void answerReads(const std::vector<std::uint8_t>& data)
    {
        // Queues one answer per word, to be used up in order. The bytes 10 11 of the file are
        // answered as 11 10; a single byte left at the end gets no answer.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2)
            mFoot.answerOnce("R", std::string { static_cast<char>(data[i + 1]), static_cast<char>(data[i]) });
    }
    // Every request of the run with the ms it was sent at.
    std::vector<std::pair<std::string, int>> runFor(int ms)
    {
        std::vector<std::pair<std::string, int>> out;
        // Requests are collected before the time moves, so what run() sent at once is stamped 0.
        // Stamps are multiples of 10 ms, and what the last step sends stays with the foot for the
        // next collection.
        for (int t = 0; t <= ms; t += 10) {
            for (const std::string& request : mFoot.takeRequests())
                out.emplace_back(request, t);
            oxf::test::advance(10ms);
            oxf::test::settle();
        }
        return out;
    }
    static std::vector<std::string> names(const std::vector<std::pair<std::string, int>>& timed)
    {
        std::vector<std::string> out;
        // Only requests longer than three bytes are shortened, to their first letter and size: a
        // buffer of 64 words becomes M#130, that is 'M', the count and 128 bytes. Address requests
        // have exactly three bytes and stay whole.
        for (const auto& [request, t] : timed)
            out.push_back(request.size() > 3 ? request.substr(0, 1) + "#" + std::to_string(request.size()) : request);
        return out;
    }

    SERI::CTestFileAccess mFiles;
    // Not owned; kept only to be registered again at the end, and null if there was none.
    FSAI::IAbstractFactory* mSystemFiles = nullptr;
    std::unique_ptr<ASL::CCommandRunner> mStepRunner;
    std::unique_ptr<ASL::CCommand> mCommand;
    std::unique_ptr<ASL::CGetMode> mMode;
    std::unique_ptr<ASL::CGetVersion> mVersion;
    std::unique_ptr<ASL::CGetPageSize> mPageSize;
    std::unique_ptr<ASL::CStartBootloaderMode> mBootloader;
    std::unique_ptr<ASL::CSetAddress> mAddress;
    std::unique_ptr<ASL::CFillBuffer> mFill;
    std::unique_ptr<ASL::CPageWrite> mWrite;
    std::unique_ptr<ASL::CReadProgrammMemory> mRead;
    std::unique_ptr<ASL::CStartApplication> mStart;
    // Declared after the runner and the commands, so it is destroyed before them even if
    // destroyParts() was not called.
    std::unique_ptr<ASL::CDownload> mDownload;
};

TEST_F(FootFirmware, TheTableTakesTheFirstNewerElementThatFitsTheFoot)
{
    struct SCase {
        const char* application;
        std::vector<const char*> revisions;
        bool force;
        bool necessary;
        const char* file;
    };
    // With 01.02 installed, the first newer element wins, not the newest: 01.03 before 01.04.
    // Force drops the comparison, so even the older 01.01 is taken although 01.05 follows. An
    // application version of "Invalid" lets 00.01 pass without force.
    const SCase cases[] = {
        { "0102", { "01.03", "01.04" }, false, true, "VSRApplication0103.hex" },
        { "0102", { "01.02" }, false, false, "" },
        { "0102", { "01.02" }, true, true, "VSRApplication0102.hex" },
        { "0102", { "01.01", "01.05" }, true, true, "VSRApplication0101.hex" },
        { "Invalid", { "00.01" }, false, true, "VSRApplication0001.hex" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.revisions.front());
        ASL::CUpdateTable table(&mVersions);
        mVersions.setApplicationVersion(c.application);
        // Comes first and has the highest revision, but asks for bootloader 01.01 while the foot
        // has 01.00. It must be passed over in each case.
        table.addVersion(new ASL::CVsrVersionElement("00.03", "01.01", "09.99"));
        for (const char* revision : c.revisions)
            table.addVersion(new ASL::CVsrVersionElement("00.03", "01.00", revision));
        EXPECT_EQ(table.checkUpdate(c.force), c.necessary);
        EXPECT_EQ(table.getUpdateFileName(), c.file);
    }
    ASL::CUpdateTable table(&mVersions);
    table.addVersion(new ASL::CVsrVersionElement("00.03", "01.00", "01.03"));
    // An empty application version counts as no foot at all, which even force does not override.
    mVersions.setApplicationVersion("");
    takeLines();
    EXPECT_FALSE(table.checkUpdate(true));
    EXPECT_TRUE(traced("2 no VSR foot present! cannot perform update"));
}

TEST_F(FootFirmware, TheDefaultDataFoldersTableReads)
{
    // Reads the real table from the data folder, not from mFiles, so a change to that XML file can
    // break this test.
    std::ifstream file(std::string(ZEL_ASL_APPDATA) + "/VsrUpdateTable1.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    ASSERT_NE(root, nullptr);
    ASL::CUpdateTable table(&mVersions);
    SERI::CXMLENV2ObjStreamer streamer(root);
    streamer.streamObject(table);
    EXPECT_TRUE(streamer.isGood());
    // Must stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(table.getVersions().size(), 1U);
    EXPECT_EQ(table.getVersions()[0]->mVSRApplicationrevision, "00.33");
    // The emulated foot's identity: the release it has, taken only when forced.
    mVersions.setApplicationVersion("0033");
    // Bootloader and hardware have to match the stored element; otherwise the forced check below
    // would find nothing to take.
    mVersions.setBootloaderVersion("0027");
    mVersions.setHardwareRevision("0030");
    EXPECT_FALSE(table.checkUpdate(false));
    EXPECT_TRUE(table.checkUpdate(true));
    EXPECT_EQ(table.getUpdateFileName(), "VSRApplication0033.hex");
}

TEST_F(FootFirmware, ATableItemOfAnUnknownClassIsSkipped)
{
    const std::string xml
        = "<root><VsrUpdateTable ID=\"1\" VERSION=\"0\">"
          "<Date>\"2026-12-01\"</Date><Updatetablerevision>\"01.00\"</Updatetablerevision><Versions SIZE=\"2 \">"
          "<Element TYPE=\"ASL::CSomethingElse\"><VSRHardwarerevision>\"00.30\"</VSRHardwarerevision>"
          "</Element>"
          "<Element TYPE=\"ASL::CVsrVersionElement\"><VSRHardwarerevision>\"00.30\"</VSRHardwarerevision>"
          "<VSRBootloaderrevision>\"00.27\"</VSRBootloaderrevision>"
          "<VSRApplicationrevision>\"00.34\"</VSRApplicationrevision></Element>"
          "</Versions></VsrUpdateTable></root>";
    SERI::CXMLENVParser parser;
    SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    ASSERT_NE(root, nullptr);
    ASL::CUpdateTable table(&mVersions);
    // Set up before the streaming, so that it counts an assertion raised while the unknown class
    // is met. A bad table has to end in a failed read, not in an assertion.
    OSSWin32::CAssertProbe probe;
    SERI::CXMLENV2ObjStreamer streamer(root);
    streamer.streamObject(table);
    // A format error of the stored table: the read fails, nothing half read stays.
    EXPECT_EQ(probe.count(), 0);
    EXPECT_FALSE(streamer.isGood());
    // The second element is well formed, so the empty list shows that one unknown class discards
    // the whole table.
    EXPECT_TRUE(table.getVersions().empty());
}

TEST_F(FootFirmware, RecordsMakePagesOfThePageSize)
{
    // Data ending at a page boundary leave no empty page behind.
    ASSERT_TRUE(readImage(image(0x0200, 8) + kEnd));
    // Eight records of 16 bytes fill 64 words exactly. The word address is half the byte address:
    // 0x0200 becomes 0x0100.
    EXPECT_EQ(pageSizes(), (std::vector<std::uint32_t> { 128 }));
    EXPECT_EQ(mDownload->getPages()[0]->getWordAddress(), 0x0100U);
    EXPECT_EQ(mDownload->getPages()[0]->getByteAt(17), 17);
    EXPECT_TRUE(traced("4 Firmware was read."));

    // Later records of a page follow the data before them, whatever their address.
    ASSERT_TRUE(readImage(image(0x0000, 9) + record(0x0900, bytes(8, 0xA0)) + kEnd));
    // Nine records give 144 bytes: 128 in the first page and 16 in the second, to which the 8
    // bytes of the record at 0x0900 are added. They start at index 16, and the page keeps its own
    // address 0x0040.
    EXPECT_EQ(pageSizes(), (std::vector<std::uint32_t> { 128, 24 }));
    EXPECT_EQ(mDownload->getPages()[1]->getWordAddress(), 0x0040U);
    EXPECT_EQ(mDownload->getPages()[1]->getByteAt(16), 0xA0);

    // A record that crosses the page size makes the page longer.
    ASSERT_TRUE(readImage(image(0x0000, 3) + kEnd, 20));
    // 20 words are 40 bytes. After two records the page has 32, so the third is still added whole
    // and brings it to 48.
    EXPECT_EQ(pageSizes(), (std::vector<std::uint32_t> { 48 }));

    // No ':' first, or a page size of 0: no page (the update shows its hint).
    ASSERT_TRUE(readImage("x" + kEnd));
    EXPECT_TRUE(pageSizes().empty());
    ASSERT_TRUE(readImage(image(0x0000, 2) + kEnd, 0));
    EXPECT_TRUE(pageSizes().empty());
}

TEST_F(FootFirmware, AFileThatCannotBeUsedWhollyIsRefused)
{
    std::string badDigit = image(0x0000, 2) + kEnd;
    // Index 0 is the colon, 1 to 8 are length, address and type, so index 12 is the second digit
    // of the second data byte.
    badDigit[12] = 'g';
    const std::string tooLong = record(0x0000, bytes(18, 0)) + kEnd;
    // A line has 45 characters with its line end, so 60 keeps record 0 whole and stops 15
    // characters into record 1.
    const std::string cut = image(0x0000, 2).substr(0, 60);
    const std::string odd = record(0x0000, bytes(15, 0)) + kEnd;
    // 17 records are 272 bytes. The case sets 200 words, or 400 bytes, so that they gather in one
    // page and the limit of the page buffer is met instead of the page size.
    const std::string large = image(0x0000, 17) + kEnd;
    // Whole records but no end record: the read fails with the same line as a missing file.
    const std::string unended = image(0x0000, 2);
    struct SCase {
        const char* name;
        // Refers to the strings above, which must therefore outlive the cases.
        const std::string& text;
        std::uint32_t pageWords;
        const char* line;
    };
    const SCase cases[] = {
        { "digit", badDigit, 64,
            "2 Read VSR-Application-Software: page 0 at word address 0x0000: record 0 holds a "
            "character that is not a hexadecimal digit" },
        { "long", tooLong, 64,
            "2 Read VSR-Application-Software: page 0 at word address 0x0000: record 0 is longer "
            "than 16 bytes" },
        { "cut", cut, 64,
            "2 Read VSR-Application-Software: page 0 at word address 0x0000: the file ends inside "
            "record 1" },
        { "odd", odd, 64,
            "2 Read VSR-Application-Software: page 0 at word address 0x0000: it holds an odd number "
            "of bytes (15)" },
        { "large", large, 200,
            "2 Read VSR-Application-Software: page 0 at word address 0x0000: it holds 272 bytes, "
            "more than a page buffer takes" },
        { "unended", unended, 64,
            "2 VSR-foot update software file could not be read. Filename:VSRApplication0103.hex" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readImage(c.text, c.pageWords));
        // No pages may remain from the part read before the error, or a later step could send half
        // an image.
        EXPECT_TRUE(pageSizes().empty());
        EXPECT_TRUE(traced(c.line));
    }
    mFiles.files.erase("VSRApplication0103.hex");
    // Starts as true, so that the false expected below can only come from readFirmware().
    bool read = true;
    onThread([&] { read = mDownload->readFirmware(); });
    EXPECT_FALSE(read);
    EXPECT_TRUE(traced("2 VSR-foot update software file could not be read. Filename:VSRApplication0103.hex"));
}

TEST_F(FootFirmware, AChecksumErrorIsTracedAndTheRecordStillUsed)
{
    // The second record's checksum is one too high. Its bytes still join the page: 32 in all, the
    // last being 0xA0 + 15 = 0xAF.
    ASSERT_TRUE(readImage(image(0x0000, 1) + record(0x0010, bytes(16, 0xA0), 0, 1) + kEnd));
    EXPECT_EQ(pageSizes(), (std::vector<std::uint32_t> { 32 }));
    EXPECT_EQ(mDownload->getPages()[0]->getByteAt(16), 0xA0);
    EXPECT_EQ(mDownload->getPages()[0]->getByteAt(31), 0xAF);
    // Taken once, because both the error and the final line are looked for in it.
    const Lines lines = takeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2 Read VSR-Application-Software: Checksum-error"), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "4 Firmware was read."), lines.end());
}

TEST_F(FootFirmware, APageBufferCarriesThePageAndChecksTheEcho)
{
    const std::vector<std::uint8_t> data = bytes(128, 0);
    ASSERT_TRUE(readImage(image(0x0200, 8) + kEnd));
    // The command keeps a pointer to a page owned elsewhere, so the firmware must not be read
    // again while it is in use.
    mFill->setPage(mDownload->getPages()[0]);
    acceptPage(0x0100, data);
    run(*mFill);
    EXPECT_EQ(mFoot.takeRequests(), (Lines { pageRequest(data) }));
    EXPECT_EQ(pageRequest(data).substr(0, 2), std::string("M\x40"));
    EXPECT_EQ(mLog.take(), (Lines { "done" }));

    // A wrong echo fails at once: the update repeats the page itself.
    mFoot.answerAlways(pageRequest(data), std::string("\x40\x01\x00\x01\x41", 5));
    const int resets = mFoot.resets;
    run(*mFill);
    // One request means no retry by the command; the growing reset count shows that the failure
    // path resets the device.
    EXPECT_EQ(mFoot.takeRequests().size(), 1U);
    EXPECT_EQ(mLog.take(), (Lines { "failed" }));
    EXPECT_GT(mFoot.resets, resets);
}

// Records each message box asked for as its type, a space and the text, so that tests can compare
// plain strings.
class CBoxes : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver {
public:
    void onMessage(const UICI::CMsgUICMessageBoxShow& message) override
    {
        lines.push_back(std::to_string(message.mBoxType) + " " + message.mText);
    }
    std::vector<std::string> lines;
};

// Adds what a whole download needs: a file with one page at word address 0x0100, the foot's
// lasting answers for it, and the box recorder. Read-back answers are left to each test, as they
// are used up word by word.
class FootDownload : public FootFirmware {
protected:
    void destroyParts() override
    {
        mBoxes.reset();
        FootFirmware::destroyParts();
    }
    void SetUp() override
    {
        FootFirmware::SetUp();
        onThread([this] { mBoxes = std::make_unique<CBoxes>(); });
        // Has to match the file written next: both run from 0x10 to 0x8F, and acceptPage() answers
        // only a buffer request with exactly these bytes.
        mData = bytes(128, 0x10);
        writeFile(image(0x0200, 8, 0x10) + kEnd);
        onThread([this] { EXPECT_TRUE(mDownload->isUpdateNecessary(false)); });
        answerAsBootloader();
        acceptPage(0x0100, mData);
        takeLines();
    }
    std::vector<std::uint8_t> mData;
    std::unique_ptr<CBoxes> mBoxes;
};

TEST_F(FootDownload, APageIsErasedWrittenVerifiedAndTheApplicationStartedOnTime)
{
    // The foot first reports its application, so the run has to send 'P' and ask for the mode
    // again before it goes on.
    mFoot.answerOnce("J", "a");
    answerReads(mData);
    run(*mDownload);
    const auto timed = runFor(3000);
    // The address is sent twice, once to fill and write the page and once to start the read-back.
    // After it come 64 'R' requests, one per word of the 128 bytes, and then 'Z'.
    Lines expected { "B", "J", "P", "J", "B", "E", "H", "S", "e", addressRequest(0x0100), "M#130", "m",
        addressRequest(0x0100) };
    expected.insert(expected.end(), 64, "R");
    expected.push_back("Z");
    EXPECT_EQ(names(timed), expected);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    // Stops the test on a different count, since the lines below use fixed indexes.
    ASSERT_EQ(timed.size(), expected.size());
    // 1200 ms after the erase, 160 ms before the buffer, 10 ms before the write.
    EXPECT_EQ(timed[9].second - timed[8].second, 1200);
    EXPECT_EQ(timed[10].second - timed[9].second, 160);
    EXPECT_EQ(timed[11].second - timed[10].second, 10);
    // A finished download keeps no pages, so another run has to read the file again.
    EXPECT_TRUE(mDownload->getPages().empty());
    EXPECT_TRUE(mDownload->isIdle());
}

TEST_F(FootDownload, TwoPagesFollowEachOtherAfterTenMs)
{
    const std::vector<std::uint8_t> second = bytes(32, 0x90);
    writeFile(image(0x0200, 8, 0x10) + image(0x0400, 2, 0x90) + kEnd);
    acceptPage(0x0200, second);
    // Queued in page order, because the read-back starts with the first page.
    answerReads(mData);
    answerReads(second);
    run(*mDownload);
    const auto timed = runFor(3500);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    const Lines got = names(timed);
    ASSERT_GE(got.size(), 14U);
    // The foot is in its bootloader from the start, so only six requests come before the erase.
    // Both pages are written before the first word is read back.
    EXPECT_EQ(Lines(got.begin() + 6, got.begin() + 13),
        (Lines { "e", addressRequest(0x0100), "M#130", "m", addressRequest(0x0200), "M#34", "m" }));
    // The last pause of the first page and the one between pages.
    EXPECT_EQ(timed[10].second - timed[9].second, 20);
    // One read per word: 64 for the first page and 16 for the second, which has 32 bytes.
    EXPECT_EQ(std::count(got.begin(), got.end(), "R"), 64 + 16);
}

TEST_F(FootDownload, TheModeIsAskedFiveTimesAndTheBootloaderStartedFiveTimes)
{
    // Replaces the lasting 'p', so the foot never leaves its application however often it is told
    // to.
    mFoot.answerAlways("J", "a");
    run(*mDownload);
    const Lines got = names(runFor(500));
    EXPECT_EQ(std::count(got.begin(), got.end(), "J"), 5);
    EXPECT_EQ(std::count(got.begin(), got.end(), "P"), 5);
    // Giving up has to come before the erase, so that the foot keeps its application.
    EXPECT_EQ(std::count(got.begin(), got.end(), "e"), 0);
    EXPECT_EQ(mLog.take(), (Lines { "failed" }));
    EXPECT_TRUE(traced("4 cannot switch VSR-Foot from ApplicationMode to BootloaderMode."));
}

TEST_F(FootDownload, PageBuffersAreRepeatedTwiceInTheWholeImage)
{
    // The length has to be given: without it the string would end at the first zero and be empty.
    const std::string wrong("\x00\x00\x00\x00\x00", 5);
    mFoot.answerOnce(pageRequest(mData), wrong);
    mFoot.answerOnce(pageRequest(mData), wrong);
    answerReads(mData);
    run(*mDownload);
    const Lines got = names(runFor(4000));
    // The first try and two repeats; the third gets the lasting good echo from SetUp.
    EXPECT_EQ(std::count(got.begin(), got.end(), "M#130"), 3);
    EXPECT_EQ(mLog.take(), (Lines { "done" }));

    // Three wrong echoes use up the first try and both repeats, so the run fails and no 'm' is
    // sent for a buffer that was not accepted.
    for (int i = 0; i < 3; ++i)
        mFoot.answerOnce(pageRequest(mData), wrong);
    run(*mDownload);
    const Lines again = names(runFor(4000));
    EXPECT_EQ(std::count(again.begin(), again.end(), "M#130"), 3);
    EXPECT_EQ(std::count(again.begin(), again.end(), "m"), 0);
    EXPECT_EQ(mLog.take(), (Lines { "failed" }));
    EXPECT_TRUE(traced("2 CFillBuffer failed."));
}

TEST_F(FootDownload, AWordThatDiffersVerifiesTheImageAgainFromItsFirstWord)
{
    // The first read-back differs at its third word, then all is well.
    std::vector<std::uint8_t> bad = mData;
    // Byte 4 is the low byte of the third word, as words take two bytes each.
    bad[4] ^= 0xFF;
    // Only six bytes, or three answers, are queued, because reading stops at the word that
    // differs. More would be left over and answer the second pass wrongly.
    answerReads(std::vector<std::uint8_t>(bad.begin(), bad.begin() + 6));
    answerReads(mData);
    run(*mDownload);
    const Lines got = names(runFor(3000));
    EXPECT_EQ(mLog.take(), (Lines { "done" }));
    EXPECT_EQ(std::count(got.begin(), got.end(), "R"), 3 + 64);
    // One address request for the write and one for each of the two read-back passes.
    EXPECT_EQ(std::count(got.begin(), got.end(), addressRequest(0x0100)), 3);
    EXPECT_EQ(std::count(got.begin(), got.end(), "M#130"), 1) << "nothing is written again";

    // Three differences end the download.
    for (int i = 0; i < 3; ++i)
        answerReads(std::vector<std::uint8_t>(bad.begin(), bad.begin() + 6));
    run(*mDownload);
    runFor(3000);
    EXPECT_EQ(mLog.take(), (Lines { "failed" }));
    EXPECT_TRUE(traced("2 VerifyData failed."));
}

TEST_F(FootDownload, AFootThatNeverAnswersIsAskedNineTimes)
{
    mFoot.connected = false;
    run(*mDownload);
    const Lines got = names(runFor(2000));
    // Nine requests and no other kind: without an answer the run never gets past its first step.
    EXPECT_EQ(got, Lines(9, "B"));
    EXPECT_EQ(mLog.take(), (Lines { "timeout" }));
}

TEST_F(FootDownload, AFileThatCannotBeUsedIsRefusedBeforeTheErase)
{
    struct SCase {
        const char* name;
        std::string text;
        const char* line;
    };
    const SCase cases[] = {
        { "missing", "", "2 Message: Please check if USB-stick is connected and if update software is on USB-stick." },
        { "long", image(0x0200, 7, 0x10) + record(0x0270, bytes(18, 0)) + kEnd,
            "2 Read VSR-Application-Software: page 0 at word address 0x0100: record 7 is longer than 16 bytes" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        onThread([this] {
            // A refused file leaves the table empty, so the second case has to fill it again to
            // get as far as reading.
            if (mDownload->getUpdateTable().getVersions().empty())
                mDownload->getUpdateTable().addVersion(new ASL::CVsrVersionElement("00.03", "01.00", "01.03"));
        });
        // An empty text stands for a file that does not exist.
        if (c.text.empty())
            mFiles.files.erase("VSRApplication0103.hex");
        else
            writeFile(c.text);
        run(*mDownload);
        const Lines got = names(runFor(500));
        EXPECT_EQ(std::count(got.begin(), got.end(), "e"), 0);
        EXPECT_EQ(mLog.take(), (Lines { "failed" }));
        const Lines lines = takeLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "4 Download failed: Problems in reading from USB-Stick or compatibility of versions."),
            lines.end());
        EXPECT_TRUE(mDownload->getUpdateTable().getVersions().empty()) << "until the table is loaded again";
        // Takes the boxes and leaves the list empty, so the next case also has to show exactly
        // one.
        EXPECT_EQ(std::exchange(mBoxes->lines, {}),
            (Lines { "1 Please check if USB-stick is connected and if update software is on USB-stick." }));
    }
}

TEST_F(FootDownload, PrepareTerminateAbandonsARunningDownloadFirst)
{
    mFoot.reportsSent = false;
    mFoot.connected = false;
    run(*mDownload);
    // A success report that arrives in the middle of the run must not end it.
    onThread([this] { mDownload->commandDone(); });
    EXPECT_TRUE(mDownload->isRunning());
    onThread([this] { mDownload->prepareTerminate({}); });
    EXPECT_TRUE(mDownload->isIdle());
    EXPECT_TRUE(traced("2 DoPrpareTerminate while downloading Vsr-Firmware."));
    // The first call met a running download and brought it to idle; termination is checked after
    // this second one, made from idle.
    onThread([this] { mDownload->prepareTerminate({}); });
    EXPECT_TRUE(mDownload->isTerminationPrepared());
}

} // namespace
