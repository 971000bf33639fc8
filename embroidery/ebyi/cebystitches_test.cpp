/*
 * Checks how a stitch design answers lookups and how it survives being written to XML and read
 * back. The helpers build stitches and layers and stream an object through a string, so a test can
 * compare a second object with the first. The lookup tests pin the answers for indices out of
 * range. The fixture's trace lines and an assertion probe show how a bad index was reported.
 */
#include "embroidery/ebyi/cebystitches.h"

#include "embroidery/ebyi/cmsgebystitchdata.h"
#include "frame/testing/cassertprobe.h"
#include "frame/testing/cthmtestenvironment.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EBYI::CEBYStitches;

// The flush comes before the return, so that nothing the writer may still hold is missing from the
// text.
std::string writeXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    writer.flush();
    return text;
}

// Fills an object the caller already made. The text belongs to the caller and outlives the reader.
void readXml(const std::string& text, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
}

CEBYStitches::SStitch stitch(std::uint8_t type, std::uint8_t layer, std::int16_t x, std::int16_t y)
{
    CEBYStitches::SStitch s;
    s.type = type;
    s.layer = layer;
    s.x = x;
    s.y = y;
    return s;
}

// The tests count both indices as part of the layer: 0 and 299 span 300 stitches, and equal
// indices hold one stitch.
CEBYStitches::CLayer layer(std::int32_t first, std::int32_t last, std::int32_t mode = 0)
{
    CEBYStitches::CLayer l;
    l.mStitchIdxFirst = first;
    l.mStitchIdxLast = last;
    l.mMode = mode;
    return l;
}

class StitchesTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // A fixture of another kind may have left its services.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        THM::CThmTestEnvironment::SetUp();
    }
    std::vector<std::string> errors() { return texts("EBYI"); }
};

TEST_F(StitchesTest, AnEmptyDesignWritesNoLayersAndNoStitchesAndReadsBackEmpty)
{
    CEBYStitches empty;
    const std::string xml = writeXml(empty);
    // The expected count has a space after it; the hand-written XML further down goes without one.
    EXPECT_NE(xml.find("<Layers SIZE=\"0 \">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Stitches>\"\"</Stitches>"), std::string::npos) << xml;
    CEBYStitches read;
    readXml(xml, read);
    EXPECT_EQ(read.getStitchCount(), 0U);
    EXPECT_EQ(read.getLayerCount(), 0U);
}

TEST_F(StitchesTest, RecordsAndLayersSurviveTheRoundTrip)
{
    CEBYStitches design;
    design.addStitch(stitch(1, 0, -300, 12));
    // The two ends of the signed 16-bit range, so a lost sign or a narrowed coordinate shows up.
    design.addStitch(stitch(2, 0, 32767, -32768));
    design.addStitch(stitch(3, 255, 5, 6));
    design.addLayer(layer(0, 1, 4));
    design.addLayer(layer(2, 2));
    const std::string xml = writeXml(design);
    CEBYStitches read;
    readXml(xml, read);
    ASSERT_EQ(read.getStitchCount(), 3U);
    ASSERT_EQ(read.getLayerCount(), 2U);
    EXPECT_EQ(read.getStitch(1)->x, 32767);
    EXPECT_EQ(read.getStitch(1)->y, -32768);
    EXPECT_EQ(read.getStitch(0)->x, -300);
    EXPECT_EQ(read.getStitch(2)->layer, 255);
    EXPECT_EQ(read.getLayer(0)->getMode(), 4);
    EXPECT_EQ(read.getLayer(1)->getStitchIdxFirst(), 2);
}

TEST_F(StitchesTest, ThirteenBytesReadAsTwoRecordsAndALayerOfAnotherClassIsSkipped)
{
    // Records (1, 0, 16, 32) and (2, 7, -1, -2), then one byte too many.
    const std::string xml
        = "<CEBYStitches ID=\"1\" VERSION=\"0\"><Layers SIZE=\"2\">"
          "<Element TYPE=\"CEBYStitches\"><Layers SIZE=\"0\"></Layers><Stitches>\"\"</Stitches></Element>"
          "<Element TYPE=\"CLayer\"><DesignTimeS>0</DesignTimeS><LayerTimeS>0</LayerTimeS>"
          "<Mode>3</Mode><StitchIdxFirst>0</StitchIdxFirst><StitchIdxLast>1</StitchIdxLast>"
          "<ParamSet TYPE=\"ParameterSet\"><Content SIZE=\"0\"></Content></ParamSet></Element>"
          "</Layers><Stitches>\"AQAQACAAAgf///7/CQ==\"</Stitches></CEBYStitches>";
    // A record takes six bytes: one for the type, one for the layer and two for each coordinate.
    // Thirteen bytes give 13 / 6 = 2 records, and the odd byte is dropped without spoiling them.
    CEBYStitches read;
    readXml(xml, read);
    ASSERT_EQ(read.getStitchCount(), 2U);
    EXPECT_EQ(read.getStitch(0)->x, 16);
    EXPECT_EQ(read.getStitch(0)->y, 32);
    EXPECT_EQ(read.getStitch(1)->layer, 7);
    EXPECT_EQ(read.getStitch(1)->x, -1);
    EXPECT_EQ(read.getStitch(1)->y, -2);
    // SIZE says 2, but the first element is not a CLayer. Reading goes on after it, so the second
    // element becomes layer 0.
    ASSERT_EQ(read.getLayerCount(), 1U);
    EXPECT_EQ(read.getLayer(0)->getMode(), 3);
    EXPECT_EQ(texts("SERI").front(), "Failed to read a ComplexCollection-Item of Layers");
}

TEST_F(StitchesTest, AnIndexBeyondTheStitchesTakesTheLastAndAnEmptyStoreHasNone)
{
    CEBYStitches design;
    EXPECT_EQ(design.getStitch(0), nullptr);
    EXPECT_EQ(design.getLayerIndexOfStitch(0), 0U);
    for (std::int16_t x = 1; x <= 4; ++x)
        design.addStitch(stitch(1, 0, x, 0));
    // Drops whatever the lookups on the empty store traced, so the first line found below comes
    // from getStitch(10).
    clearLines();
    ASSERT_NE(design.getStitch(10), nullptr);
    EXPECT_EQ(design.getStitch(10)->x, 4);
    const std::vector<std::string> lines = errors();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "CStitch::getStitch(): index 10 exceeds stitch-count of 4. Taking last stitch.");
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(StitchesTest, LayerBytesBelow255AnswerThemselvesAnd255SearchesTheLayersFrom255On)
{
    CEBYStitches design;
    // Stitch 0 names layer 7 in its own byte. The other 299 carry 255, which sends the lookup to
    // the index ranges of the layers.
    design.addStitch(stitch(1, 7, 0, 0));
    for (std::uint32_t i = 1; i < 300; ++i)
        design.addStitch(stitch(1, 255, 0, 0));
    // The byte answers without any layer.
    EXPECT_EQ(design.getLayerIndexOfStitch(0), 7U);
    // These 255 layers each span all 300 stitches, so a search that began at layer 0 would answer
    // 0 for stitch 50 instead of 255.
    for (std::int32_t i = 0; i < 255; ++i)
        design.addLayer(layer(0, 299));
    design.addLayer(layer(1, 100));
    design.addLayer(layer(101, 250));
    EXPECT_EQ(design.getLayerIndexOfStitch(50), 255U) << "layers below 255 are not searched";
    EXPECT_EQ(design.getLayerIndexOfStitch(101), 256U);
    // 280 lies outside both 1 to 100 and 101 to 250, so the answer is 255 + 2 = 257. That is one
    // past the last valid layer index, and getLayer has no layer for it.
    EXPECT_EQ(design.getLayerIndexOfStitch(280), 257U) << "no layer holds it: the layer count";
}

TEST_F(StitchesTest, ALayerIndexBeyondTheLayersIsNoneAndAnAssertion)
{
    CEBYStitches design;
    OSSWin32::CAssertProbe probe;
    EXPECT_EQ(design.getLayer(0), nullptr);
    design.addLayer(layer(0, 0));
    EXPECT_NE(design.getLayer(0), nullptr);
    EXPECT_EQ(design.getLayer(1), nullptr);
    // Two of the three lookups miss: index 0 with no layers and index 1 with one layer. The valid
    // lookup between them adds no entry.
    EXPECT_EQ(probe.files(),
        (std::vector<std::string> { "ebyi\\defaultconfig\\cebystitches", "ebyi\\defaultconfig\\cebystitches" }));
    EXPECT_EQ(probe.lines(), (std::vector<std::int32_t> { 260, 260 }));
    EXPECT_TRUE(errors().empty());
}

TEST_F(StitchesTest, OnlyTheFirstReserveThatFitsCounts)
{
    CEBYStitches design;
    EXPECT_EQ(design.reserve(1000), 0U);
    // Returns 0 just as the first call does, so the result does not tell that the capacity stayed
    // at 1000.
    EXPECT_EQ(design.reserve(5000), 0U);
    EXPECT_EQ(design.getCapacity(), 1000U);
}

TEST_F(StitchesTest, TheMessageCarriesTheStitchDataThroughItsOwnAttribute)
{
    MMU::CRcPtr<CEBYStitches> design(new CEBYStitches());
    design->addStitch(stitch(1, 0, 3, 4));
    design->addLayer(layer(0, 0, 2));
    EBYI::CMsgEBYStitchData message(design.get());
    const std::string xml = writeXml(message);
    EXPECT_NE(xml.find("<StitchData TYPE=\"CEBYStitches\""), std::string::npos) << xml;
    EBYI::CMsgEBYStitchData read;
    // The message starts without a design, so the stitches found below can only come from the XML.
    readXml(xml, read);
    const MMU::CRcPtr<CEBYStitches> carried = read.getStitchData();
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->getStitchCount(), 1U);
    EXPECT_EQ(carried->getLayer(0)->getMode(), 2);
    TCSI::CTraceArea area("EBYITEST", TCSI::eTraceInfo);
    read.traceSend(area);
    EXPECT_TRUE(SERI::test::traced(*mTrace, " >>> ???: Stitches: 1 Layers: 1"));
}

} // namespace
