#include "trace/seri/ifilecontainer.h"

#include "trace/seri/cbufferedfilereader.h"
#include "trace/seri/cbufferedfilewriter.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace SERI {
namespace {

    class CTestContainer : public IFileContainer {
    public:
        void close() override {}
        bool hasEntry(const std::string& name) override { return entries.count(name) != 0; }
        bool createEnumerator(FSAI::CFileEnumeratorPtr&, const std::string&) override { return false; }
        bool openEntry(TReaderPtr& reader, const std::string& name) override
        {
            const auto found = entries.find(name);
            if (found == entries.end())
                return false;
            reader = TReaderPtr(new CTestFileAccess::COwnedReader(found->second));
            return true;
        }
        bool isValid() override { return valid; }

        std::map<std::string, std::string> entries;
        bool valid = true;
    };

    class IFileContainerTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            trace.connected = true;
            IFileContainer::CFactory::getInstance().registerKind(
                "zip",
                [this](const std::string& path) {
                    opened.push_back(path);
                    auto* container = new CTestContainer;
                    container->valid = path.find("broken") == std::string::npos;
                    container->entries["enter.xml"] = "<root><CMsgKICActivateLED><LEDID>4</LEDID>"
                                                      "<Activate>1</Activate></CMsgKICActivateLED></root>";
                    container->entries["bc"] = "bc";
                    return IFileContainer::TContainerPtr(container);
                },
                [this](const std::string& path) { closed.push_back("zip:" + path); });
        }
        void TearDown() override { IFileContainer::CFactory::getInstance().unregisterKind("zip"); }

        static std::string content(IFileContainer::TReaderPtr reader)
        {
            if (reader.isEmpty())
                return "<none>";
            char buffer[256];
            const std::int32_t n = reader->read(buffer, sizeof buffer);
            return std::string(buffer, static_cast<std::size_t>(n));
        }

        TCSI::CTestTraceController trace;
        std::vector<std::string> opened;
        std::vector<std::string> closed;
    };

    TEST_F(IFileContainerTest, MemberPaths)
    {
        auto& factory = IFileContainer::CFactory::getInstance();
        EXPECT_EQ(content(factory.openFile("a.zip|b|c")), "bc");
        EXPECT_EQ(content(factory.openFile("Scripts.ZIP|bc")), "bc");
        EXPECT_EQ(opened.back(), "Scripts.ZIP");
        EXPECT_EQ(content(factory.openFile("scripts.zip|")), "<none>");
        EXPECT_EQ(content(factory.openFile("scripts.zip")), "<none>");
        EXPECT_EQ(content(factory.openFile("scripts.zip|missing.xml")), "<none>");
        EXPECT_EQ(content(factory.openFile("scripts.rar|bc")), "<none>");
        EXPECT_EQ(content(factory.openFile("broken.zip|bc")), "<none>");
    }

    TEST_F(IFileContainerTest, TextFileInputReadsAMember)
    {
        CTestFileAccess files;
        test::CMsgKICActivateLED message;
        CTextFileInput input("scripts.zip|enter.xml", "V:\\any\\folder");
        input.streamObject(message);
        EXPECT_EQ(input.getState(), IStreamer::eGood);
        EXPECT_EQ(message.ledId, 4);
        EXPECT_TRUE(files.opened.empty());
        EXPECT_EQ(opened.back(), "scripts.zip");
    }

    TEST_F(IFileContainerTest, SecondRegistrationAssertsAndKeepsTheFirst)
    {
        IFileContainer::CFactory::getInstance().registerKind(
            "ZIP", [](const std::string&) { return IFileContainer::TContainerPtr(); }, nullptr);
        EXPECT_EQ(trace.assertionCount(), 1u);
        EXPECT_EQ(content(IFileContainer::CFactory::getInstance().openFile("x.zip|bc")), "bc");
    }

    TEST_F(IFileContainerTest, ReleasingWithoutAPathClosesEveryKind)
    {
        auto& factory = IFileContainer::CFactory::getInstance();
        factory.registerKind(
            "tst", [](const std::string&) { return IFileContainer::TContainerPtr(); },
            [this](const std::string& path) { closed.push_back("tst:" + path); });
        factory.releaseContainer("A.Zip");
        EXPECT_EQ(closed, (std::vector<std::string> { "zip:A.Zip" }));
        closed.clear();
        factory.releaseContainer("");
        EXPECT_EQ(closed, (std::vector<std::string> { "tst:", "zip:" }));
        factory.unregisterKind("tst");
    }

    TEST(CBufferedFileReader, WhereItLooksForTheFile)
    {
        CTestFileAccess files;
        files.files["plain.txt"] = "1";
        files.files["folder/x.txt"] = "2";
        EXPECT_TRUE(CBufferedFileReader("plain.txt").isGood());
        EXPECT_EQ(files.opened, (std::vector<std::string> { "plain.txt" }));
        files.opened.clear();
        EXPECT_TRUE(CBufferedFileReader("x.txt", "folder").isGood());
        EXPECT_EQ(files.opened, (std::vector<std::string> { "folder\\x.txt" }));
        files.opened.clear();
        EXPECT_FALSE(CBufferedFileReader("V:\\x.txt", "folder").isGood());
        EXPECT_EQ(files.opened, (std::vector<std::string> { "folder\\V:\\x.txt", "V:\\x.txt" }));
        files.opened.clear();
        EXPECT_FALSE(CBufferedFileReader("v:x.txt").isGood());
        EXPECT_EQ(files.opened, (std::vector<std::string> { "v:x.txt" }));

        // A folder path without the file falls back to the bare name; a
        // folder that is the data drive alone adds nothing; one below it
        // counts as any folder does.
        files.files["x.txt"] = "3";
        files.files["V:/x.txt"] = "4";
        files.files["V:/sub/x.txt"] = "5";
        struct Case {
            const char* folder;
            std::vector<std::string> asked;
            char content;
        };
        for (const Case& c : { Case { "missing", { "missing\\x.txt", "x.txt" }, '3' },
                 Case { "folder\\", { "folder\\x.txt" }, '2' }, Case { "V:\\", { "x.txt" }, '3' },
                 Case { "V:\\sub", { "V:\\sub\\x.txt" }, '5' } }) {
            files.opened.clear();
            CBufferedFileReader reader("x.txt", c.folder);
            EXPECT_EQ(files.opened, c.asked) << c.folder;
            char content = 0;
            reader.readChar(content);
            EXPECT_EQ(content, c.content) << c.folder;
        }
    }

    TEST(CBufferedFileReader, EmptyOrMissingFileIsNotGood)
    {
        CTestFileAccess files;
        files.files["empty.bin"] = "";
        EXPECT_FALSE(CBufferedFileReader("empty.bin", "", CBufferedFileReader::BINARY).isGood());
        EXPECT_FALSE(CBufferedFileReader("empty.bin").isGood());
        EXPECT_FALSE(CBufferedFileReader("missing.bin").isGood());
        CTextFileInput input("missing.xml");
        EXPECT_EQ(input.getState(), IStreamer::eIOError);
    }

    TEST(CBufferedFileReader, BinaryWindowIsRefilled)
    {
        CTestFileAccess files;
        std::string data(10000, '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i & 0xFF);
        files.files["big.bin"] = data;
        CBufferedFileReader reader("big.bin", "", CBufferedFileReader::BINARY);
        ASSERT_TRUE(reader.isGood());
        reader.setPosition(8190);
        std::uint32_t value = 0;
        reader.readULong(value);
        // Bytes 8190..8193 are 0xFE 0xFF 0x00 0x01, little-endian.
        EXPECT_EQ(value, 0x0100FFFEu);
        EXPECT_EQ(reader.getPosition(), 8194u);
        char block[5000];
        EXPECT_EQ(reader.readBlock(block, sizeof block), 1806u);
        EXPECT_EQ(static_cast<unsigned char>(block[0]), 8194 & 0xFF);
        EXPECT_TRUE(reader.isAtEnd());
        value = 7;
        reader.readULong(value);
        EXPECT_EQ(value, 7u);
        EXPECT_FALSE(reader.isGood());
    }

    TEST(CBinaryReader, ByteArrayLongerThanTheFileIsRefused)
    {
        CTestFileAccess files;
        files.files["array.bin"] = std::string("\xFF\xFF\xAA\xAA\x00\x00\x00\x10"
                                               "abc",
            11);
        CBufferedFileReader reader("array.bin", "", CBufferedFileReader::BINARY);
        BTI::CByteArray array;
        reader.readByteArray(array);
        EXPECT_FALSE(reader.isGood());
        EXPECT_EQ(array.getLength(), 0u);
    }

    TEST(CBufferedFileWriter, PassesLargeBlocksToTheFile)
    {
        CTestFileAccess files;
        std::string data;
        {
            CBufferedFileWriter writer(0, "out.bin", true);
            ASSERT_TRUE(writer.isGood());
            for (int i = 0; i < 100000; ++i) {
                writer.writeUChar(static_cast<std::uint8_t>(i));
                data.push_back(static_cast<char>(i));
            }
            EXPECT_EQ(writer.getPosition() <= 100000u, true);
        }
        const auto& blocks = files.blocks["out.bin"];
        ASSERT_GE(blocks.size(), 2u);
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
            EXPECT_GE(blocks[i], 32768) << i;
        EXPECT_EQ(std::accumulate(blocks.begin(), blocks.end(), 0), 100000);
        EXPECT_EQ(files.files["out.bin"], data);
    }

} // namespace
} // namespace SERI
