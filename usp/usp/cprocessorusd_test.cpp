#include "usp/testing/cpackertest.h"

#include "parameters/pari/paramids.h"
#include "tools/usdgen/catalogue.h"
#include "tools/usdgen/twopatterns.h"

#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccombination.h"
#include "usp/usp/celementfactory.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/coperandfactory.h"
#include "usp/usp/cpattern.h"
#include "usp/usp/csegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    // The stored pattern of the compiler's tests: a zigzag of one segment,
    // as the packer writes it. ZEL_UPDATE_GOLDEN=1 writes it anew from the
    // tree below.
    constexpr const char* kZigzag = ZEL_USP_TESTDATA_DIR "/zigzag.usd";

    class StoredPatternTest : public CPackerTest {
    protected:
        RcElementPtr zigzag()
        {
            RcElementPtr combination(mElements->createCombination());
            combination->setTitle("zigzag");
            CPattern* pattern = mElements->createPattern();
            pattern->setTitle("zigzag 1");
            combination->addChild(pattern);
            CSegment* segment = mElements->createSegment();
            segment->setTitle("zigzag segment");
            pattern->addChild(segment);
            const float steps[][2]
                = { { 0.0F, 0.0F }, { 1.0F, 2.0F }, { -2.0F, 2.0F }, { 1.5F, 2.5F }, { 0.0F, 1.0F } };
            for (const auto& step : steps) {
                CAction* action = mElements->createAction();
                action->setX(step[0]);
                action->setY(step[1]);
                segment->addChild(action);
            }
            // As a read segment has them: the needle positions summed up.
            segment->numberActions();
            return combination;
        }
    };

    TEST_F(StoredPatternTest, TheGoldenPatternIsWhatThePackerWrites)
    {
        const std::string text = written(zigzag());
        const char* update = std::getenv("ZEL_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            std::ofstream(kZigzag, std::ios::binary) << text;
            GTEST_SKIP() << "written " << kZigzag;
        }
        EXPECT_EQ(text, readFile(kZigzag)) << "ZEL_UPDATE_GOLDEN=1 writes the new form";
        // Read back and written again, the tree gives the same file.
        const RcElementPtr loaded = load(readFile(kZigzag));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(written(loaded), text);
    }

    TEST_F(StoredPatternTest, TheGoldenPatternCompiles)
    {
        setUpWith({});
        const RcElementPtr combination = load(readFile(kZigzag));
        ASSERT_TRUE(combination);
        ASSERT_TRUE(mProcessor->setCombination(combination));
        ASSERT_TRUE(mProcessor->process(0));
        ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
        std::vector<std::string> lines;
        for (int i = 0; i < 6; ++i) {
            RcCommandPtr c = mProcessor->getNextCommand(false);
            if (!c)
                break;
            char text[120];
            std::snprintf(text, sizeof text, "%s x=%.3f y=%.3f ffx=%.3f ffy=%.3f", c->getTypeName(), c->getMyX() + 0.0,
                c->getMyY() + 0.0, c->getMyFFX() + 0.0, c->getMyFFY() + 0.0);
            lines.push_back(text);
        }
        // The stitches of the stored zigzag, then the start of its repeat.
        EXPECT_EQ(lines,
            (std::vector<std::string> {
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=0.000",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=1.000 y=-2.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=-1.000 y=1.500 ffx=0.000 ffy=2.500",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=0.000",
            }));
    }

    // The run folder's two-pattern combination, stored and read back: in the
    // combination mode the straight stitch runs into the zig-zag, and the
    // zig-zag's last stitch breaks, announced by the fade of the one before;
    // alone, the first pattern is sewn again and never breaks.
    TEST_F(StoredPatternTest, TheRunFoldersCombinationSewsBothPatternsAndBreaksAtItsEnd)
    {
        struct Case {
            bool combination;
            std::vector<std::string> lines;
        };
        const std::string straight = "x=0.000 ffy=2.500 bm=0 bf=0";
        const Case cases[] = {
            { true,
                { "x=0.000 ffy=0.000 bm=0 bf=0", straight, straight, straight, straight, straight,
                    "x=0.000 ffy=0.000 bm=0 bf=0", "x=0.000 ffy=0.500 bm=0 bf=0", "x=-2.000 ffy=0.500 bm=0 bf=0",
                    "x=2.000 ffy=0.500 bm=0 bf=0", "x=-2.000 ffy=0.500 bm=0 bf=0", "x=2.000 ffy=0.500 bm=0 bf=0",
                    "x=-2.000 ffy=0.500 bm=0 bf=1", "x=2.000 ffy=0.000 bm=1 bf=0", "none" } },
            { false,
                { "x=0.000 ffy=0.000 bm=0 bf=0", straight, straight, straight, straight, straight,
                    "x=0.000 ffy=0.000 bm=0 bf=0", "x=0.000 ffy=0.000 bm=0 bf=0", straight, straight, straight,
                    straight, straight, "x=0.000 ffy=0.000 bm=0 bf=0", "x=0.000 ffy=0.000 bm=0 bf=0" } },
        };
        for (const Case& c : cases) {
            setUpWith({ boolParameter(PARI::SEW_MODE_IS_COMBINATION, c.combination) });
            const RcElementPtr combination = load(written(USDGEN::makeTwoPatterns(*mElements)));
            ASSERT_TRUE(combination);
            ASSERT_TRUE(mProcessor->setCombination(combination));
            ASSERT_TRUE(mProcessor->process(0));
            ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                const RcCommandPtr command = mProcessor->getNextCommand(false);
                if (!command) {
                    lines.emplace_back("none");
                    break;
                }
                char text[80];
                std::snprintf(text, sizeof text, "x=%.3f ffy=%.3f bm=%d bf=%d", command->getMyX() + 0.0,
                    command->getMyFFY() + 0.0, command->getBreakMode(), command->getBreakFlag() ? 1 : 0);
                lines.emplace_back(text);
            }
            EXPECT_EQ(lines, c.lines) << "combination mode " << c.combination;
        }
    }

    // The machine's own stitches of the run folder, each stored and read
    // back: it compiles and sews, stitch after stitch, within the stitch
    // plate, and the numbers the search finds are each one stitch's.
    TEST_F(StoredPatternTest, TheMachinesStitchesCompileAndSewWithinThePlate)
    {
        std::set<std::int32_t> numbers;
        for (const USDGEN::CStitch& stitch : USDGEN::machineStitches()) {
            SCOPED_TRACE(stitch.name);
            if (stitch.number > 0) {
                EXPECT_TRUE(numbers.insert(stitch.number).second) << "number " << stitch.number << " twice";
            }
            setUpWith({});
            const RcElementPtr combination = load(written(USDGEN::makeStitch(*mElements, stitch)));
            ASSERT_TRUE(combination);
            ASSERT_TRUE(mProcessor->setCombination(combination));
            ASSERT_TRUE(mProcessor->process(0));
            ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
            double lowest = 0.0, highest = 0.0;
            for (std::size_t i = 0; i < 2 * stitch.steps.size() + 2; ++i) {
                const RcCommandPtr command = mProcessor->getNextCommand(false);
                ASSERT_TRUE(command) << "stitch " << i;
                lowest = std::min(lowest, command->getMyX());
                highest = std::max(highest, command->getMyX());
            }
            EXPECT_GE(lowest, -4.5);
            EXPECT_LE(highest, 4.5);
            EXPECT_EQ(highest - lowest > 0.001, stitch.sideways) << "the needle swings only in a sideways stitch";
            if (stitch.number == 2) {
                EXPECT_LT(lowest, -1.0) << "the zig-zag swings to both sides of the centre";
                EXPECT_GT(highest, 1.0);
            }
        }
        EXPECT_TRUE(numbers.count(1) && numbers.count(2)) << "the straight stitch and the zig-zag";
    }

} // namespace
} // namespace USP::test
