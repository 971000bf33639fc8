/*
 * Checks the text line writer on its own, and then the controller that collects its lines and
 * writes them to files. The writer tests pass no controller and look only at the line built so
 * far. The controller tests send lines through short-lived writers, settle the queue and request
 * the write either directly or by message. Files land in a temporary data folder, and the number
 * of lines left shows what was written and what was kept.
 */
#include "trace/tcs/clogtofilecontroller.h"

#include "trace/tcs/clogtofilewriter.h"
#include "trace/tcs/tcsregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "platform/os/PathMap.h"
#include "trace/testing/tcstestsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace TCS {
namespace {

    using namespace TCSTest;
    namespace fs = std::filesystem;

    // The expected text shows the less obvious forms: true is 1, the unsigned 32-bit maximum
    // appears as -1, a float has two decimals and a double six.
    TEST(LogToFileWriterTest, FormatsValuesAsText)
    {
        CLogToFileWriter line("run.txt", nullptr);
        line.writeText("a=");
        line.writeLong(5);
        line.writeChar(' ');
        line.writeBool(true);
        line.writeULong(0xFFFFFFFFu);
        line.writeUShort(65535);
        line.writeShort(-2);
        line.writeFloat(1.5f);
        line.writeChar('|');
        line.writeDouble(2.0);
        line.writeUChar('!');
        line.writeString("s");
        EXPECT_EQ(line.getLine(), "a=5 1-165535-21.50|2.000000!s");
    }

    // A line holds at most 511 characters. Text must end by 510: 498 + 12 fits, while 498 + 13 is
    // replaced by the 12 characters of "Buffer full!". At 499 even that notice no longer fits and
    // nothing is added. An oversized writeString adds nothing and gives no notice. Numbers need
    // ten free characters whatever their length, so 123 is written at 501 but not at 502.
    TEST(LogToFileWriterTest, KeepsTheLineWithinItsBuffer)
    {
        struct Case {
            std::size_t used;
            std::function<void(CLogToFileWriter&)> write;
            std::string added;
        };
        const std::string twelve(12, 't');
        const std::vector<Case> cases = {
            { 0, [](CLogToFileWriter& w) { w.writeText(std::string(600, 'x').c_str()); }, "Buffer full!" },
            { 0, [](CLogToFileWriter& w) { w.writeString(std::string(600, 'x')); }, "" },
            { 498, [&](CLogToFileWriter& w) { w.writeText(twelve.c_str()); }, twelve },
            { 498, [&](CLogToFileWriter& w) { w.writeText(std::string(13, 't').c_str()); }, "Buffer full!" },
            { 499, [&](CLogToFileWriter& w) { w.writeText(std::string(13, 't').c_str()); }, "" },
            { 501, [](CLogToFileWriter& w) { w.writeLong(123); }, "123" },
            { 502, [](CLogToFileWriter& w) { w.writeLong(123); }, "" },
            { 502, [](CLogToFileWriter& w) { w.writeFloat(1.0f); }, "" },
            { 510, [](CLogToFileWriter& w) { w.writeChar('c'); }, "c" },
            { 511, [](CLogToFileWriter& w) { w.writeChar('c'); }, "" },
            // A number too long for the room left is cut at the end.
            { 501, [](CLogToFileWriter& w) { w.writeDouble(1e300); }, "1000000000" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.used);
            CLogToFileWriter line("f", nullptr);
            const std::string start(c.used, '.');
            // One string fills up to 500 characters and single characters do the rest, because
            // only writeChar reaches 511. A case with more than 511 used would never leave the
            // loop below.
            if (c.used > 0)
                line.writeString(start.substr(0, std::min<std::size_t>(c.used, 500)));
            while (line.getLine().size() < c.used)
                line.writeChar('.');
            c.write(line);
            EXPECT_EQ(line.getLine().substr(c.used), c.added);
            EXPECT_LE(line.getLine().size(), 511u);
        }
    }

    TEST(LogToFileWriterTest, PathIsThePrefixWithSlashesAndTheName)
    {
        EXPECT_EQ(CLogToFileController::makePath("C:\\logs", "run.txt"), "C:/logs/run.txt");
        EXPECT_EQ(CLogToFileController::makePath("C:/logs/", "run.txt"), "C:/logs/run.txt");
        EXPECT_EQ(CLogToFileController::makePath("", "run.txt"), "run.txt");
        // Backslashes inside the name are converted as well, not just those of the prefix.
        EXPECT_EQ(CLogToFileController::makePath("a\\b\\", "c\\d.txt"), "a/b/c/d.txt");
    }

    class LogToFileControllerTest : public CTcsTest {
    protected:
        void SetUp() override
        {
            CTcsTest::SetUp();
            // The controller is built, started and destroyed on its own thread, and destroyed
            // before the base class ends that thread.
            onThread([this] {
                mController = std::make_unique<CLogToFileController>(mThread.get());
                mController->startBehavior();
            });
        }
        void TearDown() override
        {
            onThread([this] { mController.reset(); });
            CTcsTest::TearDown();
        }
        void line(const std::string& name, const std::string& text)
        {
            // The line is posted when the writer goes out of scope, so it is queued but perhaps
            // not yet stored on return.
            CLogToFileWriter writer(name.c_str(), mController.get());
            writer.writeString(text);
        }
        void write(const std::string& prefix, const std::string& name, bool append)
        {
            // Lets the queued lines reach the list first; otherwise the write could miss them.
            oxf::test::settle();
            onThread([&] { mController->writeLines(prefix, name, append); });
        }

        std::unique_ptr<CLogToFileController> mController;
    };

    TEST_F(LogToFileControllerTest, WriteReplacesAndAppendAdds)
    {
        line("run.txt", "one");
        line("other.txt", "elsewhere");
        line("run.txt", "two");
        write("", "run.txt", false);
        EXPECT_EQ(readFile(dataFile("run.txt")), "one\r\ntwo\r\n");
        // Only the line for other.txt is left: the two for run.txt were removed as they were
        // written.
        EXPECT_EQ(mController->getLineCount(), 1u);

        line("run.txt", "three");
        write("", "run.txt", true);
        EXPECT_EQ(readFile(dataFile("run.txt")), "one\r\ntwo\r\nthree\r\n");

        // "one" to "three" exist only in the file by now, so replacing it leaves "four" alone.
        line("run.txt", "four");
        write("", "run.txt", false);
        EXPECT_EQ(readFile(dataFile("run.txt")), "four\r\n");
        EXPECT_FALSE(fs::exists(dataFile("other.txt")));
    }

    TEST_F(LogToFileControllerTest, AnEmptyNameWritesEveryFileUnderThePrefix)
    {
        fs::create_directory(mData / "logs");
        line("b.txt", "b1");
        line("a.txt", "a1");
        line("b.txt", "b2");
        // A line without a name would name every file again: it is left alone.
        line("", "nameless");
        // The prefix ends in a backslash, which becomes the one separator. The lines of b.txt keep
        // their order although a line for a.txt came between them.
        write("logs\\", "", false);
        EXPECT_EQ(readFile(mData / "logs" / "a.txt"), "a1\r\n");
        EXPECT_EQ(readFile(mData / "logs" / "b.txt"), "b1\r\nb2\r\n");
        EXPECT_EQ(mController->getLineCount(), 1u);
    }

    TEST_F(LogToFileControllerTest, KeepsOnlyTheNewest6000Lines)
    {
        // Posts 0 to 6000, which is 6001 lines; the oldest, "0", is dropped.
        for (int i = 0; i < 6001; ++i)
            line("n.txt", std::to_string(i));
        oxf::test::settle();
        EXPECT_EQ(mController->getLineCount(), 6000u);
        EXPECT_EQ(mController->getLines().front().second, "1");
        EXPECT_EQ(mController->getLines().back().second, "6000");
    }

    TEST_F(LogToFileControllerTest, LongNamesAreNeverMerged)
    {
        // The two names agree in their first 31 characters, so any shortening to that length would
        // put both lines into one file.
        const std::string first = std::string(31, 'n') + "-first.txt";
        const std::string second = std::string(31, 'n') + "-other.txt";
        line(first, "1");
        line(second, "2");
        write("", "", false);
        EXPECT_EQ(readFile(dataFile(first.c_str())), "1\r\n");
        EXPECT_EQ(readFile(dataFile(second.c_str())), "2\r\n");
    }

    TEST_F(LogToFileControllerTest, PathsStayInsideTheSystemsFolders)
    {
        platform::testing::TempFolder drive("zel-drive-c");
        fs::create_directory(drive / "logs");
        // Maps drive C to a temporary folder, so that the first write has a place to go.
        platform::os::setDriveRoot('C', drive.path());
        line("run.txt", "kept");
        write("C:\\logs", "run.txt", false);
        EXPECT_EQ(readFile(drive / "logs" / "run.txt"), "kept\r\n");
        // Takes the mapping away again, which turns the same path into one on an unknown drive.
        platform::os::setDriveRoot('C', {});

        // Neither an unknown drive nor a climb out of the data folder is
        // written; the lines stay for a later request.
        line("run.txt", "again");
        write("C:\\logs", "run.txt", false);
        line("..\\..\\escape.txt", "out");
        write("", "..\\..\\escape.txt", false);
        // Both writes failed to open a file, so "again" and "out" are still stored.
        EXPECT_EQ(mController->getLineCount(), 2u);
        EXPECT_FALSE(fs::exists(mData.path().parent_path() / "escape.txt"));
        EXPECT_FALSE(fs::exists(mData.path().parent_path().parent_path() / "escape.txt"));
        EXPECT_EQ(aborts(), 0);
    }

    TEST_F(LogToFileControllerTest, MessagesEnableAndWrite)
    {
        EXPECT_FALSE(mController->isEnabled());
        onThread([] {
            CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender sender;
            sender.send(true);
        });
        // Messages are handled after send returns, so the flag may be checked only once the queue
        // is empty.
        oxf::test::settle();
        EXPECT_TRUE(mController->isEnabled());

        line("m.txt", "one");
        // The line must be stored before the write request is handled, or the file would lack it.
        oxf::test::settle();
        onThread([] {
            CMsgTCSWriteLogToFile::CMsgTCSWriteLogToFileSender sender;
            sender.send(std::string(), std::string("m.txt"));
        });
        oxf::test::settle();
        EXPECT_EQ(readFile(dataFile("m.txt")), "one\r\n");

        line("m.txt", "two");
        oxf::test::settle();
        // Both messages are sent in one go: switching off right after the append request must not
        // keep "two" from the file.
        onThread([] {
            CMsgTCSAppendLogToFile::CMsgTCSAppendLogToFileSender sender;
            sender.send(std::string(), std::string("m.txt"));
            CMsgTCSEnableLogToFile::CMsgTCSEnableLogToFileSender off;
            off.send(false);
        });
        oxf::test::settle();
        EXPECT_EQ(readFile(dataFile("m.txt")), "one\r\ntwo\r\n");
        EXPECT_FALSE(mController->isEnabled());
    }

} // namespace
} // namespace TCS

namespace TCS {
namespace {

    // The factory finds creators by these exact strings, so renaming a message class without its
    // registered name, or the reverse, shows up here.
    TEST(LogToFileMessagesTest, AreKnownToTheMessageFactoryByName)
    {
        registerMessages();
        for (const char* name : { "CMsgTCSEnableLogToFile", "CMsgTCSWriteLogToFile", "CMsgTCSAppendLogToFile" })
            EXPECT_NE(MSGI::IMsgFactory::getInstance().findCreator(name), nullptr) << name;
    }

} // namespace
} // namespace TCS
