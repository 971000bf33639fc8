#include "embroidery/uepexp/cxxxdesign.h"

#include "embroidery/testing/readdesign.h"

#include <gtest/gtest.h>

namespace UEPExp {
namespace {

    using namespace test;

    constexpr CThreadColour kFirst { 10, 20, 30 };
    constexpr CThreadColour kSecond { 40, 50, 60 };

    // Stitch, jump, colour change, two stitches, colour change, stitch.
    const Moves kMoves = { { 5, -5 }, { 10, 10, Move::eJump }, { 0, 0, Move::eColour }, { 1, 1 }, { 2, 2 },
        { 0, 0, Move::eColour }, { 3, 3 } };
    // The file's last layer is dropped.
    const Layers kPoints
        = { { { 0, 0, 1 }, { 5, -5, 0 }, { 15, 5, 1 } }, { { 15, 5, 1 }, { 16, 6, 1 }, { 18, 8, 0 } } };

    void putTablePosition(Bytes& file, std::uint32_t stored)
    {
        for (int i = 0; i < 4; ++i)
            file[0xFC + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stored >> (8 * i));
    }

    // An XXX file whose records are the given bytes, with no colour table.
    Bytes xxxWithRecords(std::initializer_list<std::uint8_t> records)
    {
        Bytes file = xxxFile({}, {});
        file.insert(file.end(), records);
        putTablePosition(file, static_cast<std::uint32_t>(file.size() - 6));
        return file;
    }

    using CXXXDesignTest = CReaderTest;

    TEST_F(CXXXDesignTest, RecordsAndTheColourTable)
    {
        auto design = readDesign<CXXXDesign>(xxxFile({ kFirst, kSecond }, kMoves));
        EXPECT_EQ(layersOf(*design), kPoints);
        EXPECT_EQ(coloursOf(*design), (std::vector<CThreadColour> { kFirst, kSecond }));
        EXPECT_TRUE(trace.records.empty());

        // Past the table's entries the colours are derived; without a table
        // the first layer takes the default.
        auto one = readDesign<CXXXDesign>(xxxFile({ kFirst }, kMoves));
        EXPECT_EQ(coloursOf(*one), (std::vector<CThreadColour> { kFirst, { 70, 110, 110 } }));
        auto none = readDesign<CXXXDesign>(xxxFile({}, kMoves));
        EXPECT_EQ(coloursOf(*none), (std::vector<CThreadColour> { kFirstLayerColour, { 60, 120, 230 } }));
        EXPECT_TRUE(trace.records.empty());
    }

    TEST_F(CXXXDesignTest, HandWrittenRecords)
    {
        struct Case {
            const char* what;
            Bytes file;
            Layers layers;
        } const cases[] = {
            { "long jumps take a 16-bit x and y",
                xxxWithRecords({ 0x7E, 0x2C, 0x01, 0x38, 0xFF, 0x7D, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x01 }),
                { { { 0, 0, 1 }, { 300, -200, 1 }, { 299, -200, 1 }, { 300, -199, 0 } } } },
            { "codes 0x17, 0x46 and those up to 7 are ignored",
                xxxWithRecords({ 0x7F, 0x17, 0x7F, 0x46, 0x7F, 0x07, 0x7F, 0x00, 0x01, 0x02 }),
                { { { 0, 0, 1 }, { 1, 2, 0 } } } },
            { "a code past 0x7F changes colour", xxxWithRecords({ 0x01, 0x00, 0x7F, 0x90, 0x01, 0x00 }),
                { { { 0, 0, 1 }, { 1, 0, 0 } } } },
            { "a cut long jump ends the parse", xxxWithRecords({ 0x01, 0x00, 0x7E, 0x01, 0x02 }),
                { { { 0, 0, 1 }, { 1, 0, 0 } } } },
        };
        for (const Case& c : cases)
            EXPECT_EQ(layersOf(*readDesign<CXXXDesign>(c.file)), c.layers) << c.what;
    }

    TEST_F(CXXXDesignTest, TheStitchesEndWhereTheTableStartsOrWithTheFile)
    {
        // Table position after the second record: what follows is not read.
        Bytes early = xxxFile({}, { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } });
        putTablePosition(early, 0x104 - 6);
        EXPECT_EQ(layersOf(*readDesign<CXXXDesign>(early)), (Layers { { { 0, 0, 1 }, { 1, 1, 0 }, { 3, 3, 0 } } }));

        struct Case {
            const char* what;
            std::uint32_t stored;
            std::size_t points;
            bool tableOutside;
        } const cases[] = {
            // Plus 6 would wrap to 2 in 32 bits; the table's bytes are read as stitches.
            { "a position that wraps", 0xFFFFFFFC, 6, true },
            { "a position past the file", 0x7FFFFFFF, 6, true },
            { "a position at the stitches", 0x100 - 6, 1, false },
            { "a position before them", 0, 1, false },
        };
        for (const Case& c : cases) {
            trace.records.clear();
            Bytes file = xxxFile({ kFirst, kSecond }, kMoves);
            putTablePosition(file, c.stored);
            auto design = readDesign<CXXXDesign>(file);
            std::size_t points = 0;
            for (const auto& layer : layersOf(*design))
                points += layer.size();
            EXPECT_EQ(points, c.points) << c.what;
            EXPECT_EQ(traced("CXXXDesign: colour table outside the file"), c.tableOutside) << c.what;
            if (c.tableOutside) {
                EXPECT_EQ(coloursOf(*design).front(), kFirstLayerColour) << c.what;
            }
        }
    }

    TEST_F(CXXXDesignTest, ANegativeCountAndASingleLayer)
    {
        Bytes negative = xxxFile({ kFirst, kSecond }, kMoves);
        negative[0x27] = 0xFF;
        negative[0x28] = 0xFF;
        auto design = readDesign<CXXXDesign>(negative);
        EXPECT_EQ(layersOf(*design), kPoints);
        EXPECT_EQ(coloursOf(*design).front(), kFirstLayerColour);
        EXPECT_TRUE(traced("CXXXDesign: colour table outside the file"));

        // A design of one layer keeps it.
        auto single = readDesign<CXXXDesign>(xxxFile({ kFirst }, { { 1, 2 }, { 3, 4 } }));
        EXPECT_EQ(layersOf(*single), (Layers { { { 0, 0, 1 }, { 1, 2, 0 }, { 4, 6, 0 } } }));
        // A file that ends before the stitches.
        EXPECT_EQ(layersOf(*readDesign<CXXXDesign>(Bytes(0x80, 0))), (Layers { { { 0, 0, 1 } } }));
    }

} // namespace
} // namespace UEPExp
