/*
 * Checks the helpers that the XML streamers build on: choosing a file form from a name, writing
 * and reading plain values, Base64, splitting, copying files and writing XML fragments. Results
 * are compared character by character, because a reader has to take back exactly what a writer
 * puts down, down to the blank after a number. Test doubles for files and trace let the tests see
 * block sizes and leftover temporary files, and require that bad input raises no assertion.
 */
#include "trace/seri/cutilities.h"

#include "frame/bti/cbytearray.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

namespace SERI {
namespace {

    TEST(CTextFileOutput, FormFollowsTheName)
    {
        // The last ending decides: xml gives 2 in either letter case, txt gives 1, and another
        // ending or none gives 3. So a.xml.bak is 3 although it contains .xml.
        const std::pair<const char*, int> cases[] = {
            { "ThreadOwnerData.xml", 2 },
            { "log.txt", 1 },
            { "sewhistory.bin", 3 },
            { "noending", 3 },
            { "BACKUP.XML", 2 },
            { "xmlfile.xml", 2 },
            { "a.xml.bak", 3 },
            { "V:\\scripts.zip|enter.xml", 2 },
        };
        for (const auto& [name, form] : cases)
            EXPECT_EQ(CTextFileOutput::formOf(name), form) << name;
    }

    TEST(CStringBufferWriter, NumberTexts)
    {
        std::string text;
        {
            CStringBufferWriter writer(text);
            writer.writeLong(-5).writeUShort(7).writeBool(true).writeFloat(1.5f).writeDouble(1.5);
            writer.writeULong(4000000000u).writeShort(-2).writeChar('c').writeUChar('d');
            writer.writeString("a\"b\\c");
            writer.writeString("");
        }
        // A number is followed by one blank, a character by nothing, and a string stands in quotes
        // with a backslash before an inner quote or backslash. The last two quotes are the empty
        // string, which therefore stays visible in the text.
        EXPECT_EQ(text, "-5 7 1 1.500000e+00 1.500000e+00 4000000000 -2 cd\"a\\\"b\\\\c\"\"\"");
    }

    TEST(CStringBufferReader, ReadsWhatTheWriterWrote)
    {
        const std::string text = "-5 7 1 1.500000e+00 4000000000 -2 cd\"a\\\"b\\\\c\" 0x10";
        CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
        std::int32_t l = 0;
        std::uint16_t us = 0;
        bool b = false;
        double d = 0;
        std::uint32_t ul = 0;
        std::int16_t s = 0;
        char c = 0;
        std::uint8_t uc = 0;
        std::string str;
        std::int32_t hex = 0;
        reader.readLong(l).readUShort(us).readBool(b).readDouble(d).readULong(ul).readShort(s);
        // A number leaves the blank behind it unread, so this call takes the blank after -2 and
        // the next one takes the c.
        reader.readChar(c);
        reader.readChar(c).readUChar(uc).readString(str).readLong(hex);
        EXPECT_EQ(l, -5);
        EXPECT_EQ(us, 7);
        EXPECT_TRUE(b);
        EXPECT_DOUBLE_EQ(d, 1.5);
        EXPECT_EQ(ul, 4000000000u);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(c, 'c');
        EXPECT_EQ(uc, 'd');
        EXPECT_EQ(str, "a\"b\\c");
        EXPECT_EQ(hex, 16);
        EXPECT_TRUE(reader.isAtEnd());
        // Reaching the end already makes the reader not good, although the last value converted to
        // 16. A false isGood alone therefore does not mean that a value is wrong.
        EXPECT_FALSE(reader.isGood());
    }

    TEST(CStringBufferReader, TextThatDoesNotConvertIsADataError)
    {
        TCSI::CTestTraceController trace;
        trace.connected = true;
        const std::string text = "  abc";
        CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
        std::int32_t value = 9;
        reader.readLong(value);
        EXPECT_EQ(value, 9);
        // A failed conversion gives back the two leading blanks as well and leaves the variable at
        // its old value.
        EXPECT_EQ(reader.getPosition(), 0u);
        EXPECT_FALSE(reader.isGood());
        EXPECT_TRUE(reader.hasFailed());

        const std::string end = "12";
        CStringBufferReader atEnd(end.c_str(), 2);
        atEnd.readLong(value);
        EXPECT_EQ(value, 12);
        atEnd.readLong(value);
        EXPECT_EQ(value, 12);
        EXPECT_EQ(atEnd.getPosition(), 2u);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST(CUtilities, Base64Lines)
    {
        // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, exactly one full line,
        // so no line break follows. With 58 bytes the break sits at 76 and 77.
        std::string bytes57(57, '\x5A');
        std::string text;
        CUtilities::encodeBase64(reinterpret_cast<const std::uint8_t*>(bytes57.data()), 57, text);
        EXPECT_EQ(text.size(), 76u);
        EXPECT_EQ(text.find('\r'), std::string::npos);

        std::string bytes58(58, '\x01');
        text.clear();
        CUtilities::encodeBase64(reinterpret_cast<const std::uint8_t*>(bytes58.data()), 58, text);
        EXPECT_EQ(text.substr(76, 2), "\r\n");
        EXPECT_EQ(text.substr(78), "AQ==");

        BTI::CByteArray decoded;
        EXPECT_EQ(CUtilities::decodeBase64(text, decoded), 58);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.getData()), 58), bytes58);

        std::string abc;
        CUtilities::encodeBase64(reinterpret_cast<const std::uint8_t*>("abc"), 3, abc);
        EXPECT_EQ(abc, "YWJj");
        EXPECT_EQ(CUtilities::decodeBase64(" Y W\r\nJj ", decoded), 3);
    }

    TEST(CUtilities, BadBase64IsRefusedWithoutAssertion)
    {
        TCSI::CTestTraceController trace;
        BTI::CByteArray decoded(1);
        // Three characters do not fill a group of four, and the next text holds two bytes outside
        // the Base64 alphabet. Both are refused with -1, and the array keeps its length of 1.
        EXPECT_EQ(CUtilities::decodeBase64("YWJ", decoded), -1);
        EXPECT_EQ(CUtilities::decodeBase64("YW\xC3\xA9J", decoded), -1);
        EXPECT_EQ(decoded.getLength(), 1u);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

    TEST(CUtilities, Split)
    {
        struct Case {
            const char* text;
            bool result;
            std::vector<std::string> pieces;
        };
        // The result is true when text follows the last separator. For "a|" the piece in front is
        // still delivered although the result is false, and "ab" delivers no piece at all, not
        // even the whole text.
        const Case cases[] = {
            { "a|b", true, { "a", "b" } },
            { "a|", false, { "a" } },
            { "|b", true, { "", "b" } },
            { "a||b", true, { "a", "", "b" } },
            { "ab", false, {} },
        };
        for (const Case& c : cases) {
            std::vector<std::string> list;
            EXPECT_EQ(CUtilities::split(c.text, "|", list), c.result) << c.text;
            EXPECT_EQ(list, c.pieces) << c.text;
        }
        // New pieces are appended: the x already in the list plus a and b make 3.
        std::vector<std::string> kept { "x" };
        EXPECT_TRUE(CUtilities::split("a|b", "|", kept));
        EXPECT_EQ(kept.size(), 3u);
    }

    TEST(CUtilities, CopyFileInBlocksOf4096)
    {
        CTestFileAccess files;
        std::string data(10000, '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7);
        files.files["from.bin"] = data;
        EXPECT_TRUE(CUtilities::copyFile("from.bin", "to.bin"));
        EXPECT_EQ(files.files["to.bin"], data);
        // 10000 bytes are 4096 + 4096 + 1808. The blocks are recorded under the .tmp name because
        // the copy is written there first and appears under its final name afterwards.
        EXPECT_EQ(files.blocks["to.bin.tmp"], (std::vector<std::int32_t> { 4096, 4096, 1808 }));
        EXPECT_FALSE(CUtilities::copyFile("missing.bin", "other.bin"));
        files.refuseWriters = true;
        EXPECT_FALSE(CUtilities::copyFile("from.bin", "third.bin"));
    }

    TEST(CUtilities, ACopyThatFailsLeavesItsTargetAsItWas)
    {
        CTestFileAccess files;
        files.files["from.bin"] = std::string(10000, 'n');
        files.files["kept.bin"] = "old";
        files.failWritesAfter = 5000;
        // The first source does not exist, the second fails while it is being copied. In both
        // cases an existing target keeps its content, a new one does not appear and no temporary
        // file stays behind.
        for (const char* source : { "missing.bin", "from.bin" }) {
            SCOPED_TRACE(source);
            EXPECT_FALSE(CUtilities::copyFile(source, "kept.bin"));
            EXPECT_FALSE(CUtilities::copyFile(source, "absent.bin"));
            EXPECT_EQ(files.files["kept.bin"], "old");
            EXPECT_EQ(files.files.count("absent.bin"), 0u);
            EXPECT_EQ(files.files.count("kept.bin.tmp") + files.files.count("absent.bin.tmp"), 0u);
        }
        files.failWritesAfter = -1;
        EXPECT_TRUE(CUtilities::copyFile("from.bin", "kept.bin"));
        EXPECT_EQ(files.files["kept.bin"], files.files["from.bin"]);
    }

    TEST(CUtilities, XmlPieces)
    {
        std::string text;
        {
            CStringBufferWriter writer(text);
            CUtilities::writeXmlAttribute("TYPE", "C", writer);
            CUtilities::writeXmlNumberAttribute("ID", 12, writer);
            CUtilities::writeXmlEndTag("A", writer);
        }
        // The number keeps its trailing blank inside the quotes, so code that reads the attribute
        // back has to stop at the first non-digit.
        EXPECT_EQ(text, " TYPE=\"C\" ID=\"12 \"</A>\r\n");
        EXPECT_TRUE(CUtilities::endsWithIgnoreCase("file.XmL", "xml"));
        EXPECT_FALSE(CUtilities::endsWithIgnoreCase("ml", "xml"));
    }

} // namespace
} // namespace SERI
