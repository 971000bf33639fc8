/*
 * Feeds the reader streams made with zlib's own compress() and checks the status, the delivered
 * values and the trace line. The cases cover the end of the stream, damaged blocks and the length
 * forms of byte arrays. Targets start with a known value, so that a failed read which touched them
 * would show.
 */
#include "persistence/pla/cinflatebufferreader.h"

#include "frame/bti/cbytearray.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace PLA {
namespace {

    // The plain bytes as zlib makes a stream of them.
    std::string deflated(const std::string& plain)
    {
        // compressBound() gives the worst case; compress() lowers length to the bytes really
        // written, and the resize below drops the rest.
        std::string out(compressBound(static_cast<uLong>(plain.size())), '\0');
        uLongf length = static_cast<uLongf>(out.size());
        EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
                      static_cast<uLong>(plain.size())),
            Z_OK);
        out.resize(length);
        return out;
    }

    class InflateReaderTest : public ::testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }
        bool traced(const std::string& text) const { return SERI::test::traced(trace, text); }
        TCSI::CTestTraceController trace;
    };

    TEST_F(InflateReaderTest, ReadingPastTheEndFailsAndLeavesTheValue)
    {
        const std::string stream = deflated("abc");
        CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
        char bytes[3] = {};
        EXPECT_EQ(reader.readBlock(bytes, 3), 3u);
        EXPECT_TRUE(reader.isGood());
        std::uint8_t extra = 0x55;
        // All three bytes are gone, so the typed read gets none and turns the end of the stream
        // into Z_STREAM_ERROR, which is -2.
        reader.readUChar(extra);
        EXPECT_EQ(reader.getStatus(), -2);
        EXPECT_FALSE(reader.isGood());
        EXPECT_EQ(extra, 0x55);
        EXPECT_TRUE(traced("PLA::CInflateBufferReader failed - invalid data! z_err: -2"));
        EXPECT_EQ(reader.readBlock(bytes, 1), 0u);

        // A raw read that runs into the end is no failure yet; the next one is.
        CInflateBufferReader raw(stream.data(), static_cast<std::int32_t>(stream.size()));
        char four[4] = {};
        EXPECT_EQ(raw.readBlock(four, 4), 3u);
        EXPECT_TRUE(raw.isGood());
        EXPECT_TRUE(raw.isAtEnd());
        EXPECT_EQ(raw.readBlock(four, 1), 0u);
        EXPECT_EQ(raw.getStatus(), -2);
    }

    TEST_F(InflateReaderTest, BlocksThatAreNoWholeStreamFailTheFirstRead)
    {
        const std::string good = deflated("0123456789");
        // The short block loses 6 bytes because the last 4 are only the checksum: the loss has to
        // reach into the packed data. The changed last byte damages only the checksum, so all ten
        // digits still come out before zlib objects.
        const struct {
            const char* name;
            std::string block;
            int status;
        } cases[] = {
            { "not zlib", "hello, world", Z_DATA_ERROR },
            { "cut short", good.substr(0, good.size() - 6), Z_BUF_ERROR },
            { "empty", "", Z_BUF_ERROR },
            { "wrong check", good.substr(0, good.size() - 1) + static_cast<char>(good.back() ^ 1), Z_DATA_ERROR },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The controller is shared by the cases: a line left by one could satisfy the check at
            // the end of the next.
            trace.records.clear();
            CInflateBufferReader reader(c.block.data(), static_cast<std::int32_t>(c.block.size()));
            std::int32_t value = 7;
            std::string text = "kept";
            // Three longs ask for 12 bytes where the plain text has 10, so even the block with the
            // wrong checksum is read to its end. Its first two reads succeed and change value, so
            // only text can be compared with its start.
            reader.readLong(value).readLong(value).readLong(value).readString(text);
            EXPECT_EQ(reader.getStatus(), c.status);
            EXPECT_FALSE(reader.isGood());
            EXPECT_TRUE(text == "kept");
            EXPECT_TRUE(traced("PLA::CInflateBufferReader failed - invalid data! z_err: " + std::to_string(c.status)));
        }
    }

    TEST_F(InflateReaderTest, ByteArraysInTheShortFormAndLengthsTheStreamDoesNotHold)
    {
        // 65533 bytes: with the two that stand where the marker would be, they make up the
        // announced 65535.
        const std::string tail(0xFFFD, 'q');
        const struct {
            const char* name;
            // The lengths are passed because the data holds zero bytes, and "abcd" is a literal of
            // its own because its letters would otherwise count as more hex digits of the escape
            // before it. F0 FF FF FF announces 4294967280 bytes, of which 4 exist.
            std::string plain;
            bool good;
            std::string bytes; // what the array holds afterwards
        } cases[] = {
            { "short form", std::string("\x03\x00xyz", 5), true, "xyz" },
            { "0xFFFF without 0xAAAA", std::string("\xFF\xFF\x01\x02", 4) + tail, true,
                std::string("\x01\x02", 2) + tail },
            { "length 0 keeps the array", std::string("\x00\x00", 2), true, "old" },
            { "long form of nothing", std::string("\xFF\xFF\xAA\xAA\x00\x00\x00\x00", 8), true, "" },
            { "long length beyond the data",
                std::string("\xFF\xFF\xAA\xAA\xF0\xFF\xFF\xFF"
                            "abcd",
                    12),
                false, "old" },
            { "short length beyond the data",
                std::string("\x10\x00"
                            "abcd",
                    6),
                false, "old" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string stream = deflated(c.plain);
            CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
            BTI::CByteArray array(3);
            std::memcpy(array.getData(), "old", 3);
            reader.readByteArray(array);
            EXPECT_EQ(reader.isGood(), c.good);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(array.getData()), array.getLength()), c.bytes);
        }
    }

} // namespace
} // namespace PLA
