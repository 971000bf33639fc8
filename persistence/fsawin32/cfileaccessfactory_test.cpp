/*
 * Exercises the PC file factory on real temporary folders: readers and writers, private files,
 * folder operations, listings, and the choice of the working directory. The fixture tests use a
 * factory built on a given folder, which leaves the process's current directory alone, and a trace
 * controller that collects the reported assertions. The folder-choice tests need no factory; they
 * call the static functions with hand-made CFolders. That choice remembers its private copy for
 * the whole process, so a test that causes a copy has to remove it again.
 */
#include "persistence/fsawin32/cfileaccessfactory.h"

#include "persistence/fsai/pathconversion.h"
#include "platform/testing/Isolation.h"
#include "platform/testing/TempFolder.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace FSAWin32 {
namespace {

    namespace fs = std::filesystem;

    // Reads with the standard streams, so the check does not depend on the reader under test. A
    // missing file gives an empty string, just as an empty file does.
    std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    class CFileAccessFactoryTest : public ::testing::Test {
    protected:
        // Declared before the factory, which is built from its path; members are destroyed in
        // reverse, so the folder outlives the factory.
        platform::testing::TempDataFolder data;
        CFileAccessFactory factory { data.path() };
        TCSI::CTestTraceController trace;
    };

    TEST_F(CFileAccessFactoryTest, ReaderGoodFlagFollowsTheLastOperation)
    {
        data.folder().write("ten.bin", "0123456789");
        // The factory's constructor made its data folder the root of V:, and the name is found
        // although its case differs.
        auto reader = factory.createReader(nullptr, "V:\\TEN.BIN");
        ASSERT_TRUE(reader->isGood());
        char buffer[16] = {};
        // Taking exactly the ten bytes there are is still a success; the end shows only at the
        // next read, which gets 0 bytes.
        EXPECT_EQ(reader->read(buffer, 10), 10);
        EXPECT_TRUE(reader->isGood());
        EXPECT_EQ(reader->read(buffer, 1), 0);
        EXPECT_FALSE(reader->isGood());
        // A successful seek makes the reader good again after the failed read.
        EXPECT_TRUE(reader->seek(4, SEEK_SET));
        EXPECT_TRUE(reader->isGood());
        EXPECT_EQ(reader->tell(), 4);
        // From position 4 six bytes remain. They are delivered, yet the read counts as failed
        // because eight were asked for.
        EXPECT_EQ(reader->read(buffer, 8), 6);
        EXPECT_FALSE(reader->isGood());

        EXPECT_FALSE(factory.createReader(nullptr, "missing.bin")->isGood());
        // A path that climbs out of the data folder ends like a missing file: a reader object that
        // is not good, not a null pointer.
        EXPECT_FALSE(factory.createReader(nullptr, "..\\..\\etc\\passwd")->isGood());
        fs::create_directory(data / "folder");
        EXPECT_FALSE(factory.createReader(nullptr, "folder")->isGood());
        // Failing to open is an ordinary outcome and reports nothing; only using such a reader
        // does, as the next test shows.
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST_F(CFileAccessFactoryTest, UsingAFileThatIsNotOpenIsReportedWithItsSourceAndLine)
    {
        char buffer[4] = {};
        auto missing = factory.createReader(nullptr, "missing.bin");
        missing->tell();
        missing->read(buffer, 1);
        missing->seek(0, SEEK_SET);
        data.folder().write("one.bin", "1");
        // This file is open, so the report comes from the check of the buffer pointer instead.
        factory.createReader(nullptr, "one.bin")->read(nullptr, 1);
        // The parent folder does not exist, so the writer cannot be opened.
        auto nowhere = factory.createWriter(nullptr, "no folder\\x.bin", true);
        ASSERT_FALSE(nowhere->isGood());
        nowhere->tell();
        nowhere->seek(0, SEEK_SET);
        nowhere->write(buffer, 1);
        // The reports are compared in call order: tell, read and seek on the missing file, the
        // null buffer, then the writer's tell, seek and write. The source names and numbers are
        // part of what is expected.
        EXPECT_EQ(trace.takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> { { "fsawin32\\defaultconfig\\cfilereader", 46 },
                { "fsawin32\\defaultconfig\\cfilereader", 61 }, { "fsawin32\\defaultconfig\\cfilereader", 71 },
                { "fsawin32\\defaultconfig\\cfilereader", 62 }, { "fsawin32\\defaultconfig\\cfilewriter", 49 },
                { "fsawin32\\defaultconfig\\cfilewriter", 79 }, { "fsawin32\\defaultconfig\\cfilewriter", 88 } }));
    }

    TEST_F(CFileAccessFactoryTest, ASecondFactoryIsRefusedAndReported)
    {
        CFileAccessFactory other { data.path() };
        FSAI::IAbstractFactory::registerInstance(&factory);
        // The first registration stays in force, and the attempt adds exactly one report.
        FSAI::IAbstractFactory::registerInstance(&other);
        EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), &factory);
        // Done before the reports are read, which also shows that unregistering the registered
        // factory adds none.
        FSAI::IAbstractFactory::unregisterInstance(&factory);
        EXPECT_EQ(trace.takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> { { "fsai\\defaultconfig\\iabstractfactory", 108 } }));
    }

    TEST_F(CFileAccessFactoryTest, WriterKeepsOrReplacesContents)
    {
        data.folder().write("keep.bin", "abcdef");
        {
            // Without truncation the file is written in place from its start: two bytes over
            // "abcdef" give "XYcdef". The inner block destroys the writer before the contents are
            // read.
            auto writer = factory.createWriter(nullptr, "keep.bin", false);
            ASSERT_TRUE(writer->isGood());
            EXPECT_EQ(writer->write("XY", 2), 2);
        }
        EXPECT_EQ(contents(data / "keep.bin"), "XYcdef");

        {
            // The same mode creates a file that does not exist yet.
            auto writer = factory.createWriter(nullptr, "new.bin", false);
            ASSERT_TRUE(writer->isGood());
            writer->write("n", 1);
        }
        EXPECT_EQ(contents(data / "new.bin"), "n");

        {
            // A truncating writer puts its file in place only when it is destroyed, at the end of
            // this block.
            auto writer = factory.createWriter(nullptr, "keep.bin", true);
            writer->write("123", 3);
            // The old contents stay until the new file is complete.
            EXPECT_EQ(contents(data / "keep.bin"), "XYcdef");
        }
        EXPECT_EQ(contents(data / "keep.bin"), "123");

        {
            auto writer = factory.createWriter(nullptr, "keep.bin", true);
            writer->write("lost", 4);
            // A seek before the start fails and marks the writer as failed, so the four bytes
            // already written are dropped when it is destroyed.
            EXPECT_FALSE(writer->seek(-100, SEEK_SET));
        }
        // A writer that failed leaves the previous file, and no temporary file.
        EXPECT_EQ(contents(data / "keep.bin"), "123");
        int files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data.path()))
            ++files;
        // Just keep.bin and new.bin; a temporary file left behind would make three.
        EXPECT_EQ(files, 2);
    }

    TEST_F(CFileAccessFactoryTest, PrivateFilesAreForTheOwnerAlone)
    {
        data.folder().write("secret.bin", "old");
        // The old file is readable by group and others, to show that the replacement does not take
        // over its mode. The second name covers a file with no predecessor.
        fs::permissions(data / "secret.bin",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        for (const char* name : { "secret.bin", "fresh.bin" }) {
            {
                auto writer = factory.createPrivateWriter(name);
                ASSERT_TRUE(writer->isGood()) << name;
                EXPECT_EQ(writer->write("new", 3), 3);
            }
            EXPECT_EQ(contents(data / name), "new");
            // The mask leaves only the nine permission bits, which must come to 0600.
            EXPECT_EQ(
                fs::status(data / name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
                << name;
        }
    }

    TEST_F(CFileAccessFactoryTest, FoldersFilesAndMoves)
    {
        EXPECT_TRUE(factory.createDirectory("PC_CARD"));
        EXPECT_FALSE(factory.createDirectory("PC_CARD"));
        // Only the last folder of a path is created; a missing parent makes the call fail.
        EXPECT_FALSE(factory.createDirectory("missing\\child"));
        data.folder().write("PC_CARD/a.xml", "a");
        data.folder().write("PC_CARD/b.txt", "b");
        // The path may end in a pattern, and case is ignored in both the folder and the pattern:
        // a.xml matches.
        EXPECT_TRUE(factory.exists("pc_card\\*.XML"));
        EXPECT_FALSE(factory.exists("PC_CARD\\*.bin"));
        EXPECT_TRUE(factory.exists("PC_CARD"));
        // Refused because the folder still holds two files; the same call succeeds below once they
        // are gone.
        EXPECT_FALSE(factory.removeDirectory("PC_CARD"));
        // The factory looks at the attributes first and refuses a folder before any deletion is
        // tried.
        EXPECT_FALSE(factory.deleteFile("PC_CARD"));
        EXPECT_FALSE(factory.deleteFile("PC_CARD\\none.xml"));
        // A move never overwrites. replaceFile depends on this order: it deletes the old file
        // before it moves the new one into place.
        EXPECT_FALSE(factory.moveFile("PC_CARD\\a.xml", "PC_CARD\\b.txt"));
        EXPECT_TRUE(factory.moveFile("PC_CARD\\a.xml", "PC_CARD\\c.xml"));
        EXPECT_TRUE(factory.deleteFile("PC_CARD\\c.xml"));
        EXPECT_TRUE(factory.deleteFile("PC_CARD\\b.txt"));
        EXPECT_TRUE(factory.removeDirectory("PC_CARD"));
        EXPECT_GT(factory.getTotalSpace("ignored"), 0u);
        // The factory does not override these two, so the answers are the base class's defaults.
        EXPECT_EQ(factory.getBootloaderVersion(), "Undefined Bootloader Version");
        EXPECT_EQ(factory.getBootloaderId(), "No Id");
    }

    TEST_F(CFileAccessFactoryTest, EnumeratorListsDotsThenSortedEntries)
    {
        fs::create_directory(data / "empty");
        {
            auto list = factory.createEnumerator("empty");
            std::vector<std::string> names;
            // getNext hands out the current entry and then steps on, so hasMore has to be asked
            // before each call.
            while (list->hasMore())
                names.push_back(list->getNext().name);
            EXPECT_EQ(names, (std::vector<std::string> { ".", ".." }));
            // Past the end the answer is an empty info, not an error.
            EXPECT_EQ(list->getNext().name, "");
        }
        data.folder().write("list/b.bin", "12345");
        data.folder().write("list/A.xml", "");
        fs::create_directory(data / "list" / "sub");
        auto list = factory.createEnumerator("list");
        std::vector<std::pair<std::string, std::uint32_t>> entries;
        std::uint32_t size = 0;
        while (list->hasMore()) {
            const FSAI::CFileInfo info = list->getNext();
            entries.emplace_back(info.name, info.attributes);
            if (info.name == "b.bin")
                size = info.size;
        }
        // Attribute 2 marks the folders, the dot entries included, and 0 the plain files. The
        // files were made with b.bin first, so the listing does not follow the order of creation.
        EXPECT_EQ(entries,
            (std::vector<std::pair<std::string, std::uint32_t>> {
                { ".", 2 }, { "..", 2 }, { "A.xml", 0 }, { "b.bin", 0 }, { "sub", 2 } }));
        EXPECT_EQ(size, 5u);
    }

    TEST(CFileAccessFactoryFolders, WritableAppDataIsUsed)
    {
        platform::testing::TempFolder root;
        fs::create_directory(root / "AppData");
        CFileAccessFactory::CFolders folders;
        folders.appData = root / "AppData";
        folders.baseName = "zelsim";
        // The probe file can be created, so the choice ends there; the two folder callbacks are
        // left unset and are not needed.
        EXPECT_EQ(CFileAccessFactory::chooseWorkingDirectory(folders), root / "AppData");
        EXPECT_TRUE(fs::exists(root / "AppData" / "checkreadwrite.txt"));
    }

    TEST(CFileAccessFactoryFolders, MissingAppDataTakesTheCommonFolder)
    {
        platform::testing::TempFolder root;
        fs::create_directories(root / "common" / "zelsim");
        CFileAccessFactory::CFolders folders;
        folders.appData = root / "AppData";
        folders.baseName = "zelsim";
        folders.commonData = [&] { return std::optional<fs::path>(root / "common"); };
        // AppData was not created, so the choice asks for the common folder, appends the base name
        // and finds that folder.
        EXPECT_EQ(CFileAccessFactory::chooseWorkingDirectory(folders), root / "common" / "zelsim");
        fs::remove(root / "common" / "zelsim");
        // With neither folder there, the probe fails too. AppData is still the answer, because
        // only a folder that exists is replaced by a copy.
        EXPECT_EQ(CFileAccessFactory::chooseWorkingDirectory(folders), root / "AppData");
    }

    TEST(CFileAccessFactoryFolders, AppDataThatCannotBeWrittenIsCopied)
    {
        platform::testing::TempFolder root;
        root.write("AppData/one.xml", "1");
        root.write("AppData/two.bin", "22");
        root.write("AppData/nested/three.txt", "3");
        // The probe file cannot be made where a folder of its name stands.
        fs::create_directory(root / "AppData" / "checkreadwrite.txt");
        CFileAccessFactory::CFolders folders;
        folders.appData = root / "AppData";
        folders.baseName = "zelsim";
        folders.temporary = [&] { return std::optional<fs::path>(root / "tmp"); };
        // Planted in the target to show that it is emptied before the copy is made.
        root.write("tmp/stale.txt", "of an earlier run");
        std::string why;
        EXPECT_EQ(CFileAccessFactory::chooseWorkingDirectory(folders, why), root / "tmp");
        // The reason is written only on failure; after a success the string is as the caller
        // passed it.
        EXPECT_EQ(why, "");
        EXPECT_EQ(contents(root / "tmp" / "one.xml"), "1");
        EXPECT_EQ(contents(root / "tmp" / "two.bin"), "22");
        EXPECT_EQ(contents(root / "tmp" / "nested" / "three.txt"), "3");
        EXPECT_FALSE(fs::exists(root / "tmp" / "stale.txt"));
        // A second choice takes the copy as the run left it.
        root.write("tmp/written.txt", "by the run");
        // The process remembers which AppData it copied and where to, so the folder is returned
        // without copying. A fresh copy would have removed written.txt.
        EXPECT_EQ(CFileAccessFactory::chooseWorkingDirectory(folders), root / "tmp");
        EXPECT_TRUE(fs::exists(root / "tmp" / "written.txt"));
        // Also clears the remembered copy, so the choice below starts anew and later tests in this
        // process do not meet it.
        CFileAccessFactory::removePrivateCopy();
        EXPECT_FALSE(fs::exists(root / "tmp"));
        EXPECT_TRUE(fs::exists(root / "AppData" / "nested" / "three.txt"));

        // What cannot be copied (a pipe) leaves no copy and says so.
        ASSERT_EQ(mkfifo((root / "AppData" / "nested" / "pipe").c_str(), 0600), 0);
        // This overload returns an empty path on failure; the one without a reason would fall back
        // to AppData.
        EXPECT_EQ(CFileAccessFactory::chooseWorkingDirectory(folders, why), fs::path());
        EXPECT_EQ(why,
            "the data folder " + (root / "AppData").string()
                + " cannot be written and cannot be copied "
                  "whole into "
                + (root / "tmp").string());
        EXPECT_FALSE(fs::exists(root / "tmp"));
    }

    TEST(PathConversion, ForwardSlashes)
    {
        // Only the separators change; the case of the names stays.
        std::string path = "PC_CARD\\log\\x.txt";
        FSAI::toForwardSlashes(path);
        EXPECT_EQ(path, "PC_CARD/log/x.txt");
    }

} // namespace
} // namespace FSAWin32
