/*
 * Builds small files in memory, reads them and compares the design flattened to lists. Layers
 * holds one list of points per stop layer, each point as x, y and type, with 0 for a stitch and 1
 * for a jump; the colours run parallel to the layers. Every layer begins with a jump point at the
 * position where it was opened.
 */
#include "embroidery/uepexp/cdstdesign.h"

#include "embroidery/testing/readdesign.h"

#include <gtest/gtest.h>

namespace UEPExp {
namespace {

    using namespace test;

    // Blanks will do for the header because the reader skips it unread. The records follow as raw
    // bytes, with no end record added, so a case can also stop in the middle of one.
    Bytes withHeader(std::initializer_list<std::uint8_t> records)
    {
        Bytes bytes(CDSTDesign::kHeaderSize, ' ');
        bytes.insert(bytes.end(), records);
        return bytes;
    }

    using CDSTDesignTest = CReaderTest;

    TEST_F(CDSTDesignTest, RecordsGivePointsLayersAndTheEnd)
    {
        constexpr CThreadColour kSecond { 60, 120, 230 };
        // Positions are sums of the displacements: in the second case 7 + 121 = 128 and 7 - 121 =
        // -114, where 121 is the largest step a record can hold. Records after 00 00 F3 leave no
        // trace in the result.
        struct Case {
            const char* what;
            Bytes file;
            Layers layers;
            std::vector<CThreadColour> colours;
        } const cases[] = {
            { "every bit of the displacement table",
                withHeader({ 0x85, 0x14, 0x03, 0x00, 0x00, 0x27, 0x4A, 0x22, 0x1B, 0x00, 0x00, 0xF3 }),
                { { { 0, 0, 1 }, { 37, -26, 0 }, { 118, 55, 0 }, { 24, 0, 0 } } }, { kFirstLayerColour } },
            { "stitch, jump, colour change, stitch",
                dstFile({ { 10, 5 }, { -3, 2, Move::eJump }, { 0, 0, Move::eColour }, { 121, -121 } }),
                { { { 0, 0, 1 }, { 10, 5, 0 }, { 7, 7, 1 } }, { { 7, 7, 1 }, { 128, -114, 0 } } },
                { kFirstLayerColour, kSecond } },
            { "00 00 C3 changes colour without moving, 00 00 F3 ends",
                withHeader({ 0x01, 0x00, 0x03, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xF3, 0x01, 0x00, 0x03 }),
                { { { 0, 0, 1 }, { 1, 0, 0 } }, { { 1, 0, 1 } } }, { kFirstLayerColour, kSecond } },
            { "a colour change that moves", withHeader({ 0x01, 0x00, 0xC3 }), { { { 0, 0, 1 } }, { { 1, 0, 1 } } },
                { kFirstLayerColour, kSecond } },
            { "a jump followed by stitches is one jump point", dstFile({ { 50, 0, Move::eJump }, { 1, 1 }, { 1, 1 } }),
                { { { 0, 0, 1 }, { 50, 0, 1 }, { 51, 1, 0 }, { 52, 2, 0 } } }, { kFirstLayerColour } },
            { "a cut record ends the stitches", withHeader({ 0x01, 0x00, 0x03, 0x01, 0x00 }),
                { { { 0, 0, 1 }, { 1, 0, 0 } } }, { kFirstLayerColour } },
            { "a file shorter than its header gives the start alone", Bytes(100, ' '), { { { 0, 0, 1 } } },
                { kFirstLayerColour } },
        };
        for (const Case& c : cases) {
            auto design = readDesign<CDSTDesign>(c.file);
            EXPECT_EQ(layersOf(*design), c.layers) << c.what;
            EXPECT_EQ(coloursOf(*design), c.colours) << c.what;
        }
    }

    TEST_F(CDSTDesignTest, ALongDesignStaysInItsRange)
    {
        // Far moves until the position would leave the range the readers keep to.
        Moves far(80000, Move { 121, 0, Move::eJump });
        // 80000 moves of 121 would reach 9680000. The builder refuses the move that leaves the
        // range, and reading stops with the points made so far.
        auto design = readDesign<CDSTDesign>(dstFile(far));
        const Layers layers = layersOf(*design);
        // Jumps stay in the layer they are in, so there is one; the assertion also guards the
        // access to layers[0].
        ASSERT_EQ(layers.size(), 1U);
        EXPECT_LE(layers[0].back().x, static_cast<float>(CDesign::kPositionLimit));
        EXPECT_TRUE(traced("CDSTDesign: position out of range"));
    }

} // namespace
} // namespace UEPExp
