// Where the lines of a trace area go, read back through the recording trace
// controller and the binary buffer writer (both above the trace interface).

#include "trace/tcsi/ctracearea.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcsi/ctracewriter.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TCSI {
namespace {

    // Builds a string from byte values, zeros included, which a plain C string literal would end
    // at.
    std::string bytes(std::initializer_list<int> list)
    {
        std::string s;
        for (int b : list)
            s.push_back(static_cast<char>(b));
        return s;
    }

    // Reads four bytes in the machine's own order; memcpy avoids an unaligned access. The caller
    // must make sure that pos + 4 lies within the string.
    std::uint32_t u32At(const std::string& s, std::size_t pos)
    {
        std::uint32_t v = 0;
        std::memcpy(&v, s.data() + pos, 4);
        return v;
    }

    TEST(CTraceArea, WriteTraceAreasGivesHashNameLevelInRegistryOrder)
    {
        CTraceArea area("TST_Write", 2);
        std::string out;
        {
            SERI::CBinaryBufferWriter writer(out);
            writeTraceAreas(writer);
        }
        std::string expected;
        {
            SERI::CBinaryBufferWriter writer(expected);
            writer.writeULong(area.getHash());
            writer.writeText("TST_Write");
            writer.writeULong(2);
        }
        // Without this check the unsigned subtraction below could wrap and substr() would throw.
        ASSERT_GE(out.size(), expected.size());
        // Constructed last, so it is the last entry.
        EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
    }

    TEST(CTraceArea, DisconnectedLinesGoToStandardOutputWithPrefix)
    {
        CTestTraceController controller;
        CTraceArea area("SWC", 3);
        // The controller is left unconnected here, which is what sends the lines to standard
        // output.
        testing::internal::CaptureStdout();
        {
            TTraceLine line = area.openLine(3, 1);
            line->writeText("speed ").writeLong(-42).writeChar(' ').writeDouble(1.5).writeChar(' ').writeBool(true);
        }
        {
            // Type 7 and class 3 must still give a line, with "Off" and "Undefined" in the prefix.
            TTraceLine line = area.openLine(7, 3);
            line->writeText("odd");
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SWC/Warning/Default> speed -42 1.5 1\n"
            "SWC/Off/Undefined> odd\n");
    }

    TEST(CTraceArea, ConnectedLineIsATraceRecord)
    {
        CTestTraceController controller;
        controller.connected = true;
        // 12 seconds and 45 milliseconds must come out as "12.045 ", the milliseconds padded to
        // three digits. That is 7 characters, the length given in the first item.
        controller.seconds = 12;
        controller.milliseconds = 45;
        CTraceArea area("TST_Rec", 3);
        {
            TTraceLine line = area.openLine(2, 8);
            line->writeLong(5).writeBool(true).writeText("ab");
        }
        ASSERT_EQ(controller.records.size(), 1u);
        const std::string& r = controller.records[0];
        // The header takes 10 bytes: four of hash, one of type, one of class and four of thread
        // id.
        ASSERT_GE(r.size(), 10u);
        EXPECT_EQ(u32At(r, 0), area.getHash());
        EXPECT_EQ(r[4], 2);
        EXPECT_EQ(r[5], 8);
        EXPECT_EQ(u32At(r, 6), OSSI::getCurrentThreadId());
        const std::string items = r.substr(10);
        // Text is tag 4, a two-byte length with the low byte first, then the characters. The long
        // is tag 7 and four bytes, the true bool tag 0 and the bytes 1, 0. A single 11 ends the
        // record.
        const std::string expected = bytes({ 4, 7, 0 }) + "12.045 " + bytes({ 7, 5, 0, 0, 0 }) + bytes({ 0, 1, 0 })
            + bytes({ 4, 2, 0 }) + "ab" + bytes({ 11 });
        EXPECT_EQ(items, expected);
    }

    TEST(CTraceArea, RecordItemTagsAndRawBlock)
    {
        CTestTraceController controller;
        controller.connected = true;
        TTraceLine sink(new CTestTraceController::CRecordSink(controller));
        {
            TTraceLine line(new CTraceWriter(0x01020304u, 1, 1, sink, 77u));
            // The test gives up its own handle before anything is written; the record must still
            // arrive.
            sink = TTraceLine();
            const char raw[] = { 'x', 'y' };
            line->writeChar('c').writeUChar(200).writeShort(-2).writeUShort(3).writeULong(9).writeFloat(1.0f);
            line->writeBlock(raw, 2);
        }
        ASSERT_EQ(controller.records.size(), 1u);
        const std::string& r = controller.records[0];
        // The hash 0x01020304 appears as 4, 3, 2, 1, low byte first, and the thread id 77 fills
        // four bytes.
        EXPECT_EQ(r.substr(0, 10), bytes({ 4, 3, 2, 1, 1, 1, 77, 0, 0, 0 }));
        // The time stamp item follows the header; skip it.
        const std::size_t stampLength = static_cast<unsigned char>(r[11]);
        // Skips the 10 header bytes, the stamp's tag and two length bytes, and its text. Only the
        // low length byte is read, which is enough for a stamp under 256 characters.
        const std::string items = r.substr(10 + 3 + stampLength);
        // Tag and value alternate: -2 is 0xFE 0xFF after tag 8, and 1.0f is 0, 0, 0x80, 0x3F after
        // tag 6. In "9, 9" the first is the tag and the second the value. The raw block, tag 1,
        // has a four-byte length instead of two.
        const std::string expected = bytes({ 2, 'c', 3, 200, 8, 0xFE, 0xFF, 10, 3, 0, 9, 9, 0, 0, 0, 6, 0, 0, 0x80,
            0x3F, 1, 2, 0, 0, 0, 'x', 'y', 11 });
        EXPECT_EQ(items, expected);
    }

    TEST(CTraceArea, FlushOnATraceRecordIsAFault)
    {
        CTestTraceController controller;
        controller.connected = true;
        CTraceArea area("TST_Flush", 3);
        {
            TTraceLine line = area.openLine(3, 1);
            line->flush();
        }
        ASSERT_EQ(controller.assertionCount(), 1u);
        EXPECT_EQ(controller.assertions[0].file, "ctracewriter");
        // Tied to where the assertion stands in its source, so moving it there means changing the
        // number here.
        EXPECT_EQ(controller.assertions[0].line, 96);
    }

} // namespace
} // namespace TCSI
