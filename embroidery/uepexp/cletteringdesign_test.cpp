/*
 * Checks the lettering design on a small font held in memory. The fixture loads it through a
 * CCombinedDesign, as a document would, and the tests compare the points left after changes of
 * text, spacing, bend and position. Most expected values follow from one "A", which ends 20 to the
 * right of where it began, and from a space of 120.
 */
#include "embroidery/uepexp/cletteringdesign.h"

#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "persistence/pcc/ccatalogentry.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/testing/seritestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace UEPExp {
namespace {

    // A font of two glyphs in the order "0A": a "0" 200 wide, then an "A" of two
    // stitches.
    const std::vector<std::uint8_t> kFont
        = { 0x64, 0x00, 0x64, 0x00, 0x80, 0x01, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0xF6, 0x80, 0x81 };

    struct Point {
        float x, y;
        bool operator==(const Point&) const = default;
    };

    class CLetteringDesignTest : public testing::Test {
    protected:
        void SetUp() override { trace.connected = true; }

        // Loads the font into doc and gives the new design, or null if it is not a
        // CLetteringDesign. With null for characters the node carries no such property. The node
        // is held by a reference of its own until loading is over.
        CLetteringDesign* load(const char* characters)
        {
            auto* node = new PCC::CCatalogEntry("Font.exp", nullptr);
            node->addRef();
            if (characters != nullptr)
                node->setProperty(new PARI::CParameter(145, new PARI::CVariant(characters)));
            SERI::CBinaryBufferReader buffer(kFont.data(), static_cast<std::int32_t>(kFont.size()));
            SERI::CByteStream2Obj reader(&buffer);
            UEPI::IDesign* design = doc.loadAndAddLetteringDesign(reader, node, 0);
            node->release();
            return dynamic_cast<CLetteringDesign*>(design);
        }
        // Gathers the kept points of all layers in stitching order, including the two start points
        // that come before the first glyph.
        std::vector<Point> points(const CLetteringDesign& design) const
        {
            std::vector<Point> out;
            for (CStopLayer* l = design.getFirstStopLayer(); l != nullptr; l = l->getNextLayer())
                for (CStitchCoord* c = l->getFirstCoord(); c != nullptr; c = c->getNextCoord())
                    if (c->isKept())
                        out.push_back({ c->getX(), c->getY() });
            return out;
        }

        TCSI::CTestTraceController trace;
        CCombinedDesign doc;
    };

    TEST_F(CLetteringDesignTest, TheFontGetsASpaceFromItsZeroAndTheTextIsLaidOut)
    {
        CLetteringDesign* lettering = load("0A");
        ASSERT_NE(lettering, nullptr);
        EXPECT_EQ(doc.getElementCount(), 1);
        // The layers of the font have become glyphs, so there is nothing to stitch before a text
        // is set.
        EXPECT_EQ(lettering->getFirstStopLayer(), nullptr);
        EXPECT_EQ(lettering->getGlyphCodes(), (std::vector<std::int32_t> { ' ', '0', 'A' }));
        CStopLayer* space = lettering->getGlyphLayers();
        ASSERT_NE(space, nullptr);
        // 0.6 of the width 200 of the "0".
        EXPECT_EQ(space->getLastCoord()->getX(), 120.0F);
        EXPECT_FALSE(lettering->isVerticalFont());

        UEPI::ILetteringData* text = lettering->getLetteringData();
        ASSERT_NE(text, nullptr);
        text->setText("A A");
        EXPECT_STREQ(text->getText(), "A A");
        // Two start points, two points of the first "A", one jump for the space, then the second
        // "A" starting from x 140.
        EXPECT_EQ(points(*lettering),
            (std::vector<Point> { { 0, 0 }, { 0, 0 }, { 10, 10 }, { 20, 0 }, { 140, 0 }, { 150, 10 }, { 160, 0 } }));
        // The unused "0" is gone; the space stays.
        EXPECT_EQ(lettering->getGlyphCodes(), (std::vector<std::int32_t> { ' ', 'A' }));

        // Comparing the address, not the position, shows that setting the same text does not build
        // the points anew.
        CStitchCoord* head = lettering->getFirstStopLayer()->getFirstCoord();
        text->setText("A A");
        EXPECT_EQ(lettering->getFirstStopLayer()->getFirstCoord(), head);

        // The spacing counts after the first "A" and after the space, so the end moves from 160 to
        // 170.
        text->setLetterSpacing(5);
        EXPECT_EQ(points(*lettering).back(), (Point { 170, 0 }));
    }

    TEST_F(CLetteringDesignTest, AnArcBendsTheTextSymmetricallyAndZeroStraightensIt)
    {
        CLetteringDesign* lettering = load("0A");
        ASSERT_NE(lettering, nullptr);
        lettering->setText("AAAAA");
        const std::vector<Point> straight = points(*lettering);
        lettering->setLayout(CLetteringDesign::kArc, 0.5);
        const std::vector<Point> bent = points(*lettering);
        ASSERT_EQ(bent.size(), straight.size());
        EXPECT_NE(bent, straight);
        // The outer glyphs sink alike below the middle one.
        const float leftY = bent[3].y;
        // Two start points and two points for each "A" make 3, 7 and 11 the last points of the
        // first, third and fifth glyph.
        const float middleY = bent[7].y;
        const float rightY = bent[11].y;
        EXPECT_LT(leftY, middleY);
        // The heights are only nearly equal, because the last point of an "A" lies off its centre
        // and the two outer glyphs are turned in opposite directions.
        EXPECT_NEAR(leftY, rightY, 2.0F);
        // Straight again from where the first point now lies.
        lettering->setLayout(CLetteringDesign::kArc, 0.0);
        const std::vector<Point> again = points(*lettering);
        ASSERT_EQ(again.size(), straight.size());
        // The bend has moved the first point, so the points are compared relative to it. The
        // straight text began at (0, 0) and needs no such shift.
        for (std::size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ((Point { again[i].x - again[0].x, again[i].y - again[0].y }), straight[i]) << i;
    }

    TEST_F(CLetteringDesignTest, ANewTextIsStraightEvenWithABendStored)
    {
        CLetteringDesign* lettering = load("0A");
        ASSERT_NE(lettering, nullptr);
        lettering->setText("AAAAA");
        const std::vector<Point> straight = points(*lettering);
        lettering->setLayout(CLetteringDesign::kArc, 0.5);
        // A different text has to come in between, since setting "AAAAA" again at once would
        // return without a new layout.
        lettering->setText("AAAA");
        lettering->setText("AAAAA");
        const std::vector<Point> again = points(*lettering);
        ASSERT_EQ(again.size(), straight.size());
        for (std::size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ((Point { again[i].x - again[0].x, again[i].y - again[0].y }), straight[i]) << i;
    }

    TEST_F(CLetteringDesignTest, AMovedTextStaysWhereItWasMovedToWhenItChanges)
    {
        CLetteringDesign* lettering = load("0A");
        ASSERT_NE(lettering, nullptr);
        lettering->setText("A");
        UEPI::CTransformation move;
        move.translate(100, 50);
        // The move is remembered by the design and must be applied once, not twice, to the next
        // text.
        lettering->transform(move);
        lettering->setText("AA");
        EXPECT_EQ(points(*lettering),
            (std::vector<Point> { { 100, 50 }, { 100, 50 }, { 110, 60 }, { 120, 50 }, { 130, 60 }, { 140, 50 } }));
        // The second "A" now starts 5 later, so the end goes from 140 to 145 while the first point
        // stays put.
        lettering->setLetterSpacing(5);
        EXPECT_EQ(points(*lettering).front(), (Point { 100, 50 }));
        EXPECT_EQ(points(*lettering).back(), (Point { 145, 50 }));
    }

    TEST_F(CLetteringDesignTest, SupportedCharactersComeFromTheSourceOrTheDefault)
    {
        CLetteringDesign* defaulted = load(nullptr);
        ASSERT_NE(defaulted, nullptr);
        const std::string characters = CLetteringDesign::getDefaultCharacters();
        EXPECT_EQ(characters.size(), 158U);
        // The euro reference takes seven bytes but counts as one code, which makes 152 out of 158.
        EXPECT_EQ(CLetteringDesign::toCodes(characters).size(), 152U);
        EXPECT_EQ(CLetteringDesign::toCodes("a&#8364;b"), (std::vector<std::int32_t> { 'a', 8364, 'b' }));

        SERI::CBinaryBufferReader buffer(kFont.data(), static_cast<std::int32_t>(kFont.size()));
        SERI::CByteStream2Obj reader(&buffer);
        // The cast gives the null pointer a type, so that the call selects the overload for a
        // catalog node.
        UEPI::IDesign* sourceless = doc.loadAndAddLetteringDesign(reader, static_cast<PCC::CCatalogNode*>(nullptr), 0);
        ASSERT_NE(sourceless, nullptr);
        EXPECT_TRUE(SERI::test::traced(trace,
            "CCombinedDesign::loadAndAddLetteringDesign: property EBY_FONT_FILE_SUPPORTED_CHARACTERS is not "
            "available!"));
        // Without a source the font still loads, but no code is known, so not even a space is
        // added.
        EXPECT_TRUE(static_cast<CLetteringDesign*>(sourceless)->getGlyphCodes().empty());
        EXPECT_EQ(doc.getElementCount(), 2);
    }

} // namespace
} // namespace UEPExp
