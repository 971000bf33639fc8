/*
 * Checks the PCS reader on files built in memory, from scaled points and layer colours to
 * truncated input and an exhausted stitch pool. One record list feeds the tests that read a file,
 * and kPoints holds the layers it must produce, so the two have to change together. The last test
 * drains the process-wide pool and has to refill it before another test needs points.
 */
#include "embroidery/uepexp/cpcsdesign.h"

#include "embroidery/testing/readdesign.h"
#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cstitchcoordpool.h"
#include "persistence/pcc/ccatalogentry.h"

#include <gtest/gtest.h>

#include <vector>

namespace UEPExp {
namespace {

    using namespace test;

    constexpr CThreadColour kFirst { 1, 2, 3 };
    constexpr CThreadColour kSecond { 4, 5, 6 };

    // Multiplies in double and narrows afterwards, as the reader does, so the points can be
    // compared exactly.
    float scaled(std::int32_t v) { return static_cast<float>(v * CPCSDesign::kScale); }

    // Stitch, far move (a jump), trim; three colour changes, each with a stitch.
    const std::vector<PcsRecord> kRecords = { { 10, 20 }, { 100, 20 }, { 100, 21, 0x04 }, { 0, 0, 0x01 }, { 101, 22 },
        { 0, 0, 0x01 }, { 102, 22 }, { 0, 0, 0x01 }, { -1, 5 } };
    // The move from 10 to 100 is 90 * 1.64 = 147.6, over the limit of 127, hence type 1. Change
    // records leave no point of their own, and only the first layer begins with a start point.
    const Layers kPoints = { { { 0, 0, 0 }, { scaled(10), scaled(20), 0 }, { scaled(100), scaled(20), 1 },
                                 { scaled(100), scaled(21), 5 } },
        { { scaled(101), scaled(22), 0 } }, { { scaled(102), scaled(22), 0 } },
        // FF FF FF reads as 1, far to the left: a jump.
        { { scaled(1), scaled(5), 1 } } };

    TEST(CPCSDesignTest, RecordsColoursAndTheScale)
    {
        auto design = readDesign<CPCSDesign>(pcsFile({ kFirst, kSecond }, kRecords));
        EXPECT_EQ(layersOf(*design), kPoints);
        // The first change takes entry 0 again; past the table colours are derived.
        EXPECT_EQ(coloursOf(*design), (std::vector<CThreadColour> { kFirst, kFirst, kSecond, { 64, 95, 86 } }));

        // Without a table the first layer falls back to the default colour, while the points stay
        // the same.
        auto noTable = readDesign<CPCSDesign>(pcsFile({}, kRecords));
        EXPECT_EQ(layersOf(*noTable), kPoints);
        EXPECT_EQ(coloursOf(*noTable).front(), kFirstLayerColour);
    }

    TEST(CPCSDesignTest, TheCoordinateConversion)
    {
        CPCSDesign design;
        struct Case {
            std::uint8_t lo, mid, hi;
            std::int32_t value;
        } const cases[] = { { 0xFF, 0xFF, 0xFF, 1 }, { 0x00, 0x00, 0x80, -0x7FFFFE }, { 0xFF, 0xFF, 0x7F, 0x7FFFFF },
            { 0xFE, 0xFF, 0xFF, 0 }, { 0x10, 0x00, 0x00, 16 } };
        for (const Case& c : cases)
            EXPECT_EQ(design.convert24(c.lo, c.mid, c.hi), c.value) << int(c.lo) << " " << int(c.hi);
    }

    TEST(CPCSDesignTest, TheStitchCountNeverReadsPastTheFile)
    {
        // A count up to 2 covers only the skipped records and leaves the start point. 0xFFFF runs
        // to the end of the file: the start plus the six records that are not colour changes make
        // 7.
        struct Case {
            std::uint16_t count;
            std::size_t points;
        } const cases[] = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 0xFFFF, 7 } };
        for (const Case& c : cases) {
            Bytes file = pcsFile({ kFirst }, kRecords);
            // With one colour the count sits at 2 + 2 + 4 = 8, low byte first.
            file[8] = static_cast<std::uint8_t>(c.count);
            file[9] = static_cast<std::uint8_t>(c.count >> 8);
            std::size_t points = 0;
            for (const auto& layer : layersOf(*readDesign<CPCSDesign>(file)))
                points += layer.size();
            EXPECT_EQ(points, c.points) << c.count;
        }
        // A file cut inside its colour table holds the start alone.
        Bytes cut = pcsFile({ kFirst, kSecond }, kRecords);
        // Four header bytes and four for the first colour leave one byte of the second.
        cut.resize(9);
        EXPECT_EQ(layersOf(*readDesign<CPCSDesign>(cut)), (Layers { { { 0, 0, 0 } } }));
    }

    TEST(CPCSDesignTest, APoolThatRefusesCountsTheRestAsMissing)
    {
        CStitchCoordPool& pool = CStitchCoordPool::getInstance();
        std::vector<void*> taken;
        // Takes blocks until the pool refuses, so the reads below cannot get even their start
        // point.
        for (void* block = pool.allocate(); block != nullptr; block = pool.allocate())
            taken.push_back(block);
        auto design = readDesign<CPCSDesign>(pcsFile({ kFirst }, kRecords));
        // Loaded into a document, it is handed back but not taken.
        CCombinedDesign document;
        const Bytes file = pcsFile({ kFirst }, kRecords);
        SERI::CBinaryBufferReader buffer(file.data(), static_cast<std::int32_t>(file.size()));
        SERI::CByteStream2Obj stream(&buffer);
        auto* node = new PCC::CCatalogEntry("DESIGN.PCS", nullptr);
        node->addRef();
        UEPI::IDesign* loaded = document.loadDesign(stream, node, 0);
        node->release();
        // The blocks go back before the checks, because a failing ASSERT returns at once and would
        // leave the shared pool drained for later tests.
        for (void* block : taken)
            pool.release(block);
        EXPECT_GT(design->getMissingStitchCount(), 0);
        EXPECT_EQ(design->getStitchCount(), 0);
        ASSERT_NE(loaded, nullptr);
        EXPECT_GT(loaded->getMissingStitchCount(), 0);
        EXPECT_EQ(document.getElementCount(), 0);
        // The document holds no element for this design, so the reference is dropped here.
        loaded->release();
    }

} // namespace
} // namespace UEPExp
