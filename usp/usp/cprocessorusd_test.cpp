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
        // The stitches of the stored zigzag, then the first of its repeat.
        EXPECT_EQ(lines,
            (std::vector<std::string> {
                "eSewDualLayered x=0.000 y=0.000 ffx=0.000 ffy=0.000",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=1.000 y=-2.000 ffx=0.000 ffy=2.000",
                "eSewDualLayered x=-1.000 y=1.500 ffx=0.000 ffy=2.500",
                "eSewDualLayered x=0.500 y=-0.500 ffx=0.000 ffy=1.000",
                "eSewDualLayered x=0.000 y=1.000 ffx=0.000 ffy=2.000",
            }));
    }

    // The run folder's two-pattern combination, stored and read back: in the
    // combination mode the straight stitch runs into the zig-zag, and the
    // zig-zag's last stitch breaks, announced by the fade of the one before;
    // alone, the first pattern is sewn again and again, every stitch with
    // its feed (none in the hole before), and never breaks.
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
                    "x=0.000 ffy=0.500 bm=0 bf=0", "x=-2.000 ffy=0.500 bm=0 bf=0", "x=2.000 ffy=0.500 bm=0 bf=0",
                    "x=-2.000 ffy=0.500 bm=0 bf=0", "x=2.000 ffy=0.500 bm=0 bf=0", "x=-2.000 ffy=0.500 bm=0 bf=1",
                    "x=2.000 ffy=0.000 bm=1 bf=0", "none" } },
            { false,
                { "x=0.000 ffy=0.000 bm=0 bf=0", straight, straight, straight, straight, straight, straight, straight,
                    straight, straight, straight, straight, straight, straight, straight } },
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

    // The needle's X and the feed of the next `count` commands.
    std::vector<std::pair<double, double>> sewn(CProcessor& processor, std::size_t count)
    {
        std::vector<std::pair<double, double>> commands;
        for (std::size_t i = 0; i < count; ++i) {
            const RcCommandPtr command = processor.getNextCommand(false);
            if (!command)
                break;
            commands.emplace_back(command->getMyX() + 0.0, command->getMyFFY() + 0.0);
        }
        return commands;
    }

    // The machine's own stitches of the run folder, each stored and read
    // back: the first repeat starts from the centre, where the machine
    // places a pattern's start, and from then on each repeat, the first
    // too, sews the stitch's holes again with their feeds, within the stitch
    // plate; the numbers the search finds are each one stitch's.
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
            const std::size_t count = stitch.holes.size();
            const auto commands = sewn(*mProcessor, 3 * count + 1);
            ASSERT_EQ(commands.size(), 3 * count + 1);
            EXPECT_EQ(commands[0], std::make_pair(0.0, 0.0)) << "the start, in the centre";
            EXPECT_EQ(commands[1].first, 0.0);
            EXPECT_NEAR(commands[1].second, stitch.holes[0].second, 0.0015);
            // The processor places and fits the needle's swing in the plate
            // as a whole; the feeds stay the stitch's own.
            double lowest = 0.0, highest = 0.0;
            for (std::size_t i = 2; i < commands.size(); ++i) {
                const auto& [x, feed] = commands[i];
                EXPECT_NEAR(feed, stitch.holes[(i - 1) % count].second, 0.0015) << "stitch " << i;
                // The first repeat's first hole is the start in the centre;
                // from its second hole on each repeat sews where the one
                // before did.
                if (i >= count + 2) {
                    EXPECT_NEAR(x, commands[i - count].first, 0.0015) << "stitch " << i << " repeats";
                }
                lowest = std::min(lowest, x);
                highest = std::max(highest, x);
            }
            EXPECT_GE(lowest, -4.5);
            EXPECT_LE(highest, 4.5);
            EXPECT_EQ(highest - lowest > 0.001, stitch.sideways) << "the needle swings only in a sideways stitch";
        }
        EXPECT_TRUE(numbers.count(1) && numbers.count(2)) << "the straight stitch and the zig-zag";
    }

    // What a user sees sewn: after its start in the centre the zig-zag
    // swings from side to side with its feed at every stitch, the triple
    // straight stitch goes forward, back and forward, the straight stitch
    // feeds at every stitch.
    TEST_F(StoredPatternTest, TheMachinesStitchesSewWhatTheirNamesSay)
    {
        using TSewn = std::vector<std::pair<double, double>>;
        const std::pair<std::int32_t, TSewn> cases[] = {
            { 1, { { 0.0, 0.0 }, { 0.0, 2.5 }, { 0.0, 2.5 }, { 0.0, 2.5 }, { 0.0, 2.5 }, { 0.0, 2.5 } } },
            { 2,
                { { 0.0, 0.0 }, { 0.0, 1.0 }, { 2.0, 1.0 }, { -2.0, 1.0 }, { 2.0, 1.0 }, { -2.0, 1.0 },
                    { 2.0, 1.0 } } },
            { 3,
                { { 0.0, 0.0 }, { 0.0, 2.5 }, { 0.0, -2.5 }, { 0.0, 2.5 }, { 0.0, 2.5 }, { 0.0, -2.5 }, { 0.0, 2.5 },
                    { 0.0, 2.5 } } },
        };
        const std::vector<USDGEN::CStitch> stitches = USDGEN::machineStitches();
        for (const auto& [number, expected] : cases) {
            const auto stitch = std::find_if(stitches.begin(), stitches.end(),
                [number = number](const USDGEN::CStitch& s) { return s.number == number; });
            ASSERT_NE(stitch, stitches.end());
            SCOPED_TRACE(stitch->name);
            setUpWith({});
            ASSERT_TRUE(mProcessor->setCombination(load(written(USDGEN::makeStitch(*mElements, *stitch)))));
            ASSERT_TRUE(mProcessor->process(0));
            ASSERT_TRUE(mProcessor->rewind(0, 0, -1, 0));
            EXPECT_EQ(sewn(*mProcessor, expected.size()), expected);
        }
    }

} // namespace
} // namespace USP::test
