/*
 * Checks how the thread tension shifters turn stored correction tables, configuration keys and
 * parameters into an offset, an emphasis or a default tension. Tables are put as text into a fake
 * persistence and must be there before the object that loads them is constructed or prepared.
 * Scales and the current tension come from the control links of a fake processor, reached through
 * CSWCHelper. Results are read back from the tension axis, from the values handed to the processor
 * or from the parameter passed in.
 */
#include "swc/swc/cswcttshifters.h"

#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "persistence/testing/plaitestsupport.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswcttshiftertables.h"
#include "swc/testing/cfakeprocessor.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"
#include "trace/seri/cxmlenv2objstreamer.h"
#include "trace/seri/cxmlenvparser.h"
#include "trace/seri/istreamer.h"
#include "parameters/pdu/ccorrectiontable.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace SWC;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A stored correction table of id 1 from its pairs' texts.
std::string storedTable(const std::string& name, const Pairs& pairs)
{
    // The texts go in as they are, without a check, which lets a test store a setting such as
    // "abc" or an empty target. The first of a pair is the key looked up, the second the
    // correction returned for it.
    std::string text = "<" + name + " ID=\"1\"><VALUE_TABLE SIZE=\"" + std::to_string(pairs.size()) + "\">";
    for (const auto& [target, setting] : pairs)
        text += "<Element TYPE=\"KeyValuePair\"><SOLL_WERT>" + target + "</SOLL_WERT><EINSTELL_WERT>" + setting
            + "</EINSTELL_WERT></Element>";
    return text + "</VALUE_TABLE></" + name + ">\r\n";
}

// A table whose correction of x is x.
std::string identityTable(const std::string& name) { return storedTable(name, { { "0", "0" }, { "100", "100" } }); }

PARI::CParameterPtr floatParameter(PARI::PARAM_ID id, float value)
{
    return PARI::makeParameter(id, new PARI::CVariant(value));
}

class SwcThreadTension : public PARI::test::CPariTest {
protected:
    // The helper keeps a plain pointer beyond a single object, so it is set for the fixture's
    // lifetime and cleared in the destructor, whose body runs before the member usp is destroyed.
    SwcThreadTension() { CSWCHelper::setProcessor(&usp); }
    ~SwcThreadTension() override { CSWCHelper::setProcessor(nullptr); }
    void TearDown() override
    {
        // As members these containers would keep their parameters until after the base class'
        // TearDown.
        usp.mControlLinks.clear();
        usp.mValues.clear();
        CPariTest::TearDown();
    }

    // The configuration with the keys' texts in its stored record.
    void configure(const Pairs& keys)
    {
        // Writes the configuration as text, swaps the values of the given keys and reads the text
        // back. Keys not named keep their present value, so a second call adds to the first.
        std::string xml;
        {
            SERI::CStringBufferWriter writer(xml);
            SERI::CObj2XMLStreamer streamer(&writer);
            streamer.streamObject(configuration);
        }
        for (const auto& [key, text] : keys) {
            // Skips "<", the key and ">" to reach the value, which ends at the next "<". Searching
            // with the closing bracket keeps a key from matching a longer one that starts alike.
            // The key must exist in the written record.
            const std::size_t begin = xml.find("<" + key + ">") + key.size() + 2;
            xml.replace(begin, xml.find('<', begin) - begin, text);
        }
        SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        SERI::CXML2ObjStreamer streamer(&reader);
        streamer.streamObject(configuration);
    }
    // A second link with the same id replaces the first.
    void link(PARI::PARAM_ID id, float value) { usp.mControlLinks[id] = floatParameter(id, value); }
    CSwcAxisThreadTension& tension() { return *axes.getAxisThreadTension(); }

    PLAI::test::CFakePersistence persistence;
    SWCTest::CFakeProcessor usp;
    CSwcConfiguration configuration;
    CSwcAxisServer axes;
};

TEST_F(SwcThreadTension, TwoKeyValueBlendsTheBandsOfKeyOne)
{
    persistence.stored["SWC_TTAOffsetXFactor"] = identityTable("SWC_TTAOffsetXFactor");
    CSwcTTCorrection table("SWC_TTAOffsetXFactor");
    ASSERT_TRUE(table.isLoaded());
    // With the identity table the result shows the key that was looked up, key2 + 10 x band. Keys
    // 3.0 and 3.0 give 3 + 30 = 33. A key1 of 2.5 lies halfway between band 2 with 23 and band 3
    // with 33, hence 28.
    struct {
        double key1, key2, value;
    } const cases[] = { { 2.5, 3.0, 28.0 }, { 3.0, 3.0, 33.0 }, { 0.0, 4.0, 4.0 } };
    for (const auto& c : cases) {
        double value = -1.0;
        EXPECT_TRUE(getTwoKeyValue(&table, c.key1, c.key2, value, "test("));
        EXPECT_DOUBLE_EQ(value, c.value) << c.key1 << " " << c.key2;
    }

    // A table that is present but has no points counts as loaded and answers 0, unlike the missing
    // one below, which fails and leaves the value alone. Starting from -1.0 makes the two cases
    // distinguishable.
    persistence.stored["SWC_TTA_1_AngleSector"] = storedTable("SWC_TTA_1_AngleSector", {});
    CSwcTTCorrection empty("SWC_TTA_1_AngleSector");
    double value = -1.0;
    EXPECT_TRUE(getTwoKeyValue(&empty, 2.5, 3.0, value, "test("));
    EXPECT_EQ(value, 0.0) << "no points: 0";

    CSwcTTCorrection missing("SWC_TTA_2_AngleSector");
    value = -1.0;
    EXPECT_FALSE(getTwoKeyValue(&missing, 2.5, 3.0, value, "test("));
    EXPECT_EQ(value, -1.0);
    // A missing table is an ordinary condition and must not raise an assertion.
    EXPECT_EQ(assertions(), 0U);
}

TEST_F(SwcThreadTension, AStoredTableThatIsNotNumericIsRefusedAsMissing)
{
    // The texts "abc" and "" already stop the reading of the table. The text "nan" does convert to
    // a number, so it takes the later check of the pairs to refuse it; that check counts from 0,
    // which makes the second pair number 1.
    const struct {
        Pairs pairs;
        const char* traced;
    } cases[] = {
        { { { "0", "1" }, { "abc", "2" } }, "no number to convert" },
        { { { "0", "1" }, { "", "2" } }, "Failed to read a ComplexCollection-Item of VALUE_TABLE" },
        { { { "0", "1" }, { "10", "nan" } },
            "CSwcTTCorrection: table SWC_TTADirectionFactor refused, pair 1 is not numeric" },
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a message of the previous one cannot satisfy the check.
        trace.records.clear();
        persistence.stored["SWC_TTADirectionFactor"] = storedTable("SWC_TTADirectionFactor", c.pairs);
        CSwcTTCorrection table("SWC_TTADirectionFactor");
        EXPECT_FALSE(table.isLoaded()) << c.traced;
        // A refused table answers 0.0 for any key asked here instead of using the pair that was
        // still good.
        EXPECT_EQ(table.correct(5.0), 0.0);
        EXPECT_TRUE(traced(c.traced));
    }
    EXPECT_EQ(assertions(), 0U);
}

// The data folder's tables are neutral: 1.0 over their whole key range.
TEST_F(SwcThreadTension, TheDefaultDataFoldersTablesAreNeutral)
{
    const char* names[] = { "SWC_TTA_0_AngleSector", "SWC_TTA_1_AngleSector", "SWC_TTA_2_AngleSector",
        "SWC_TTA_3_AngleSector", "SWC_TTA_4_AngleSector", "SWC_TTA_5_AngleSector", "SWC_TTA_6_AngleSector",
        "SWC_TTA_7_AngleSector", "SWC_TTADirectionFactor", "SWC_TTAOffsetXFactor", "SWC_TTARegPractical" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The file name is the table's name followed by its id, the same 1 that the table is
        // constructed with below.
        std::ifstream file(std::string(ZEL_SWC_APPDATA) + "/" + name + "1.xml");
        std::stringstream text;
        text << file.rdbuf();
        const std::string xml = text.str();
        SERI::CXMLENVParser parser;
        SERI::CXMLENVElement* root = parser.parse(xml.c_str(), static_cast<std::int32_t>(xml.size()));
        ASSERT_NE(root, nullptr);
        PDU::CCorrectionTable table(name, 1);
        SERI::CXMLENV2ObjStreamer streamer(root);
        streamer.streamObject(table);
        ASSERT_TRUE(streamer.isGood());
        // Asked first because the loop below would pass without checking anything on an empty
        // table.
        ASSERT_GE(table.getPairs().size(), 2U);
        for (const auto* pair : table.getPairs())
            EXPECT_EQ(pair->mSetting, 1.0);
    }
    EXPECT_EQ(assertions(), 0U);
}

TEST_F(SwcThreadTension, AngleSectorsFollowTheDirection)
{
    CSwcTTShifterStrategyDependingOnDirectionAndScalings strategy(&configuration, &axes);
    // No table is stored in this test: creating the sectors and choosing between them does not
    // depend on their contents.
    EXPECT_TRUE(strategy.createAngleSectors());
    EXPECT_EQ(strategy.getFirstSector(), 0);
    // The weight is the second sector's share and grows over 35 degrees. From 45 on, 62.5 gives
    // 17.5 / 35 = 0.5; from 315 on, 349 gives 34 / 35. Negative angles wrap first: -30 becomes
    // 330, which gives 15 / 35. Near 0, 80 and 270 both indexes name the same sector, so the
    // weight of 0.5 has no effect. An angle that is not finite selects no sector, shown as -1.
    struct {
        double angle;
        std::int32_t first, second;
        double weight;
    } const cases[] = {
        { 0.0, 0, 0, 0.5 },
        { 10.0, 0, 1, 0.0 },
        { 45.0, 1, 2, 0.0 },
        { 62.5, 1, 2, 0.5 },
        { 80.0, 2, 2, 0.5 },
        { 135.0, 3, 4, 0.0 },
        { 349.0, 7, 0, 34.0 / 35.0 },
        { 360.0, 0, 0, 0.5 },
        { 370.0, 0, 1, 0.0 },
        { -90.0, 6, 6, 0.5 },
        { -30.0, 7, 0, 15.0 / 35.0 },
        { std::nan(""), -1, -1, 0.5 },
        // Any angle a PC may set: reduced at once, not 360 at a time.
        { 360.0 * 1152921504606846976.0, 0, 0, 0.5 },
        { 370.0 + 360.0 * 1024.0, 0, 1, 0.0 },
        { std::numeric_limits<double>::infinity(), -1, -1, 0.5 },
    };
    for (const auto& c : cases) {
        // One strategy serves all cases, so each call must replace the earlier choice completely;
        // the -1 for a non-finite angle shows that the last sectors are not kept.
        strategy.selectAngleSectors(c.angle);
        EXPECT_EQ(strategy.getFirstSector(), c.first) << c.angle;
        EXPECT_EQ(strategy.getSecondSector(), c.second) << c.angle;
        EXPECT_NEAR(strategy.getWeight(), c.weight, 1e-9) << c.angle;
    }
}

TEST_F(SwcThreadTension, DirectionAndScalingsBlendsItsTwoSectors)
{
    // Sector 0 gives 1.0 everywhere, sector 1 its key (width + 10 x band).
    persistence.stored["SWC_TTA_0_AngleSector"]
        = storedTable("SWC_TTA_0_AngleSector", { { "0", "1" }, { "100", "1" } });
    persistence.stored["SWC_TTA_1_AngleSector"] = identityTable("SWC_TTA_1_AngleSector");
    CSwcTTShifterStrategyDependingOnDirectionAndScalings strategy(&configuration, &axes);
    // Loads the tables, so both sectors had to be stored before this call.
    ASSERT_TRUE(strategy.prepare());
    link(PARI::SEW_SCALE_X, 0.0F);
    link(PARI::SEW_SCALE_Y, 0.5F);
    // The angle lies halfway through the 35 degrees that start at 10: (27.5 - 10) / 35 = 0.5,
    // which is the blend factor expected below.
    strategy.acceptParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 27.5F));
    double value = 0.0;
    ASSERT_TRUE(strategy.calculateThreadTensionValue(value));
    // Width 0, length 0.5 x 5.0 (no needle-position-Y range): b = 2.5.
    EXPECT_DOUBLE_EQ(value, 0.5 * (2.5 - 1.0) + 1.0);

    // The blended value 0.5 x 1.5 + 1.0 = 1.75 acts as an emphasis on the current tension: 0.4 x
    // 1.75 = 0.7. It is written into the default layer of the parameter passed in, which started
    // at 0.
    link(PARI::SEW_THREAD_TENSION, 0.4F);
    PARI::CParameterPtr result = floatParameter(PARI::SEW_THREAD_TENSION, 0.0F);
    EXPECT_TRUE(strategy.notifyScaleChanged(result));
    EXPECT_FLOAT_EQ(tension().getEmphasis(), 1.75F);
    EXPECT_FLOAT_EQ(result->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 0.7F);
}

TEST_F(SwcThreadTension, EmpiricalAndSteppedOffsetsByStroke)
{
    configure({ { "EmpiricalTTShifterOffsetForNeedleBarStrokeMm0", "0.5" }, { "EmpTTShifterOffsetFNBStrokeMm1", "1" },
        { "EmpTTShifterOffsetFNBStrokeMm8", "8" }, { "EmpTTShifterOffsetFNBStrokeMm9", "9" } });
    CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled empirical(&configuration, &axes);
    // Strokes go to the nearest whole millimetre, a half going up: 0.49 uses the offset for 0, 0.5
    // the one for 1. Beyond 9 the last offset holds, so 20.0 gives 9.0.
    struct {
        double key, offset;
    } const keys[] = { { 0.49, 0.5 }, { 0.5, 1.0 }, { 8.49, 8.0 }, { 8.5, 9.0 }, { 20.0, 9.0 } };
    for (const auto& k : keys) {
        double offset = -1.0;
        empirical.getCorrespondigEmpiricalThreadTensionShiftValue(k.key, offset);
        EXPECT_DOUBLE_EQ(offset, k.offset) << k.key;
    }
    // The stroke is the distance between the two positions: from -4.0 to 4.5 is 8.5, which rounds
    // up to the offset for 9.
    empirical.notifyNewNeedlePosition(-4.0F, 4.5F);
    EXPECT_FLOAT_EQ(tension().getOffset(), 9.0F);

    // The upper limit belongs to its step: exactly 1.0 still gives no offset, 1.01 gives the next
    // one, and 2.0 stays with it.
    struct {
        double stroke, offset;
    } const steps[] = { { 1.0, 0.0 }, { 1.01, 0.05 }, { 2.0, 0.05 }, { 6.0, 0.075 }, { 6.5, 0.1 } };
    for (const auto& s : steps)
        EXPECT_DOUBLE_EQ(CSwcTTSOrvanStrategyNeedleStrokeControlled::steppedOffset(s.stroke), s.offset) << s.stroke;

    CSwcTTSSignedNeedleStrokeControlled signedStroke(&configuration, &axes);
    signedStroke.setEmphasis(0.9F);
    signedStroke.notifyNewNeedlePosition(1.0F, 3.0F);
    EXPECT_FLOAT_EQ(tension().getOffset(), -0.2F);
}

TEST_F(SwcThreadTension, TheScaleXShifterTakesAnotherParameterAsScale0)
{
    configure(
        { { "EmpiricalTTShifterOffsetForNeedleBarStrokeMm0", "0.5" }, { "EmpTTShifterOffsetFNBStrokeMm1", "1" } });
    CSwcTTShifterEmpiricalStrategyScaleXControlled scaleX(&configuration, &axes);
    // The scale itself is the key here, rounded as for a stroke: 1.2 uses the offset for 1. A
    // scale Y parameter, or a scale X without a value, is treated as 0 and gets 0.5; it is not
    // refused.
    struct {
        PARI::CParameterPtr parameter;
        float offset;
    } const cases[] = { { floatParameter(PARI::SEW_SCALE_X, 1.0F), 1.0F },
        { floatParameter(PARI::SEW_SCALE_Y, 1.0F), 0.5F }, { floatParameter(PARI::SEW_SCALE_X, 1.2F), 1.0F },
        { PARI::makeParameter(PARI::SEW_SCALE_X, nullptr), 0.5F } };
    for (const auto& c : cases) {
        // An impossible offset beforehand proves that every case writes the axis, even where two
        // neighbours expect the same result.
        tension().setOffset(-1.0F);
        EXPECT_TRUE(scaleX.notifyScaleChanged(c.parameter));
        EXPECT_FLOAT_EQ(tension().getOffset(), c.offset) << c.parameter->getId();
    }
}

TEST_F(SwcThreadTension, BandStrategiesSetTheDefaultTensionUnlessTheUserSetATemporaryOne)
{
    configure({ { "PracticalStitchTTShifterOffsetSB4", "0.4" }, { "PracticalStitchTTShifterOffsetSB5", "0.6" },
        { "PracticalStitchTTShifterOffsetSB9", "0.9" } });
    CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern practical(&configuration, &axes);
    double value = 0.0;
    struct {
        // A whole number already opens the next band: 4.0 gives the same 0.6 as 4.5, from the key
        // ending in SB5. Keys above 9 stay with the last band, so 12.0 gives 0.9.
        double key, value;
    } const cases[] = { { 9.0, 0.9 }, { 4.5, 0.6 }, { 4.0, 0.6 }, { 12.0, 0.9 } };
    for (const auto& c : cases) {
        EXPECT_TRUE(practical.getCorrespondingThreadTensionValue(c.key, value));
        EXPECT_NEAR(value, c.value, 1e-6) << c.key;
    }

    link(PARI::SEW_THREAD_TENSION, 0.3F);
    // Scale 1.0 on the needle-position axis' 9 mm is a width of 9.0 and so the last band's 0.9.
    EXPECT_TRUE(practical.notifyScaleChanged(floatParameter(PARI::SEW_SCALE_X, 1.0F)));
    ASSERT_EQ(usp.mValues.size(), 1U);
    EXPECT_FLOAT_EQ(usp.mValues[0]->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 0.9F);
    EXPECT_EQ(usp.mCalls.back(), "value 14 layer 0");
    // The refused call must not publish either; the count of 2 after the next call confirms it.
    EXPECT_FALSE(practical.notifyScaleChanged(floatParameter(PARI::SEW_SCALE_Y, 1.0F))) << "another parameter";
    // The float nearest 4/9 lies just above it: cut to 0.44444 its width
    // 3.99996 mm stays in the band below 4 mm.
    EXPECT_TRUE(practical.notifyScaleChanged(floatParameter(PARI::SEW_SCALE_X, 0.44444445F)));
    ASSERT_EQ(usp.mValues.size(), 2U);
    EXPECT_FLOAT_EQ(usp.mValues[1]->getValue(PARI::LAYER_DEFAULT, false)->getFloat(), 0.4F);

    // Set on the linked tension, which the strategy consults before it publishes. The call is the
    // same as the successful one above, so the temporary value alone makes the difference.
    usp.mControlLinks[PARI::SEW_THREAD_TENSION]->setTempFloat(0.5F);
    EXPECT_FALSE(practical.notifyScaleChanged(floatParameter(PARI::SEW_SCALE_X, 1.0F)));
    EXPECT_EQ(usp.mValues.size(), 2U) << "the user's temporary tension stays";

    // The offsets 0.4 and 0.6 are still in place from the first configure(), so key 4.5 gives (0.4
    // + 0.6) / 2 = 0.5 where it gave 0.6 without interpolation.
    configure({ { "PracticalStitchTTShifterOffsetInterpolated", "1" } });
    EXPECT_TRUE(practical.getCorrespondingThreadTensionValue(4.5, value));
    EXPECT_NEAR(value, 0.5, 1e-6) << "the mean of the band's two offsets";
}

TEST_F(SwcThreadTension, WidthUsesTheDefaultRangeWithoutANeedlePositionAxis)
{
    // The identity table makes the result equal to the width that was used, which exposes the
    // range behind it.
    persistence.stored["SWC_TTARegPractical"] = identityTable("SWC_TTARegPractical");
    CSwcTTShifterStrategyRegularPracticalStitchPattern withoutAxes(&configuration, nullptr);
    ASSERT_TRUE(withoutAxes.prepare());
    link(PARI::SEW_SCALE_X, 1.0F);
    link(PARI::SEW_SCALE_Y, 0.0F);
    double value = 0.0;
    ASSERT_TRUE(withoutAxes.calculateThreadTensionValue(value));
    // Width 5.5: the bands 5 and 6 at length 0 blended half and half.
    EXPECT_DOUBLE_EQ(value, 5.5);

    // The axis server is given at construction, so the case with axes needs a strategy of its own,
    // prepared separately. The scales linked above still apply.
    CSwcTTShifterStrategyRegularPracticalStitchPattern withAxes(&configuration, &axes);
    ASSERT_TRUE(withAxes.prepare());
    ASSERT_TRUE(withAxes.calculateThreadTensionValue(value));
    EXPECT_DOUBLE_EQ(value, 9.0) << "the needle-position axis' 9 mm";
}

// The stored key/value table reads back in every form, in order, the read
// replacing what it held.
class SwcThreadTensionTableForms : public PARI::test::CPariTest,
                                   public ::testing::WithParamInterface<PARI::test::EForm> {};

TEST_P(SwcThreadTensionTableForms, PairsReadBackInOrder)
{
    CSwcThreadTensionTable table;
    table.getTable().emplace(0.5F, 1.25F);
    table.getTable().emplace(2.0F, -0.5F);
    const std::string data = PARI::test::write(GetParam(), table);
    // The short element name is looked for in the compact form only; for the others the round trip
    // below is the whole check.
    if (GetParam() == PARI::test::EForm::eCompact) {
        EXPECT_NE(data.find("<e>"), std::string::npos);
    }
    CSwcThreadTensionTable read;
    // This entry must be gone after the read, otherwise the comparison with the written table
    // fails.
    read.getTable().emplace(9.0F, 9.0F);
    EXPECT_EQ(PARI::test::read(GetParam(), data, read), SERI::IStreamer::eGood);
    EXPECT_EQ(read.getTable(), table.getTable());
    double value = 7.0;
    // The lookup with two keys fails on this table although it has entries, and then leaves the
    // caller's value untouched.
    EXPECT_FALSE(read.getCorrespondingThreadTensionValue(1.0, 2.0, value));
    EXPECT_EQ(value, 7.0);
}

INSTANTIATE_TEST_SUITE_P(AllForms, SwcThreadTensionTableForms, PARI::test::kAllForms, PARI::test::formTestName);

TEST_F(SwcThreadTension, AnAngleSectorSetsTheEmphasisOfItsCorrection)
{
    // The class name of the sector is also the name its table is stored under, so the table has to
    // be in place before initialize() looks for it.
    persistence.stored["SWC_TTA_3_AngleSector"] = identityTable("SWC_TTA_3_AngleSector");
    CSwcTTA_3_AngleSector sector;
    EXPECT_STREQ(sector.getClassName(), "SWC_TTA_3_AngleSector");
    ASSERT_TRUE(sector.initialize());
    // An empty parameter is turned down with false and is not dereferenced.
    EXPECT_FALSE(sector.notifyParameter({}, &tension()));
    // The angle is used as the table's key and the correction becomes the axis' emphasis; with the
    // identity table 2.5 comes out as 2.5.
    EXPECT_TRUE(sector.notifyParameter(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 2.5F), &tension()));
    EXPECT_FLOAT_EQ(tension().getEmphasis(), 2.5F);
    double value = 0.0;
    EXPECT_TRUE(sector.getValue(40.0, value));
    EXPECT_DOUBLE_EQ(value, 40.0);
}

} // namespace
