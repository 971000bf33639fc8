#include "parameters/pdu/csteptable.h"

#include "parameters/pdu/cadjustmenttable.h"
#include "parameters/pdu/pduregistration.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace PDU {
namespace {

    int readXml(const std::string& text, SERI::IComplexType& object)
    {
        SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(object);
        return streamer.getState();
    }

    std::string writeXml(SERI::IComplexType& object)
    {
        std::string text;
        SERI::CStringBufferWriter writer(text);
        SERI::CObj2XMLStreamer streamer(&writer);
        streamer.streamObject(object);
        writer.flush();
        return text;
    }

    using Steps = std::vector<std::pair<std::int32_t, double>>;

    Steps stepMap(CStepTable& table)
    {
        Steps steps;
        for (const auto& entry : table.getStepMap())
            steps.emplace_back(entry.key, entry.value);
        return steps;
    }

    TEST(StepTable, FindsTheNearestStepWithTiesToTheUpperOne)
    {
        CStepTable table;
        table.addRow(new CStepTableRow(10, 2.5));
        table.addRow(new CStepTableRow(0, 0.0));
        std::int32_t step = 5;
        double position = -1;
        EXPECT_FALSE(table.findPosition(step, position)) << "not prepared";
        EXPECT_TRUE(table.prepare());
        EXPECT_TRUE(table.getRows().empty()) << "the rows go once the maps exist";
        const std::pair<std::int32_t, std::pair<std::int32_t, double>> cases[] = {
            { 5, { 10, 2.5 } },
            { 4, { 0, 0.0 } },
            { 12, { 10, 2.5 } },
            { -3, { 0, 0.0 } },
            { 10, { 10, 2.5 } },
            { 0, { 0, 0.0 } },
        };
        for (const auto& [asked, found] : cases) {
            SCOPED_TRACE(asked);
            step = asked;
            ASSERT_TRUE(table.findPosition(step, position));
            EXPECT_EQ(step, found.first);
            EXPECT_EQ(position, found.second);
        }
        EXPECT_TRUE(table.prepare()) << "a second preparation does nothing";
        EXPECT_EQ(stepMap(table).size(), 2u);

        CStepTable empty;
        empty.prepare();
        EXPECT_FALSE(empty.findPosition(step, position));
    }

    TEST(StepTable, ReadsItsRowsAndKeepsRowsOfOneStepOrderedByPosition)
    {
        PDU::registerClasses();
        CStepTable table;
        const std::string text = "<CStepTable ID=\"1\"><Table SIZE=\"3\">"
                                 "<Element TYPE=\"CStepTableRow\"><Step>4</Step><PositionMm>1.5</PositionMm></Element>"
                                 "<Element TYPE=\"CStepTableRow\"><Step>4</Step><PositionMm>0.5</PositionMm></Element>"
                                 "<Element TYPE=\"CStepTableRow\"><Step>-2</Step><PositionMm>-1</PositionMm></Element>"
                                 "</Table></CStepTable>\r\n";
        ASSERT_EQ(readXml(text, table), SERI::IStreamer::eGood);
        ASSERT_EQ(table.getRows().size(), 3u);
        EXPECT_EQ(readXml(writeXml(table), table), SERI::IStreamer::eGood) << "written and read again";
        table.prepare();
        EXPECT_EQ(stepMap(table), (Steps { { -2, -1.0 }, { 4, 0.5 }, { 4, 1.5 } }));
    }

    TEST(AdjustmentTable, ReadsItsRangeEntriesAndOptionalResolution)
    {
        TCSI::CTestTraceController trace;
        PDU::registerClasses();
        auto text = [](int resolution) {
            return "<CAdjustmentTable ID=\"1\"><Resolution>" + std::to_string(resolution)
                + "</Resolution><Min>-5</Min><Max>50</Max><Table SIZE=\"2\">"
                  "<Element TYPE=\"CAdjustmentTableEntry\"><Index>0</Index><InValue>-5</InValue><OutValue>3</OutValue>"
                  "</Element><Element TYPE=\"CAdjustmentTableEntry\"><Index>1</Index><InValue>50</InValue>"
                  "<OutValue>9</OutValue></Element></Table></CAdjustmentTable>\r\n";
        };
        CAdjustmentTable table;
        ASSERT_EQ(readXml(text(5), table), SERI::IStreamer::eGood);
        EXPECT_EQ(table.getResolution(), 5);
        EXPECT_EQ(table.getMin(), -5);
        EXPECT_EQ(table.getMax(), 50);
        ASSERT_EQ(table.getEntries().size(), 2u);
        EXPECT_EQ(table.getEntries()[1]->mIndex, 1);
        EXPECT_EQ(table.getEntries()[1]->mInValue, 50);
        EXPECT_EQ(table.getEntries()[1]->mOutValue, 9);

        ASSERT_EQ(readXml(text(0), table), SERI::IStreamer::eGood) << "read again into a full table";
        EXPECT_FALSE(table.getResolution().has_value()) << "0 means no value";
        EXPECT_EQ(table.getEntries().size(), 2u);
        EXPECT_NE(writeXml(table).find("<Resolution>0"), std::string::npos);
        EXPECT_EQ(trace.assertionCount(), 0u);
    }

} // namespace
} // namespace PDU
