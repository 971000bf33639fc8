#include "embroidery/uepexp/cpecdesign.h"

#include "embroidery/testing/readdesign.h"
#include "embroidery/uepexp/cpesdesign.h"

#include <gtest/gtest.h>

namespace UEPExp {
namespace {

    using namespace test;

    constexpr CThreadColour kEntry5 { 237, 23, 31 };
    constexpr CThreadColour kEntry13 { 255, 255, 0 };

    // Short and long stitches, a jump and the two stitches after it, a colour
    // change, a stitch; y as the file gives it (down).
    const Moves kMoves
        = { { 10, 20 }, { 100, -70 }, { 5, 5, Move::eJump }, { 1, 1 }, { 1, 1 }, { 0, 0, Move::eColour }, { -2, 2 } };
    const Layers kPoints
        = { { { 0, 0, 1 }, { 10, -20, 0 }, { 110, 50, 0 }, { 115, 45, 1 }, { 116, 44, 1 }, { 117, 43, 1 } },
              { { 117, 43, 1 }, { 115, 41, 0 } } };

    // A PEC file whose records are the given bytes.
    Bytes pecWithRecords(std::initializer_list<std::uint8_t> records)
    {
        Bytes file = pecFile({ 5 }, {});
        file.resize(file.size() - 2);
        file.insert(file.end(), records);
        return file;
    }

    using CPECDesignTest = CReaderTest;

    TEST_F(CPECDesignTest, RecordsAreStoredWithYUpAndColoursFromThePalette)
    {
        auto pec = readDesign<CPECDesign>(pecFile({ 5, 13 }, kMoves));
        EXPECT_EQ(layersOf(*pec), kPoints);
        EXPECT_EQ(coloursOf(*pec), (std::vector<CThreadColour> { kEntry5, kEntry13 }));
        EXPECT_TRUE(trace.records.empty());

        auto pes = readDesign<CPESDesign>(pesFile(100, { 5, 13 }, kMoves));
        EXPECT_EQ(layersOf(*pes), kPoints);
        EXPECT_EQ(coloursOf(*pes), (std::vector<CThreadColour> { kEntry5, kEntry13 }));
    }

    TEST_F(CPECDesignTest, HandWrittenRecords)
    {
        struct Case {
            const char* what;
            Bytes file;
            Layers layers;
        } const cases[] = {
            // 91 2C: the long form with bit 4, x by 0x12C.
            { "long x jump of 300", pecWithRecords({ 0x91, 0x2C, 0x05, 0x01, 0x01, 0xFF, 0x00 }),
                { { { 0, 0, 1 }, { 300, -5, 1 }, { 301, -6, 1 } } } },
            { "long negative y, end before more", pecWithRecords({ 0x01, 0x8F, 0xFF, 0xFF, 0x00, 0x01, 0x01 }),
                { { { 0, 0, 1 }, { 1, 1, 0 } } } },
            { "short forms above 63 are negative", pecWithRecords({ 0x7F, 0x40 }), { { { 0, 0, 1 }, { -1, 64, 0 } } } },
            { "a cut long form ends the parse", pecWithRecords({ 0x01, 0x01, 0x91 }),
                { { { 0, 0, 1 }, { 1, -1, 0 } } } },
            { "a colour change needs its further byte", pecWithRecords({ 0x01, 0x01, 0xFE, 0xB0 }),
                { { { 0, 0, 1 }, { 1, -1, 1 } } } },
        };
        for (const Case& c : cases)
            EXPECT_EQ(layersOf(*readDesign<CPECDesign>(c.file)), c.layers) << c.what;
    }

    TEST_F(CPECDesignTest, WithoutItsMarkNothingIsRead)
    {
        Bytes pec = pecFile({ 5 }, kMoves);
        pec[1] = 'X';
        EXPECT_EQ(readDesign<CPECDesign>(pec)->getFirstStopLayer(), nullptr);
        EXPECT_TRUE(traced("CPECDesign: no \"#PEC\" mark, nothing read"));
        // A PES file is not a PEC file, nor the other way round.
        EXPECT_EQ(readDesign<CPESDesign>(pecFile({ 5 }, kMoves))->getFirstStopLayer(), nullptr);
        EXPECT_EQ(readDesign<CPECDesign>(pesFile(100, { 5 }, kMoves))->getFirstStopLayer(), nullptr);
        EXPECT_EQ(readDesign<CPESDesign>(Bytes { '#', 'P' })->getFirstStopLayer(), nullptr);
    }

    TEST_F(CPECDesignTest, IndicesOutsideThePaletteAndPositionsBeyondTheFile)
    {
        trace.records.clear();
        auto outside = readDesign<CPECDesign>(pecFile({ 64, 200 }, kMoves));
        EXPECT_EQ(layersOf(*outside), kPoints);
        EXPECT_EQ(coloursOf(*outside), (std::vector<CThreadColour> { kFirstLayerColour, { 60, 120, 230 } }));
        // One warning a file, however many layers it concerns.
        EXPECT_TRUE(traced("CPECDesign: colour 64 outside the palette"));
        EXPECT_FALSE(traced("CPECDesign: colour 200"));

        // One colour for two layers.
        auto beyondCount = readDesign<CPECDesign>(pecFile({ 13 }, kMoves));
        EXPECT_EQ(coloursOf(*beyondCount), (std::vector<CThreadColour> { kEntry13, { 60, 90, 80 } }));

        // The PEC block offset lies past the file: no colours, no stitches.
        Bytes pes = pesFile(100, { 5 }, kMoves);
        pes[10] = 0x7F;
        trace.records.clear();
        auto far = readDesign<CPESDesign>(pes);
        EXPECT_EQ(layersOf(*far), (Layers { { { 0, 0, 1 } } }));
        EXPECT_EQ(coloursOf(*far), std::vector<CThreadColour> { kFirstLayerColour });
        EXPECT_TRUE(traced("CPESDesign: colour list beyond the file"));
        EXPECT_TRUE(traced("CPESDesign: stitches beyond the file"));

        // A PEC file that ends inside its colour list, before its stitches.
        Bytes cut = pecFile({ 5, 13, 1 }, kMoves);
        cut.resize(0x38 + 3);
        auto shortFile = readDesign<CPECDesign>(cut);
        EXPECT_EQ(layersOf(*shortFile), (Layers { { { 0, 0, 1 } } }));
        EXPECT_EQ(coloursOf(*shortFile), std::vector<CThreadColour> { kEntry5 });
    }

} // namespace
} // namespace UEPExp
