#include "persistence/pla/czipfilecontainer.h"
#include "persistence/pla/czipfilehandler.h"

#include "persistence/testing/cdatafoldertest.h"
#include "trace/seri/ctextfileinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PLA {
namespace {

    using TReaderPtr = SERI::IFileContainer::TReaderPtr;

    // Member bytes 0, 1, 2 ... of the given length.
    std::string counting(std::size_t length)
    {
        std::string text;
        // Byte i is i * 7 % 251, the formula the Python script uses for deflated.bin, so both
        // sides agree without a shared file. The bytes run 0, 7, 14 and so on; index 36 wraps to
        // 252 % 251 = 1.
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>(i * 7 % 251));
        return text;
    }

    class CZIPFileContainerTest : public test::CDataFolderTest {
    protected:
        void SetUp() override
        {
            test::CDataFolderTest::SetUp();
            // Stored and deflated members, and names around the length limit.
            python("z = zipfile.ZipFile('plain.zip', 'w')\n"
                   "z.writestr('enter.xml', '<root/>', zipfile.ZIP_STORED)\n"
                   "z.writestr('ten.bin', '0123456789', zipfile.ZIP_STORED)\n"
                   "z.writestr('deflated.bin', bytes(i * 7 % 251 for i in range(5000)), zipfile.ZIP_DEFLATED)\n"
                   "for n in ['a.xml', 'b.xml', 'a.xml.bak', 'ui_one.png', 'ui_two.png', 'x' * 127 + '', 'y' * 128]:\n"
                   "    z.writestr(n, n, zipfile.ZIP_DEFLATED)\n"
                   "z.close()");
        }

        TReaderPtr open(const std::string& path)
        {
            return SERI::IFileContainer::CFactory::getInstance().openFile(path);
        }

        static std::string readAll(const TReaderPtr& reader, std::int32_t chunk = 4096)
        {
            // An absent member gives a marker text, so that it can't be mistaken for a member that
            // exists but is empty.
            if (reader.isEmpty())
                return "<none>";
            std::string text;
            std::vector<char> buffer(static_cast<std::size_t>(chunk));
            // A read of 0 ends the loop both at the end and after an error, so a damaged member
            // shows up as text that is too short.
            for (std::int32_t n; (n = reader->read(buffer.data(), chunk)) > 0;)
                text.append(buffer.data(), static_cast<std::size_t>(n));
            return text;
        }

        std::vector<std::string> list(const std::string& container, const std::string& pattern)
        {
            std::vector<std::string> names;
            SERI::IFileContainer::TContainerPtr zip
                = SERI::IFileContainer::CFactory::getInstance().getContainer(container);
            FSAI::CFileEnumeratorPtr enumerator;
            if (zip.isEmpty() || !zip->createEnumerator(enumerator, pattern))
                return names;
            while (enumerator->hasMore()) {
                const FSAI::CFileInfo info = enumerator->getNext();
                EXPECT_EQ(info.attributes, CZIPFileContainer::kEntryKind);
                names.push_back(info.name);
            }
            return names;
        }

        // Lives as long as one test: its destructor unregisters the zip kind and drops the
        // containers, so no directory loaded by one test is seen by the next.
        CZIPFileHandler handler;
    };

    TEST_F(CZIPFileContainerTest, MembersAreFoundWithoutRegardToCase)
    {
        EXPECT_EQ(readAll(open("plain.zip|Enter.XML")), "<root/>");
        // The handler looks containers up by lower-cased name, so this spelling shares the entry
        // made for plain.zip.
        EXPECT_EQ(readAll(open("PLAIN.ZIP|enter.xml")), "<root/>");
        EXPECT_EQ(readAll(open("plain.zip|missing.xml")), "<none>");
        EXPECT_EQ(readAll(open("missing.zip|enter.xml")), "<none>");

        CZIPFileContainer container("plain.zip");
        EXPECT_EQ(container.getEntrySize("TEN.bin"), 10u);
        EXPECT_EQ(container.getEntrySize("nothing"), 0u);
        CZIPFileContainer missing("missing.zip");
        EXPECT_FALSE(missing.openContainer());
        EXPECT_FALSE(missing.createEntryEnumerator(""));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CZIPFileContainerTest, PatternsListMatchingMembersInNameOrder)
    {
        // a.xml.bak stays out because the text after the star must end the name. enter.xml was
        // written first but is listed last, which shows the sorting.
        EXPECT_EQ(list("plain.zip", "*.XML"), (std::vector<std::string> { "a.xml", "b.xml", "enter.xml" }));
        EXPECT_EQ(list("plain.zip", "ui_*"), (std::vector<std::string> { "ui_one.png", "ui_two.png" }));
        EXPECT_EQ(list("plain.zip", "ten.bin"), (std::vector<std::string> { "ten.bin" }));
        // The set-up writes ten members: three singly and seven in the loop. The name of 128 bytes
        // is left out, which leaves nine.
        EXPECT_EQ(list("plain.zip", "").size(), 9u);
    }

    TEST_F(CZIPFileContainerTest, NamesOfOneHundredAndTwentyEightBytesAreSkipped)
    {
        // Each of these members holds its own name as data, so the upper-case request must still
        // return lower-case text.
        EXPECT_EQ(readAll(open("plain.zip|" + std::string(127, 'X'))), std::string(127, 'x'));
        EXPECT_EQ(readAll(open("plain.zip|" + std::string(128, 'y'))), "<none>");
        EXPECT_TRUE(traced("member name of 128 bytes skipped"));
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CZIPFileContainerTest, AStoredMemberIsReadInPieces)
    {
        TReaderPtr reader = open("plain.zip|ten.bin");
        ASSERT_FALSE(reader.isEmpty());
        char buffer[4];
        std::vector<std::int32_t> pieces;
        for (int i = 0; i < 4; ++i)
            pieces.push_back(reader->read(buffer, 4));
        // Ten bytes in steps of four give 4, 4 and 2. The position then equals the size, so the
        // fourth read returns 0 and isGood() is false without any damage.
        EXPECT_EQ(pieces, (std::vector<std::int32_t> { 4, 4, 2, 0 }));
        EXPECT_FALSE(reader->isGood());
    }

    TEST_F(CZIPFileContainerTest, SeekingInADeflatedMemberReadsFromMemory)
    {
        TReaderPtr reader = open("plain.zip|deflated.bin");
        ASSERT_FALSE(reader.isEmpty());
        // Seeking before the first read puts the position at 5 while nothing has been produced, so
        // the next read unpacks the whole member and copies bytes 5 to 7 from memory.
        ASSERT_TRUE(reader->seek(5, SEEK_SET));
        char buffer[3];
        ASSERT_EQ(reader->read(buffer, 3), 3);
        EXPECT_EQ(std::string(buffer, 3), counting(8).substr(5));
        EXPECT_EQ(reader->tell(), 8);

        // Back to the start after the end, and the size through the end.
        reader->seek(0, SEEK_END);
        EXPECT_EQ(reader->tell(), 5000);
        reader->seek(0, SEEK_SET);
        // This reader still serves from its unpacked copy: fifteen reads of 333 bytes make 4995,
        // and the last gives 5.
        EXPECT_TRUE(readAll(reader, 333) == counting(5000));
        // A fresh reader inflates in sequence instead, so the CRC is carried across many reads of
        // 77 bytes and checked at the last one.
        EXPECT_TRUE(readAll(open("plain.zip|deflated.bin"), 77) == counting(5000));
    }

    TEST_F(CZIPFileContainerTest, AnArchiveBehindOtherDataIsRead)
    {
        write("prefix", std::string(1000, 'P'));
        // The offsets stored in the archive don't count the prefix, so all data now lie 1000 bytes
        // further on than recorded.
        ASSERT_TRUE(shell("cat prefix plain.zip > prefixed.zip"));
        EXPECT_EQ(readAll(open("prefixed.zip|enter.xml")), "<root/>");
        EXPECT_TRUE(readAll(open("prefixed.zip|deflated.bin")) == counting(5000));
    }

    TEST_F(CZIPFileContainerTest, MembersOfTheZipToolArePlacedByTheirLocalHeaders)
    {
        write("tool/one.txt", "first member\n");
        write("tool/two.bin", counting(3000));
        write("tool/three.txt", std::string(5000, 'z'));
        ASSERT_TRUE(shell("cd tool && zip -q ../tool.zip one.txt two.bin three.txt"));
        // The tool's local extra field is longer than the central one.
        EXPECT_EQ(python("z = open('tool.zip', 'rb').read()\n"
                         "c = z.find(b'PK\\x01\\x02')\n"
                         "print(struct.unpack_from('<H', z, 28)[0] > struct.unpack_from('<H', z, c + 30)[0], end='')"),
            "True");
        // With the shorter central extra length, the computed data start would fall before the
        // real one, and these comparisons would fail.
        EXPECT_EQ(readAll(open("tool.zip|one.txt")), "first member\n");
        EXPECT_TRUE(readAll(open("tool.zip|two.bin")) == counting(3000));
        EXPECT_TRUE(readAll(open("tool.zip|three.txt")) == std::string(5000, 'z'));
    }

    TEST_F(CZIPFileContainerTest, DamagedArchivesAreRefusedOrLoseTheDamagedMember)
    {
        // A wrong central directory signature refuses the whole archive.
        python("d = bytearray(open('plain.zip', 'rb').read())\n"
               "d[d.find(b'PK\\x01\\x02')] = 0x51\n"
               "open('badcentral.zip', 'wb').write(d)");
        EXPECT_EQ(readAll(open("badcentral.zip|enter.xml")), "<none>");
        EXPECT_TRUE(traced("badcentral.zip refused: bad central directory signature"));

        // A member announcing more than 64 MiB is left out.
        python("z = zipfile.ZipFile('huge.zip', 'w')\n"
               "z.writestr('small.txt', 'ok')\n"
               "z.writestr('huge.bin', 'x')\n"
               "z.close()\n"
               "d = bytearray(open('huge.zip', 'rb').read())\n"
               "c = d.rfind(b'PK\\x01\\x02')\n"
               "struct.pack_into('<I', d, c + 24, 0x4000001)\n"
               "open('huge.zip', 'wb').write(d)");
        // 0x4000001 is 67108865, one byte above the limit of 64 * 1024 * 1024. The patch hits the
        // last central header, which is huge.bin's, so small.txt stays readable.
        EXPECT_EQ(readAll(open("huge.zip|huge.bin")), "<none>");
        EXPECT_EQ(readAll(open("huge.zip|small.txt")), "ok");

        // A member whose bytes do not give its CRC-32 fails its last read.
        python("d = bytearray(open('plain.zip', 'rb').read())\n"
               "d[d.find(b'0123456789')] = ord('X')\n"
               "open('badcrc.zip', 'wb').write(d)");
        TReaderPtr reader = open("badcrc.zip|ten.bin");
        ASSERT_FALSE(reader.isEmpty());
        char buffer[16];
        // All ten bytes arrive in this one read, so the mismatch is found at once and 0 is
        // returned. With a buffer of 4 the first two reads would still deliver, and the third
        // would fail.
        EXPECT_EQ(reader->read(buffer, 16), 0);
        EXPECT_FALSE(reader->isGood());

        // An end record that is missing, and a file that is no archive.
        write("empty.zip", "");
        write("text.zip", std::string(100, 't'));
        EXPECT_EQ(readAll(open("empty.zip|a")), "<none>");
        EXPECT_EQ(readAll(open("text.zip|a")), "<none>");
        EXPECT_EQ(assertions(), 0u);
    }

    TEST_F(CZIPFileContainerTest, ClosingDropsTheDirectoryAndAReaderOutlivesIt)
    {
        TReaderPtr reader = open("plain.zip|deflated.bin");
        SERI::IFileContainer::CFactory::getInstance().releaseContainer("");
        // The reader has its own file reader and a copy of the member's placement, so it doesn't
        // need the dropped directory.
        EXPECT_TRUE(readAll(reader) == counting(5000));
        // The archive is read again at the next use.
        python("z = zipfile.ZipFile('plain.zip', 'a')\nz.writestr('late.txt', 'late')\nz.close()");
        // A directory kept from before the append would not list late.txt, so finding it proves
        // the reload.
        EXPECT_EQ(readAll(open("plain.zip|late.txt")), "late");
    }

    TEST_F(CZIPFileContainerTest, ScriptsReadThroughTheContainerAddressing)
    {
        SERI::test::registerFormClasses();
        python(
            "z = zipfile.ZipFile('scripts.zip', 'w', zipfile.ZIP_DEFLATED)\n"
            "z.writestr('led.xml', '<root>\\r\\n  <CMsgKICActivateLED ID=\"3\" VERSION=\"0\">\\r\\n"
            "    <LEDID>7</LEDID>\\r\\n    <Activate>1</Activate>\\r\\n  </CMsgKICActivateLED>\\r\\n</root>\\r\\n')\n"
            "z.close()");
        SERI::test::CMsgKICActivateLED message;
        // The script is a deflated member asked for in another case, so the text input has to go
        // through the container to find it.
        SERI::CTextFileInput input("scripts.zip|LED.xml", "");
        input.streamObject(message);
        EXPECT_EQ(input.getState(), SERI::IStreamer::eGood);
        EXPECT_EQ(message.ledId, 7);
        EXPECT_TRUE(message.active);
    }

} // namespace
} // namespace PLA
