/*
 * Checks the length lookup of CSpeedStitchLength and its way through storage. The helper fill
 * gives each entry values that reveal its index, so an expected X or Y names the entry that must
 * have answered. The helpers write and read take a table to XML text and back through the SERI
 * streamers, with the stream state telling whether the read was accepted. The second test also
 * feeds in a table without entries and a text with a wrong element class, and checks the trace
 * texts that the fixture collects.
 */
#include "embroidery/emmcmduart/cspeedstitchlength.h"

#include "embroidery/hgd/cpoint.h"
#include "frame/testing/cthmtestenvironment.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using EMMCmdUART::CSpeedStitchLength;

// Entry i holds (10 + i, 20 + i).
void fill(CSpeedStitchLength& table, std::int16_t startAt, int count)
{
    // The points are created here and handed over with the vector; the table owns them from
    // setEntries on.
    CSpeedStitchLength::TEntries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(new HGD::CPoint(static_cast<std::int16_t>(10 + i), static_cast<std::int16_t>(20 + i)));
    table.mStartAt = startAt;
    table.setEntries(std::move(entries));
}

std::string write(CSpeedStitchLength& table)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(table);
    // Flushed before the text is returned, so that nothing the writer still holds back is lacking
    // from it.
    writer.flush();
    return text;
}

bool read(CSpeedStitchLength& table, const std::string& text)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(table);
    return streamer.getState() == SERI::IStreamer::eGood;
}

class SpeedStitchLengthTest : public THM::CThmTestEnvironment {};

TEST_F(SpeedStitchLengthTest, ALengthTakesTheEntryPastStartAtAndTheLastBeyondTheEnd)
{
    CSpeedStitchLength table;
    // Entries 0 to 4 exist, so length 12 gives 12 - 10 = 2 and X 12, while 15 would be entry 5 and
    // falls back to entry 4.
    fill(table, 10, 5);
    struct {
        std::uint16_t length;
        std::int16_t entry;
    } const cases[] = { { 0, 1 }, { 5, 1 }, { 10, 1 }, { 11, 1 }, { 12, 2 }, { 13, 3 }, { 14, 4 }, { 15, 4 },
        { 200, 4 }, { 65535, 4 } };
    for (const auto& c : cases) {
        EXPECT_EQ(table.getValueX(c.length), 10 + c.entry) << c.length;
        EXPECT_EQ(table.getValueY(c.length), 20 + c.entry) << c.length;
    }

    // With one entry there is no entry 1 for the short lengths to take, so entry 0 has to answer
    // for every length.
    CSpeedStitchLength single;
    fill(single, 10, 1);
    for (std::uint16_t length : { 0, 11, 12, 500 })
        EXPECT_EQ(single.getValueX(length), 10) << length;

    CSpeedStitchLength negative;
    fill(negative, -3, 6);
    EXPECT_EQ(negative.getValueY(0), 23) << "StartAt is signed: 0 is 3 past it";
}

TEST_F(SpeedStitchLengthTest, TheStoredTableReadsBackAndATableWithoutEntriesIsRefused)
{
    CSpeedStitchLength stored;
    stored.mHoopId = 2;
    stored.mSectorId = 3;
    stored.mTableId = 4;
    fill(stored, 10, 3);
    const std::string text = write(stored);
    for (const char* name :
        { "CSpeedStitchLength", "HoopID", "SectorID", "TableID", "StartAt", "SpeedStitchLength", "Element", "CPoint" })
        EXPECT_NE(text.find(name), std::string::npos) << name;

    CSpeedStitchLength loaded;
    // Filled with seven entries first, so that a read which only appended would end up with ten
    // instead of three.
    fill(loaded, 0, 7);
    ASSERT_TRUE(read(loaded, text));
    EXPECT_EQ(loaded.getEntries().size(), 3u) << "the entries read replace the old ones";
    EXPECT_EQ(loaded.mTableId, 4);
    EXPECT_EQ(loaded.getValueX(12), 12);

    CSpeedStitchLength emptyStored;
    emptyStored.mStartAt = 10;
    CSpeedStitchLength empty;
    EXPECT_FALSE(read(empty, write(emptyStored)));
    EXPECT_EQ(texts("EMMCmd"), std::vector<std::string> { "CSpeedStitchLength without entries" });
    EXPECT_EQ(empty.getValueX(12), 0) << "a refused table still answers without a crash";

    std::string foreign = text;
    const std::size_t at = foreign.find("CPoint");
    // The new name is as long as the old one and replaces only its first occurrence; the rest of
    // the text stays as stored.
    foreign.replace(at, 6, "CLine_");
    CSpeedStitchLength partial;
    EXPECT_FALSE(read(partial, foreign)) << "an element of another class is wrong data";
    const std::vector<std::string> errors = texts("SERI");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Failed to read a ComplexCollection-Item of SpeedStitchLength"),
        errors.end());
    EXPECT_EQ(assertionCount(), 0u);
}

} // namespace
