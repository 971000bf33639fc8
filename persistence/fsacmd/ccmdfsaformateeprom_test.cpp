#include "persistence/fsacmd/ccmdfsaformateeprom.h"

#include "frame/testing/cthmtestenvironment.h"
#include "messaging/cmdi/cmdicommands.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/msgi/imsgchannel.h"
#include "persistence/fsacmd/ccmdfsadirectorymake.h"
#include "persistence/fsacmd/fsacmdregistration.h"
#include "persistence/fsacmd/fsacmdtrace.h"
#include "persistence/fsai/ieepromdevice.h"
#include "trace/seri/cobj2xmlenvstreamer.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/ctestfilecontainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace FSACmd {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // A 4096-byte image whose header words live in a table of their own; the
    // counter record (words 4 to 12) cannot be read as words.
    class CTestEeprom : public FSAI::IEepromDevice {
    public:
        static constexpr std::int32_t kSize = 4096;

        CTestEeprom()
            : image(kSize, '\x5A')
        {
            registerInstance(this);
        }

        bool format() override
        {
            ++transfers;
            image.assign(kSize, '\xFF');
            return true;
        }
        std::int32_t getSize() override { return kSize; }
        bool readHeaderWord(std::int32_t index, std::uint32_t& value) override
        {
            ++transfers;
            if (index < 0 || index >= 63 || (index >= 4 && index <= 12))
                return false;
            value = words[static_cast<std::size_t>(index)];
            return true;
        }
        bool writeHeaderWord(std::int32_t index, std::uint32_t value) override
        {
            ++transfers;
            if (index < 0 || index >= 63)
                return false;
            words[static_cast<std::size_t>(index)] = value;
            return true;
        }
        bool readRaw(std::int32_t address, void* buffer, std::int32_t count) override
        {
            ++transfers;
            if (address < 0 || address + count > kSize)
                return false;
            image.copy(static_cast<char*>(buffer), static_cast<std::size_t>(count), static_cast<std::size_t>(address));
            return true;
        }
        bool writeRaw(std::int32_t address, const void* data, std::int32_t count) override
        {
            ++transfers;
            if (address < 0 || address + count > kSize)
                return false;
            image.replace(static_cast<std::size_t>(address), static_cast<std::size_t>(count),
                static_cast<const char*>(data), static_cast<std::size_t>(count));
            return true;
        }
        bool readParamData(std::string&) override { return false; }
        bool readSerialNumber(std::uint32_t&) override { return false; }
        bool readServiceData(std::int32_t, std::string&, std::int32_t) override { return false; }
        bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime&) override { return false; }
        bool writeParamData(const std::string&) override { return false; }
        bool writeSerialNumber(std::uint32_t) override { return false; }
        bool writeServiceData(std::int32_t, const std::string&) override { return false; }
        bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime&, bool) override
        {
            return false;
        }

        std::string image;
        std::array<std::uint32_t, 63> words {};
        int transfers = 0;
    };

    class FileSystemCommandsTest : public THM::CThmTestEnvironment, public CMDITest::CScriptText {
    protected:
        void SetUp() override
        {
            THM::CThmTestEnvironment::SetUp();
            MSGI::IMsgChannel::resetMessaging();
            MSGI::IMsgChannel::startMessaging();
            files = std::make_unique<SERI::CTestFileAccess>();
            zip = std::make_unique<SERI::CTestContainers>();
            eeprom = std::make_unique<CTestEeprom>();
            sessions = std::make_unique<CMDITest::CScriptSessions>("CSI");
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            registerCommands();
        }
        void TearDown() override
        {
            sessions.reset();
            eeprom.reset();
            zip.reset();
            files.reset();
            getTraceArea().resetLevel();
            EXPECT_EQ(assertionCount(), 0u);
            MSGI::IMsgChannel::resetMessaging();
            THM::CThmTestEnvironment::TearDown();
        }

        // The result of a script of the one command.
        std::string run(const std::string& command) { return sessions->start(script({ command })).result(); }

        static std::string path(const std::string& file) { return text("Path", file); }
        static std::string readFixed(std::int32_t address)
        {
            return element(
                "CCmdFSAEepromReadFixedData", value("Address", std::to_string(address)) + text("Variable", "w"));
        }
        static std::string writeFixed(std::int32_t address, std::int32_t data)
        {
            return element("CCmdFSAEepromWriteFixedData",
                value("Address", std::to_string(address)) + value("Data", std::to_string(data)));
        }
        static std::string writeFile(
            const std::string& file, const std::vector<std::int32_t>& data, const std::string& truncate = "")
        {
            std::string values;
            for (std::int32_t v : data)
                values += (values.empty() ? "" : " ") + std::to_string(v);
            return element("CCmdFSAWriteFile", path(file) + value("Flash", "1") + value("Data", values) + truncate);
        }
        static std::string backup(const char* type, const std::string& file)
        {
            return element(type, path(file) + value("Flash", "1"));
        }

        std::unique_ptr<SERI::CTestFileAccess> files;
        std::unique_ptr<SERI::CTestContainers> zip;
        std::unique_ptr<CTestEeprom> eeprom;
        std::unique_ptr<CMDITest::CScriptSessions> sessions;
    };

    // Each class by its name, with its attributes in order and their initial
    // values.
    TEST_F(FileSystemCommandsTest, EveryCommandIsMadeByItsNameWithItsDefaults)
    {
        struct CExpected {
            const char* name;
            const char* attributes;
        } const expected[] = {
            { "CCmdFSADirectoryMake", "<Path></Path>" },
            { "CCmdFSAEEpromBackupRestore", "<Path></Path><Flash>1</Flash>" },
            { "CCmdFSAEEpromBackupSave", "<Path></Path><Flash>1</Flash>" },
            { "CCmdFSAEepromReadFixedData", "<Address>255</Address><Variable></Variable>" },
            { "CCmdFSAEepromWriteFixedData", "<Address>255</Address><Data>0</Data>" },
            { "CCmdFSAFormatEeprom", "" },
            { "CCmdFSAGetSpaceInfo", "<TotalSpace></TotalSpace><FreeSpace></FreeSpace>" },
            { "CCmdFSAListDirectory", "<Path></Path>" },
            { "CCmdFSAWriteFile", "<Path></Path><Flash>1</Flash><Data></Data>" },
        };
        for (const CExpected& e : expected) {
            SCOPED_TRACE(e.name);
            std::unique_ptr<CMDI::ICmd> command(CMDI::ICmdFactory::getInstance().createCommand(e.name));
            ASSERT_NE(command, nullptr);
            EXPECT_STREQ(command->getClassName(), e.name);
            std::string out;
            SERI::CStringBufferWriter writer(out);
            SERI::CObj2XMLENVStreamer streamer(&writer);
            streamer.streamObject(*command);
            writer.flush();
            std::string flat;
            for (char c : out)
                if (c != '\r' && c != '\n' && c != ' ')
                    flat += c;
            EXPECT_NE(flat.find(std::string(e.attributes)), std::string::npos) << flat;
        }
        EXPECT_EQ(getProgramPath(), "V:\\");
    }

    TEST_F(FileSystemCommandsTest, FixedDataReachesTheHeaderWordsOnly)
    {
        eeprom->words[62] = 1234;
        CMDITest::CScriptRun& read = sessions->start(script({ readFixed(62) }));
        EXPECT_EQ(read.result(), "successful");
        EXPECT_EQ(read.variable("w"), 1234.0) << "the parameter data's length";
        for (std::int32_t address : { 63, 255, -1 }) {
            SCOPED_TRACE(address);
            const int before = eeprom->transfers;
            EXPECT_EQ(run(readFixed(address)), "failed");
            EXPECT_EQ(run(writeFixed(address, 1)), "failed");
            EXPECT_EQ(eeprom->transfers, before) << "no transfer";
        }
        EXPECT_EQ(run(readFixed(5)), "failed") << "the counter record";
        EXPECT_EQ(run(writeFixed(5, 77)), "successful");
        EXPECT_EQ(eeprom->words[5], 77u);
        eeprom.reset();
        EXPECT_EQ(run(readFixed(62)), "failed") << "no device";
        EXPECT_EQ(run(element("CCmdFSAFormatEeprom")), "failed");
    }

    TEST_F(FileSystemCommandsTest, FormatClearsTheImage)
    {
        EXPECT_EQ(run(element("CCmdFSAFormatEeprom")), "successful");
        EXPECT_EQ(eeprom->image, std::string(CTestEeprom::kSize, '\xFF'));
    }

    TEST_F(FileSystemCommandsTest, WriteFileWritesTheLowBytesInBlocks)
    {
        std::vector<std::int32_t> data(5000);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = 0x100 * static_cast<std::int32_t>(i) + static_cast<std::int32_t>(i % 251);
        EXPECT_EQ(run(writeFile("V:\\\\out.bin", data)), "successful");
        EXPECT_THAT(files->blocks["V:/out.bin"], ElementsAre(4096, 904));
        const std::string& written = files->files["V:/out.bin"];
        ASSERT_EQ(written.size(), 5000u);
        EXPECT_EQ(static_cast<unsigned char>(written[4999]), 4999 % 251);

        EXPECT_EQ(run(writeFile("V:\\\\empty.bin", {})), "successful");
        EXPECT_EQ(files->files.count("V:/empty.bin"), 1u);
        EXPECT_THAT(files->blocks["V:/empty.bin"], IsEmpty());

        files->files["V:/keep.bin"] = "abcdef";
        EXPECT_EQ(run(writeFile("V:\\\\keep.bin", { 'X', 'Y' }, value("Truncate", "0"))), "successful");
        EXPECT_EQ(files->files["V:/keep.bin"], "XYcdef");
        EXPECT_EQ(run(writeFile("V:\\\\keep.bin", { 'Z' })), "successful");
        EXPECT_EQ(files->files["V:/keep.bin"], "Z") << "truncated by default";
    }

    TEST_F(FileSystemCommandsTest, WriteFileFailsUnlessEveryByteIsWritten)
    {
        files->refuseWriters = true;
        EXPECT_EQ(run(writeFile("V:\\\\out.bin", { 1 })), "failed");
        files->refuseWriters = false;
        files->failWritesAfter = 4096;
        EXPECT_EQ(run(writeFile("V:\\\\out.bin", std::vector<std::int32_t>(5000, 1))), "failed");
    }

    TEST_F(FileSystemCommandsTest, BackupSavesTheWholeImage)
    {
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupSave", "V:\\\\eeprom.bin")), "successful");
        EXPECT_EQ(files->files["V:/eeprom.bin"], eeprom->image);
        files->failWritesAfter = 100;
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupSave", "V:\\\\short.bin")), "failed") << "a backup that lost bytes";
        files->failWritesAfter = -1;
        files->refuseWriters = true;
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupSave", "V:\\\\eeprom.bin")), "failed");
    }

    TEST_F(FileSystemCommandsTest, RestoreTakesAFileOfExactlyTheImagesSize)
    {
        const std::string before = eeprom->image;
        files->files["V:/short.bin"] = std::string(CTestEeprom::kSize - 1, 'a');
        files->files["V:/long.bin"] = std::string(CTestEeprom::kSize + 1, 'b');
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupRestore", "V:\\\\short.bin")), "failed");
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupRestore", "V:\\\\long.bin")), "failed");
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupRestore", "V:\\\\missing.bin")), "failed");
        EXPECT_EQ(eeprom->image, before);

        zip->containers["img.zip"] = { { "eeprom.bin", std::string(CTestEeprom::kSize, 'c') } };
        EXPECT_EQ(run(backup("CCmdFSAEEpromBackupRestore", "img.zip|eeprom.bin")), "successful");
        EXPECT_EQ(eeprom->image, std::string(CTestEeprom::kSize, 'c'));
    }

    TEST_F(FileSystemCommandsTest, SpaceInfoSetsBothVariables)
    {
        files->totalSpace = 8000000000ULL;
        files->freeSpace = 1234567;
        CMDITest::CScriptRun& space = sessions->start(
            script({ element("CCmdFSAGetSpaceInfo", text("TotalSpace", "total") + text("FreeSpace", "free")) }));
        EXPECT_EQ(space.result(), "successful");
        EXPECT_EQ(space.variable("total"), 8000000000.0);
        EXPECT_EQ(space.variable("free"), 1234567.0);
    }

    TEST_F(FileSystemCommandsTest, FoldersAreMadeAndListed)
    {
        getTraceArea().setLevel(TCSI::eTraceInfo);
        EXPECT_EQ(run(element("CCmdFSADirectoryMake", path("V:\\\\logs"))), "successful");
        EXPECT_EQ(run(element("CCmdFSADirectoryMake", path("V:\\\\logs"))), "failed") << "it is there";
        files->folders["V:/logs"] = { { 0, "a.txt", 12 }, { FSAI::CFileInfo::FOLDER, "old", 0 } };
        EXPECT_EQ(run(element("CCmdFSAListDirectory", path("V:\\\\logs"))), "successful");
        EXPECT_THAT(texts("FSACmd"), ElementsAre("a.txt 12", "old (Folder) 0"));
        EXPECT_EQ(run(element("CCmdFSAListDirectory", path("V:\\\\nowhere"))), "failed");
    }

} // namespace
} // namespace FSACmd
