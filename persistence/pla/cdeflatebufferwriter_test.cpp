#include "persistence/pla/cdeflatebufferwriter.h"

#include "frame/bti/cbytearray.h"
#include "persistence/pla/cinflatebufferreader.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace PLA {
namespace {

    std::string fromHex(const std::string& hex)
    {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    // What zlib itself makes of a stream.
    std::string inflated(const std::string& stream)
    {
        std::string out(1 << 20, '\0');
        uLongf length = static_cast<uLongf>(out.size());
        const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
            reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
        EXPECT_EQ(result, Z_OK);
        out.resize(length);
        return out;
    }

    class CompressedBufferTest : public ::testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }
        bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
        TCSI::CTestTraceController trace;
    };

    // Streams made by Python's zlib.compress, the reference of the format.
    const std::string kPythonEmpty = fromHex("789c030000000001");
    const std::string kPythonAbc = fromHex("789c6366484c4a0600025e012a"); // compress(b"\x03\x00abc")

    TEST_F(CompressedBufferTest, AnEmptyStreamIsValidAndEndsAtTheFirstRead)
    {
        std::string stream;
        {
            CDeflateBufferWriter writer(stream);
            EXPECT_EQ(writer.finish(), Z_OK);
            EXPECT_TRUE(writer.isGood());
            EXPECT_EQ(writer.finish(), 0) << "finished already";
        }
        EXPECT_EQ(stream, kPythonEmpty);
        EXPECT_EQ(inflated(stream), "");

        CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
        EXPECT_TRUE(reader.isGood());
        EXPECT_FALSE(reader.isAtEnd());
        char byte = 'x';
        EXPECT_EQ(reader.readBlock(&byte, 1), 0u);
        EXPECT_TRUE(reader.isGood());
        EXPECT_TRUE(reader.isAtEnd());
        EXPECT_EQ(byte, 'x');
    }

    TEST_F(CompressedBufferTest, ATextIsItsLengthAndItsBytesDeflated)
    {
        std::string stream;
        {
            CDeflateBufferWriter writer(stream);
            writer.writeString("abc");
            writer.flush();
        }
        EXPECT_EQ(inflated(stream),
            std::string("\x03\x00"
                        "abc",
                5));
        EXPECT_EQ(stream, kPythonAbc);

        CInflateBufferReader reader(kPythonAbc.data(), static_cast<std::int32_t>(kPythonAbc.size()));
        std::string text;
        reader.readString(text);
        EXPECT_EQ(text, "abc");
        EXPECT_TRUE(reader.isGood());
    }

    TEST_F(CompressedBufferTest, EveryTypedValueComesBackAsWritten)
    {
        BTI::CByteArray big(0x10000);
        for (std::uint32_t i = 0; i < big.getLength(); ++i)
            big.getData()[i] = static_cast<std::uint8_t>(i * 7);
        for (bool compress : { true, false }) {
            SCOPED_TRACE(compress ? "deflated" : "stored");
            std::string stream;
            {
                CDeflateBufferWriter writer(stream, compress);
                writer.writeUChar(0xA5).writeChar('z').writeUShort(0xBEEF).writeShort(-2).writeULong(0xDEADBEEF);
                writer.writeLong(-70000).writeFloat(1.5f).writeDouble(-0.25).writeBool(true).writeBool(false);
                writer.writeText("text").writeByteArray(big);
                EXPECT_EQ(writer.writeBlock("raw", 3), 3u);
                EXPECT_EQ(writer.writeBytes("x", 0), 0u);
                writer.finish();
                EXPECT_TRUE(writer.isGood());
                EXPECT_EQ(writer.getPosition(), stream.size());
            }
            const std::string plain = inflated(stream);
            // Flags take two bytes; the byte array has its long form.
            EXPECT_EQ(plain.substr(26, 4), std::string("\x01\x00\x00\x00", 4));
            EXPECT_EQ(plain.substr(36, 8), std::string("\xFF\xFF\xAA\xAA\x00\x00\x01\x00", 8));
            if (!compress) {
                EXPECT_GT(stream.size(), plain.size());
            }

            CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
            std::uint8_t uc = 0;
            char c = 0;
            std::uint16_t us = 0;
            std::int16_t s = 0;
            std::uint32_t ul = 0;
            std::int32_t l = 0;
            float f = 0;
            double d = 0;
            bool yes = false;
            bool no = true;
            std::string text;
            BTI::CByteArray bytes;
            char raw[4] = {};
            reader.readUChar(uc).readChar(c).readUShort(us).readShort(s).readULong(ul).readLong(l).readFloat(f);
            reader.readDouble(d).readBool(yes).readBool(no).readString(text).readByteArray(bytes);
            EXPECT_EQ(reader.readBlock(raw, 3), 3u);
            EXPECT_TRUE(reader.isGood());
            EXPECT_EQ(uc, 0xA5);
            EXPECT_EQ(c, 'z');
            EXPECT_EQ(us, 0xBEEF);
            EXPECT_EQ(s, -2);
            EXPECT_EQ(ul, 0xDEADBEEFu);
            EXPECT_EQ(l, -70000);
            EXPECT_EQ(f, 1.5f);
            EXPECT_EQ(d, -0.25);
            EXPECT_TRUE(yes);
            EXPECT_FALSE(no);
            EXPECT_EQ(text, "text");
            EXPECT_TRUE(bytes == big);
            EXPECT_STREQ(raw, "raw");
        }
    }

    TEST_F(CompressedBufferTest, AWriterMarkedFailedStaysFailed)
    {
        std::string stream;
        CDeflateBufferWriter writer(stream);
        writer.setPosition(0);
        EXPECT_FALSE(writer.isGood());
        EXPECT_EQ(writer.getStatus(), -1);
        writer.finish();
        EXPECT_FALSE(writer.isGood());
    }

} // namespace
} // namespace PLA
