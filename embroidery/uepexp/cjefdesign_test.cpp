/*
 * Reads generated files of two formats and compares points, colours and warnings. Both formats use
 * the same stitch records, so one list of moves, kMoves, has one expected result, kPoints,
 * throughout; the cases vary the header and the colour list around it. Colours that the list can't
 * supply are derived, which shows in the expected colours and in a warning but never shifts a
 * point.
 */
#include "embroidery/uepexp/cjefdesign.h"

#include "embroidery/testing/readdesign.h"
#include "embroidery/uepexp/csewdesign.h"

#include <gtest/gtest.h>

namespace UEPExp {
namespace {

    using namespace test;

    // Black and red are palette entries 1 and 10. The third is what the second layer gets when the
    // first layer's colour was derived as well.
    constexpr CThreadColour kBlack { 0, 0, 0 };
    constexpr CThreadColour kRed { 255, 0, 0 };
    constexpr CThreadColour kSecondDerived { 60, 120, 230 };

    // Stitch, jump, the stitch after it, colour change, two stitches.
    const Moves kMoves = { { 5, 5 }, { 10, 0, Move::eJump }, { 1, 1 }, { 2, 2, Move::eColour }, { 3, 3 }, { 1, 0 } };
    // The point at 16, 6 is a jump because it follows one, and 22, 11 because it is the last of
    // the design. The colour change moves by 2, 2 before it opens the second layer at 18, 8.
    const Layers kPoints
        = { { { 0, 0, 1 }, { 5, 5, 0 }, { 15, 5, 1 }, { 16, 6, 1 } }, { { 18, 8, 1 }, { 21, 11, 0 }, { 22, 11, 1 } } };

    // Writes the value low byte first over four existing bytes: 256 becomes 00 01 00 00. The
    // unsigned cast lets negative values be shifted as plain bits.
    void putHeaderField(Bytes& file, std::size_t at, std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)]
                = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }

    using CJEFDesignTest = CReaderTest;

    TEST_F(CJEFDesignTest, RecordsAndColoursFromTheList)
    {
        // 80 modulo 79 is palette entry 1.
        auto design = readDesign<CJEFDesign>(jefFile({ 80, 10 }, kMoves));
        EXPECT_EQ(layersOf(*design), kPoints);
        EXPECT_EQ(coloursOf(*design), (std::vector<CThreadColour> { kBlack, kRed }));
        EXPECT_TRUE(trace.records.empty());

        // 80 04 jumps too; 80 with any other code is an ordinary move; 80 10 ends.
        Bytes file = jefFile({ 1 }, {});
        // Takes off the end record that jefFile wrote, or the records added below would never be
        // reached.
        file.resize(file.size() - 2);
        // The jump goes to 3, 0. Then 80 06 moves by -128 and 6 to -125, 6, a jump point since it
        // follows a jump. The next move is the last point and so a jump as well; 05 05 after the
        // end code is not read.
        file.insert(file.end(), { 0x80, 0x04, 0x03, 0x00, 0x80, 0x06, 0x01, 0x01, 0x80, 0x10, 0x05, 0x05 });
        EXPECT_EQ(layersOf(*readDesign<CJEFDesign>(file)),
            (Layers { { { 0, 0, 1 }, { 3, 0, 1 }, { -125, 6, 1 }, { -124, 7, 1 } } }));
    }

    TEST_F(CJEFDesignTest, AHeaderOutOfItsLimitsLeavesTheDesignEmpty)
    {
        struct Case {
            std::size_t field;
            // The limits themselves are already refused, and so are negative values. Fields are
            // given by their byte position: 0 offset, 24 colour count, 28 stitch count.
            std::int32_t value;
        } const cases[] = { { 24, 256 }, { 28, 1000001 }, { 0, 100001 }, { 24, -1 }, { 28, -1 }, { 0, -5 } };
        for (const Case& c : cases) {
            Bytes file = jefFile({ 1 }, kMoves);
            putHeaderField(file, c.field, c.value);
            auto design = readDesign<CJEFDesign>(file);
            // No layer at all, whereas a header cut short still gives a layer with the start
            // point.
            EXPECT_EQ(design->getFirstStopLayer(), nullptr) << c.field << " " << c.value;
            EXPECT_EQ(design->getMissingStitchCount(), 0);
        }
        EXPECT_TRUE(traced("CJEFDesign: header out of limits, nothing read"));
        // The limits themselves less one are read.
        Bytes file = jefFile({ 1 }, kMoves);
        // A million stitches announced and six moves present: the count is checked against its
        // limit but does not steer the reading.
        putHeaderField(file, 28, 1000000);
        EXPECT_EQ(layersOf(*readDesign<CJEFDesign>(file)), kPoints);
    }

    TEST_F(CJEFDesignTest, ColoursOutsideThePaletteOrTheListAreDerived)
    {
        // The derived colour of layer 2 depends on layer 1: 60, 90, 80 after red from the palette,
        // but 60, 120, 230 when the first was derived too. Warnings count layers from 1.
        struct Case {
            const char* what;
            std::vector<std::int32_t> colours;
            std::vector<CThreadColour> expected;
            const char* warning;
        } const cases[] = {
            // -80 keeps its sign (-1); 78 is one past the table.
            { "negative remainder", { -80, 10 }, { kFirstLayerColour, kRed }, "colour -1 outside the palette" },
            { "past the table", { 10, 78 }, { kRed, { 60, 90, 80 } }, "colour 78 outside the palette" },
            { "a change beyond the announced count", { 10 }, { kRed, { 60, 90, 80 } }, "no colour for layer 2" },
            { "no entry at all", {}, { kFirstLayerColour, kSecondDerived }, "no colour for layer 1" },
        };
        for (const Case& c : cases) {
            // Cleared for each case, so that a warning from an earlier one can't satisfy the
            // check.
            trace.records.clear();
            auto design = readDesign<CJEFDesign>(jefFile(c.colours, kMoves));
            EXPECT_EQ(layersOf(*design), kPoints) << c.what;
            EXPECT_EQ(coloursOf(*design), c.expected) << c.what;
            EXPECT_TRUE(traced(c.warning)) << c.what;
        }
    }

    TEST_F(CJEFDesignTest, TheFileEndsBeforeItsListOrItsStitches)
    {
        // Five colours announced, the file ends after the second.
        Bytes file = jefFile({ 10, 1, 2, 3, 4 }, {});
        // Keeps the header and two of the five entries. Entry 10 still colours the first layer,
        // but the stitches are gone, which leaves the start point.
        file.resize(116 + 8);
        auto shortList = readDesign<CJEFDesign>(file);
        EXPECT_EQ(layersOf(*shortList), (Layers { { { 0, 0, 1 } } }));
        EXPECT_EQ(coloursOf(*shortList), std::vector<CThreadColour> { kRed });
        EXPECT_TRUE(traced("CJEFDesign: colour list ends with the file"));

        // Stitches announced past the end, and a header cut short.
        Bytes beyond = jefFile({ 10 }, kMoves);
        // An offset equal to the file size is one past the last byte, and seek refuses it.
        putHeaderField(beyond, 0, static_cast<std::int32_t>(beyond.size()));
        EXPECT_EQ(layersOf(*readDesign<CJEFDesign>(beyond)), (Layers { { { 0, 0, 1 } } }));
        // Fifty zero bytes hold the three checked fields, all 0 and within limits; the skip over
        // the rest of the header fails.
        EXPECT_EQ(layersOf(*readDesign<CJEFDesign>(Bytes(50, 0))), (Layers { { { 0, 0, 1 } } }));
    }

    TEST_F(CJEFDesignTest, SewFilesReadTheirIndicesThenTheRecordsAtTheirOffset)
    {
        struct Case {
            const char* what;
            std::vector<std::int16_t> colours;
            std::vector<CThreadColour> expected;
            const char* warning;
        } const cases[] = {
            { "two indices", { 1, 10 }, { kBlack, kRed }, nullptr },
            // 300 keeps its low byte 44; 0x150 keeps 0x50, past the table.
            { "low bytes only", { 300, 0x150 }, { { 137, 152, 86 }, { 197, 242, 166 } }, "colour 80 outside" },
        };
        for (const Case& c : cases) {
            trace.records.clear();
            // Indices here are not reduced modulo 79: 80 stays 80 and is refused by the palette,
            // while in the other format it would become entry 1.
            auto design = readDesign<CSEWDesign>(sewFile(c.colours, kMoves));
            EXPECT_EQ(layersOf(*design), kPoints) << c.what;
            EXPECT_EQ(coloursOf(*design), c.expected) << c.what;
            if (c.warning != nullptr) {
                EXPECT_TRUE(traced(std::string("CSEWDesign: ") + c.warning)) << c.what;
            }
        }

        Bytes negative = sewFile({ 1, 10 }, kMoves);
        // FE FF is -2 as a signed 16-bit count. The colours come out as with an empty list.
        negative[0] = 0xFE;
        negative[1] = 0xFF;
        trace.records.clear();
        auto design = readDesign<CSEWDesign>(negative);
        EXPECT_EQ(coloursOf(*design), (std::vector<CThreadColour> { kFirstLayerColour, kSecondDerived }));
        EXPECT_TRUE(traced("CSEWDesign: negative colour count"));

        // A count past the file, and a file that ends before the stitches.
        EXPECT_EQ(
            coloursOf(*readDesign<CSEWDesign>(Bytes { 0x10, 0x00, 0x0A, 0x00 })), std::vector<CThreadColour> { kRed });
        EXPECT_EQ(layersOf(*readDesign<CSEWDesign>(Bytes(0x1D78, 0))), (Layers { { { 0, 0, 1 } } }));
    }

} // namespace
} // namespace UEPExp
