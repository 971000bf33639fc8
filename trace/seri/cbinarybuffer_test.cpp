/*
 * Checks the binary stream format from both ends: the writer's exact bytes, and what the readers
 * make of good, odd and truncated input. Most tests are tables of literal byte strings, so a
 * change of byte order, length prefix or marker shows as a mismatch. The writer stages small
 * values and hands them to its target string later, so tests compare that string after a flush or
 * after the writer's scope has closed. On the reading side the recurring question is whether
 * isGood() tells a read that ends exactly at the data from one that wanted more. A trace
 * controller counts assertions, which separates faults of the caller from data that is merely too
 * short.
 */
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"

#include "frame/bti/cbytearray.h"
#include "trace/seri/cbufferedfilereader.h"
#include "trace/seri/istringbuffercb.h"
#include "trace/testing/ctestfileaccess.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace SERI {
namespace {

    using test::bytes;

    // The array's size comes from the string's length, so zero bytes in the content are carried
    // over like the others.
    BTI::CByteArray byteArray(const std::string& content)
    {
        BTI::CByteArray array(static_cast<std::uint32_t>(content.size()));
        std::copy(content.begin(), content.end(), array.getData());
        return array;
    }

    // Builds the string from pointer and length, not as a C string, so a zero byte does not cut
    // the comparison short.
    std::string content(const BTI::CByteArray& array)
    {
        return std::string(reinterpret_cast<const char*>(array.getData()), array.getLength());
    }

    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    int occurrences(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
            ++n;
        return n;
    }

    TEST(CBinaryBufferWriter, ByteStrings)
    {
        // The expected bytes pin the format: numbers go out low byte first, a string has a
        // two-byte length before it, a bool takes two bytes. A byte array starts with FF FF AA AA
        // and a four-byte length, even when it is empty. 0x01020304 therefore comes out as 4, 3,
        // 2, 1.
        const struct {
            const char* what;
            std::function<void(BTI::ITypedWriter&)> write;
            std::string expected;
        } cases[] = {
            { "string abc", [](auto& w) { w.writeString("abc"); }, bytes({ 3, 0, 'a', 'b', 'c' }) },
            { "empty string", [](auto& w) { w.writeString(""); }, bytes({ 0, 0 }) },
            { "text", [](auto& w) { w.writeText("hi"); }, bytes({ 2, 0, 'h', 'i' }) },
            { "bool true", [](auto& w) { w.writeBool(true); }, bytes({ 1, 0 }) },
            { "bool false", [](auto& w) { w.writeBool(false); }, bytes({ 0, 0 }) },
            { "byte array", [](auto& w) { w.writeByteArray(byteArray("\x01\x02\x03")); },
                bytes({ 0xFF, 0xFF, 0xAA, 0xAA, 3, 0, 0, 0, 1, 2, 3 }) },
            { "empty byte array", [](auto& w) { w.writeByteArray(BTI::CByteArray()); },
                bytes({ 0xFF, 0xFF, 0xAA, 0xAA, 0, 0, 0, 0 }) },
            { "long", [](auto& w) { w.writeLong(-2); }, bytes({ 0xFE, 0xFF, 0xFF, 0xFF }) },
            { "unsigned long", [](auto& w) { w.writeULong(0x01020304u); }, bytes({ 4, 3, 2, 1 }) },
            { "short", [](auto& w) { w.writeShort(-1); }, bytes({ 0xFF, 0xFF }) },
            { "unsigned short", [](auto& w) { w.writeUShort(0x1234); }, bytes({ 0x34, 0x12 }) },
            { "char and uchar", [](auto& w) { w.writeChar('A').writeUChar(0xC8); }, bytes({ 'A', 0xC8 }) },
            { "float", [](auto& w) { w.writeFloat(1.0f); }, bytes({ 0, 0, 0x80, 0x3F }) },
            { "double", [](auto& w) { w.writeDouble(0.00146484375); }, bytes({ 0, 0, 0, 0, 0, 0, 0x58, 0x3F }) },
            { "staged then string", [](auto& w) { w.writeUChar(9).writeString("x").writeUChar(8); },
                bytes({ 9, 1, 0, 'x', 8 }) },
            { "block",
                [](auto& w) {
                    // The staged byte has to come out ahead of the block, and the block write
                    // reports how many bytes it took.
                    w.writeUChar(1);
                    EXPECT_EQ(w.writeBlock("ab", 2), 2u);
                },
                bytes({ 1, 'a', 'b' }) },
        };
        for (const auto& c : cases) {
            std::string out;
            {
                // The writer gets a scope of its own because its destructor delivers what is still
                // staged; comparing out inside the scope could miss the last bytes. The position
                // already counts staged bytes, so it can be checked before that.
                CBinaryBufferWriter writer(out);
                c.write(writer);
                EXPECT_EQ(writer.getPosition(), c.expected.size()) << c.what;
            }
            EXPECT_EQ(out, c.expected) << c.what;
        }
    }

    TEST(CBinaryBufferWriter, StagedBytesReachTheTargetOnFlushAndDestruction)
    {
        std::string out;
        CBinaryBufferWriter writer(out);
        writer.writeULong(1);
        // Four bytes are written and the position says so, but the target is still empty until the
        // flush.
        EXPECT_EQ(out.size(), 0u);
        EXPECT_EQ(writer.getPosition(), 4u);
        writer.flush();
        EXPECT_EQ(out.size(), 4u);
        // 200 values of 4 bytes on top of the first 4 make 804. The size of out is not checked
        // before the next flush, so the test does not depend on when the writer empties its
        // staging area by itself.
        for (int i = 0; i < 200; ++i)
            writer.writeULong(static_cast<std::uint32_t>(i));
        EXPECT_EQ(writer.getPosition(), 804u);
        writer.flush();
        ASSERT_EQ(out.size(), 804u);
        // The last value starts at offset 800; finding 199 there shows that nothing was lost or
        // reordered on the way.
        EXPECT_EQ(out.substr(800), bytes({ 199, 0, 0, 0 }));
    }

    // Counts the notifications and leaves the target alone, so the sizes in the test depend on the
    // writes and nothing else.
    class CCountingCB : public IStringBufferCB {
    public:
        void onBufferFull() override { ++calls; }
        int calls = 0;
    };

    TEST(CBinaryBufferWriter, CallbackOnceTheTargetReachesTheThreshold)
    {
        std::string out;
        CCountingCB cb;
        {
            CBinaryBufferWriter writer(out, &cb, 32768);
            // One byte below the threshold of 32768, so this block must not notify yet.
            const std::string block(32767, 'x');
            writer.writeBlock(block.data(), static_cast<std::uint32_t>(block.size()));
            EXPECT_EQ(cb.calls, 0);
            // This byte brings the target to exactly 32768 once flushed. The notification still
            // waits for the next block write, which finds the threshold passed.
            writer.writeUChar(1);
            writer.flush(); // flushing never notifies
            EXPECT_EQ(cb.calls, 0);
            writer.writeBlock("y", 1);
            EXPECT_EQ(cb.calls, 1);
            writer.writeUChar(2);
        }
        EXPECT_EQ(cb.calls, 1); // nor does destruction
    }

    TEST(CBinaryBufferWriter, OverlongStringIsAFaultAndKeepsTheStreamFramed)
    {
        TCSI::CTestTraceController controller;
        std::string out;
        {
            CBinaryBufferWriter writer(out);
            // The length prefix has 16 bits, and 65538 modulo 65536 is 2. The writer puts out just
            // two characters to match that prefix, so a reader would still find the next value
            // where it expects it. Writing the whole text after a prefix of 2 would shift
            // everything behind it.
            writer.writeString(std::string(65536 + 2, 'z'));
        }
        EXPECT_EQ(controller.assertionCount(), 1u);
        EXPECT_EQ(out, bytes({ 2, 0, 'z', 'z' }));
    }

    TEST(CBinaryBufferReader, ReadsBackWhatTheWriterWrote)
    {
        std::string data;
        {
            CBinaryBufferWriter w(data);
            // The stream carries no type tags for these values, so the reads below must follow the
            // same order and types as these writes.
            w.writeString("abc").writeBool(true).writeLong(-7).writeULong(9).writeShort(-3).writeUShort(4);
            w.writeFloat(2.5f).writeDouble(-1.25).writeChar('q').writeUChar(250).writeByteArray(byteArray("xyz"));
        }
        CBinaryBufferReader r(data.data(), static_cast<std::int32_t>(data.size()));
        std::string s;
        // The start values differ from the written ones, so a read that leaves its target alone
        // cannot pass.
        bool b = false;
        std::int32_t l = 0;
        std::uint32_t ul = 0;
        std::int16_t sh = 0;
        std::uint16_t us = 0;
        float f = 0;
        double d = 0;
        char c = 0;
        std::uint8_t uc = 0;
        BTI::CByteArray a;
        r.readString(s).readBool(b).readLong(l).readULong(ul).readShort(sh).readUShort(us);
        r.readFloat(f).readDouble(d).readChar(c).readUChar(uc).readByteArray(a);
        EXPECT_EQ(s, "abc");
        EXPECT_TRUE(b);
        EXPECT_EQ(l, -7);
        EXPECT_EQ(ul, 9u);
        EXPECT_EQ(sh, -3);
        EXPECT_EQ(us, 4);
        EXPECT_EQ(f, 2.5f);
        EXPECT_EQ(d, -1.25);
        EXPECT_EQ(c, 'q');
        EXPECT_EQ(uc, 250);
        EXPECT_EQ(content(a), "xyz");
        EXPECT_TRUE(r.isAtEnd());
    }

    TEST(CBinaryBufferReader, ByteArrayForms)
    {
        // With the two bytes put before it in the last case this makes 65535, the length that
        // 0xFFFF stands for when it is not a marker.
        const std::string tail(65533, '\x05');
        // 0xFFFF is ambiguous: followed by AA AA it announces a four-byte length, otherwise it is
        // itself a two-byte length. In the last case the two bytes looked at to decide this, 1 and
        // 2, are data and must turn up in the result.
        const struct {
            const char* what;
            std::string data;
            std::string expected;
        } cases[] = {
            { "long form", bytes({ 0xFF, 0xFF, 0xAA, 0xAA, 3, 0, 0, 0, 1, 2, 3 }), bytes({ 1, 2, 3 }) },
            { "short form", bytes({ 3, 0, 1, 2, 3 }), bytes({ 1, 2, 3 }) },
            { "0xFFFF with data", bytes({ 0xFF, 0xFF, 1, 2 }) + tail, bytes({ 1, 2 }) + tail },
        };
        for (const auto& c : cases) {
            CBinaryBufferReader r(c.data.data(), static_cast<std::int32_t>(c.data.size()));
            BTI::CByteArray a;
            r.readByteArray(a);
            EXPECT_EQ(content(a), c.expected) << c.what;
            // The position must lie behind the whole input, so header and data are consumed in all
            // three forms.
            EXPECT_EQ(r.getPosition(), c.data.size()) << c.what;
        }
        // A zero length leaves the array as it was.
        const std::string zero = bytes({ 0, 0 });
        CBinaryBufferReader r(zero.data(), 2);
        BTI::CByteArray kept = byteArray("k");
        r.readByteArray(kept);
        EXPECT_EQ(content(kept), "k");
    }

    TEST(CBinaryBufferReader, LengthsFromTheDataAreCheckedBeforeAllocating)
    {
        TCSI::CTestTraceController controller;
        // 4 GiB announced, 2 bytes there.
        const std::string data = bytes({ 0xFF, 0xFF, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2 });
        CBinaryBufferReader r(data.data(), static_cast<std::int32_t>(data.size()));
        BTI::CByteArray a = byteArray("old");
        testing::internal::CaptureStdout();
        r.readByteArray(a);
        const std::string out = testing::internal::GetCapturedStdout();
        // The announced length cannot be met, so the read fails as a whole: the array keeps its
        // old content, the reader turns bad and one line is traced. Bad data raises no assertion.
        EXPECT_FALSE(r.isGood());
        EXPECT_EQ(content(a), "old");
        EXPECT_EQ(occurrences(out, "CBinaryBufferReader::checkForRead tried to read behind end!"), 1);
        EXPECT_EQ(controller.assertionCount(), 0u);

        // A string longer than the data gets only what is there.
        const std::string shortString = bytes({ 10, 0, 'a', 'b' });
        // Strings behave differently from byte arrays here: of the 10 characters announced the 2
        // present are delivered and nothing is traced, yet the reader is no longer good.
        CBinaryBufferReader rs(shortString.data(), 4);
        std::string s;
        testing::internal::CaptureStdout();
        rs.readString(s);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(s, "ab");
        EXPECT_FALSE(rs.isGood());
    }

    TEST(CBinaryBufferReader, ReadingBehindTheEndTracesOnce)
    {
        TCSI::CTestTraceController controller;
        const std::string data = bytes({ 1, 2 });
        CBinaryBufferReader r(data.data(), 2);
        std::uint32_t value = 77;
        testing::internal::CaptureStdout();
        r.readULong(value);
        r.readULong(value);
        std::uint16_t small = 5;
        // Two bytes would be enough for a short, but after the failed reads of a long nothing more
        // is delivered and the variable keeps its 5.
        r.readUShort(small);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(value, 77u);
        EXPECT_EQ(small, 5);
        EXPECT_FALSE(r.isGood());
        EXPECT_EQ(occurrences(out, "CBinaryBufferReader::checkForRead tried to read behind end!"), 1);
        // Comparing the whole output also fixes the prefix and rules out any further line.
        EXPECT_EQ(out, "SERI/Error/Default> CBinaryBufferReader::checkForRead tried to read behind end!\n");
    }

    TEST(CBinaryBufferReader, BlockReadsAndPositions)
    {
        const std::string data = bytes({ 1, 2, 3 });
        {
            CBinaryBufferReader r(data.data(), 3);
            char target[8];
            EXPECT_EQ(r.readBlock(target, 3), 3u);
            EXPECT_TRUE(r.isGood()); // reaching the size is no failure
            // Asking for nothing at the end is not a short read, so the state stays good.
            EXPECT_EQ(r.readBlock(target, 0), 0u);
            EXPECT_TRUE(r.isGood());
            EXPECT_EQ(r.readBlock(target, 3), 0u);
            EXPECT_FALSE(r.isGood()); // nothing left for it
        }
        {
            CBinaryBufferReader r(data.data(), 3);
            std::uint16_t us = 0;
            std::uint8_t b = 0;
            r.readUShort(us).readUChar(b);
            EXPECT_TRUE(r.isGood()); // fixed reads ending at the size stay good
            EXPECT_TRUE(r.isAtEnd());
            // Moving to the size makes the reader bad, although reading up to the same place did
            // not. Moving back to 0 makes it usable again.
            r.setPosition(3);
            EXPECT_FALSE(r.isGood());
            r.setPosition(0);
            EXPECT_TRUE(r.isGood());
            r.readUChar(b);
            EXPECT_EQ(b, 1);
        }
        {
            // A reader without any data is bad from the start, before a read is tried.
            CBinaryBufferReader empty(data.data(), 0);
            EXPECT_FALSE(empty.isGood());
            CBinaryBufferReader unset;
            EXPECT_FALSE(unset.isGood());
        }
    }

    // Both binary readers, the one over memory and the one over a file, keep a
    // read that ends the data apart from one that gets less than it asked for.
    TEST(BinaryReaders, ReachingTheEndIsNoFailureButAShortReadIs)
    {
        TCSI::CTestTraceController controller;
        const std::string large(10000, 'x'); // more than the file reader's window
        const struct {
            const char* what;
            std::string data;
            // Reads and tells what it got.
            std::function<std::string(BTI::ITypedReader&)> read;
            // The read's result as text, for blocks the returned count followed by the bytes:
            // "3abc" is a count of 3 and the data abc.
            std::string got;
            bool good;
        } cases[] = {
            { "block that ends the data", "abc",
                [](auto& r) {
                    char b[8] = {};
                    const auto n = r.readBlock(b, 3);
                    return std::to_string(n) + b;
                },
                "3abc", true },
            { "large block that ends the data", large,
                [](auto& r) {
                    std::string b(10000, '\0');
                    const auto n = r.readBlock(b.data(), 10000);
                    return std::to_string(n) + b.substr(9999);
                },
                "10000x", true },
            { "string that ends the data", bytes({ 3, 0, 'a', 'b', 'c' }),
                [](auto& r) {
                    std::string v;
                    r.readString(v);
                    return v;
                },
                "abc", true },
            { "byte array that ends the data", bytes({ 3, 0, 'a', 'b', 'c' }),
                [](auto& r) {
                    BTI::CByteArray v;
                    r.readByteArray(v);
                    return content(v);
                },
                "abc", true },
            { "long that ends the data", bytes({ 5, 0, 0, 0 }),
                [](auto& r) {
                    std::int32_t v = 0;
                    r.readLong(v);
                    return std::to_string(v);
                },
                "5", true },
            { "block longer than the data", "abc",
                [](auto& r) {
                    // The buffer is zeroed and larger than the 5 bytes asked for, so what arrives
                    // is always terminated and can be appended as a C string.
                    char b[8] = {};
                    const auto n = r.readBlock(b, 5);
                    return std::to_string(n) + b;
                },
                "3abc", false },
            { "large block longer than the data", large,
                [](auto& r) {
                    std::string b(20000, '\0');
                    return std::to_string(r.readBlock(b.data(), 20000));
                },
                "10000", false },
            { "block after the end", "abc",
                [](auto& r) {
                    char b[8] = {};
                    // The first read takes all the data and is no failure; it is the second one,
                    // asking for a single byte, that gets 0 and turns the reader bad.
                    r.readBlock(b, 3);
                    return std::to_string(r.readBlock(b, 1));
                },
                "0", false },
            { "string cut short", bytes({ 10, 0, 'a', 'b' }),
                [](auto& r) {
                    // A string cut short replaces the old value with the part that is there,
                    // whereas the number in the next case keeps its 7.
                    std::string v = "old";
                    r.readString(v);
                    return v;
                },
                "ab", false },
            { "long cut short", bytes({ 1, 2 }),
                [](auto& r) {
                    std::int32_t v = 7;
                    r.readLong(v);
                    return std::to_string(v);
                },
                "7", false },
        };
        for (const auto& c : cases) {
            CTestFileAccess files;
            files.files["data.bin"] = c.data;
            std::unique_ptr<BTI::ITypedReader> readers[] = {
                std::make_unique<CBinaryBufferReader>(c.data.data(), static_cast<std::int32_t>(c.data.size())),
                std::make_unique<CBufferedFileReader>("data.bin", "", CBufferedFileReader::BINARY),
            };
            for (auto& reader : readers) {
                const char* kind = reader == readers[0] ? "memory" : "file";
                // Short reads may trace, so the output is captured and dropped. The capture has to
                // be ended in each round, as GoogleTest allows one at a time.
                testing::internal::CaptureStdout();
                const std::string got = c.read(*reader);
                testing::internal::GetCapturedStdout();
                EXPECT_EQ(got, c.got) << c.what << " from " << kind;
                EXPECT_EQ(reader->isGood(), c.good) << c.what << " from " << kind;
                // The end is checked for good reads alone; after a short one the cases make no
                // promise about it.
                if (c.good) {
                    EXPECT_TRUE(reader->isAtEnd()) << c.what << " from " << kind;
                }
            }
        }
        EXPECT_EQ(controller.assertionCount(), 0u);
    }

    // A null buffer with a size and a negative size are the caller's errors, so each raises an
    // assertion, unlike data that runs out. The reader still comes into being and reports itself
    // as bad.
    TEST(CBinaryBufferReader, BadConstructionIsAFault)
    {
        TCSI::CTestTraceController controller;
        CBinaryBufferReader noBuffer(nullptr, 4);
        EXPECT_FALSE(noBuffer.isGood());
        const char one = 1;
        CBinaryBufferReader negative(&one, -1);
        EXPECT_FALSE(negative.isGood());
        EXPECT_EQ(controller.assertionCount(), 2u);
    }

} // namespace
} // namespace SERI
