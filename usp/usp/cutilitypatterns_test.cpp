/*
 * Keeps the stored Utility pattern files in step with the table below and shows that they can be
 * sewn. The first test builds an element tree from each row, packs it to text and compares that
 * with the stored file, or rewrites the file on request. The second reads the files back,
 * processes them and asks for a first command, so after a change of the table or the packer the
 * files must be rewritten before its result says anything about the new data.
 */
#include "usp/testing/cpackertest.h"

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

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    // The patterns of the "Utility" device, by their pattern type: the
    // object id of each stored file, its title and its feed steps (the
    // sideways steps alternate around the start).
    struct CUtilityPattern {
        std::uint16_t objectId;
        std::int32_t type;
        const char* title;
        std::vector<float> feeds;
        // Whether the segment carries a repeat count parameter at all; when it does, the count is
        // 1.
        bool repeatCount;
    };

    const std::vector<CUtilityPattern>& utilityPatterns()
    {
        // The feeds of each row sum to zero, so a pattern ends where it began: the first row runs
        // through 0.125, -0.125, 0.125 and -0.125 back to 0.
        static const std::vector<CUtilityPattern> patterns = {
            { 1, 37, "Securing data", { 0.0F, 0.125F, -0.25F, 0.25F, -0.25F, 0.125F }, false },
            { 2, 38, "Securing on position", { 0.0F, 0.0F, 0.0F, 0.0F, 0.0F }, true },
            { 3, 39, "Securing in line", { 0.0F, 0.5F, -0.5F, 0.5F, -0.5F }, true },
            { 4, 31, "Tie-up data", { 0.0F, 0.3F, -0.3F, 0.3F, -0.3F }, false },
            { 5, 43, "Tie-up 3", { 0.0F, 0.4F, -0.4F, 0.4F, -0.4F }, true },
            { 6, 44, "Basic securing", { 0.0F, 0.2F, -0.2F, 0.2F, -0.2F }, false },
            { 7, 48, "Tie-up 4", { 0.0F, 0.0F, 0.0F, 0.0F }, true },
            { 8, 49, "Tie-up 2", { 0.0F, 0.6F, -0.6F, 0.6F, -0.6F }, true },
            { 9, 50, "Tie-up 1", { 0.0F, 0.25F, -0.25F, 0.25F, -0.25F }, true },
        };
        return patterns;
    }

    // The title doubles as the file name, so a changed title needs a renamed file too.
    std::string fileOf(const CUtilityPattern& pattern)
    {
        return std::string(ZEL_USP_APPDATA_DIR) + "/Utility/" + pattern.title;
    }

    class UtilityPatternTest : public CPackerTest {
    protected:
        // Builds a tree of one combination, one pattern and one segment, all with the same title,
        // and one action for each feed step. The order of the calls and the set of parameters
        // count, since the packed text is compared as a whole.
        RcElementPtr build(const CUtilityPattern& made)
        {
            RcElementPtr combination(mElements->createCombination());
            combination->setTitle(made.title);
            CPattern* pattern = mElements->createPattern();
            pattern->setTitle(made.title);
            pattern->addPropertyParameter(intParameter(PARI::SEW_PATTERN_TYPE, made.type).get());
            combination->addChild(pattern);
            CSegment* segment = mElements->createSegment();
            segment->setTitle(made.title);
            if (made.repeatCount)
                segment->addPropertyParameter(intParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1).get());
            pattern->addChild(segment);
            for (std::size_t i = 0; i < made.feeds.size(); ++i) {
                CAction* action = mElements->createAction();
                action->setY(made.feeds[i]);
                segment->addChild(action);
            }
            // Called once the last action is in, so that the numbering covers them all.
            segment->numberActions();
            return combination;
        }
    };

    // ZEL_UPDATE_GOLDEN=1 writes the files anew from the trees above.
    TEST_F(UtilityPatternTest, TheStoredUtilityPatternsAreWhatThePackerWrites)
    {
        const char* update = std::getenv("ZEL_UPDATE_GOLDEN");
        // Only the exact value 1 rewrites; with the variable unset or set to 0 the files are
        // compared.
        const bool rewrite = update != nullptr && std::string(update) == "1";
        for (const CUtilityPattern& pattern : utilityPatterns()) {
            const std::string text = written(build(pattern), pattern.objectId);
            // Binary mode keeps the line ends as the packer wrote them on every platform.
            if (rewrite)
                std::ofstream(fileOf(pattern), std::ios::binary) << text;
            else
                EXPECT_EQ(text, readFile(fileOf(pattern))) << fileOf(pattern);
        }
        // Nothing was compared in this run, so it counts as skipped and not as passed.
        if (rewrite)
            GTEST_SKIP() << "written the Utility patterns";
    }

    TEST_F(UtilityPatternTest, EveryUtilityPatternProcessesWithoutError)
    {
        setUpWith({});
        for (const CUtilityPattern& pattern : utilityPatterns()) {
            const RcElementPtr combination = load(readFile(fileOf(pattern)));
            // A file that can't be loaded ends the whole test here, as the steps below need the
            // combination.
            ASSERT_TRUE(combination) << pattern.title;
            ASSERT_TRUE(mProcessor->setCombination(combination)) << pattern.title;
            EXPECT_TRUE(mProcessor->process(0)) << pattern.title;
            const RcElementPtr first = combination->getChildByNumber(0);
            ASSERT_TRUE(first);
            // The pattern is the combination's only child, so number 0 finds it; its type must
            // have survived the way through the file.
            EXPECT_EQ(valueOf(first->getProperty(PARI::SEW_PATTERN_TYPE)), pattern.type);
            EXPECT_TRUE(mProcessor->getNextCommand(false)) << pattern.title;
        }
        // Defaults the processing adds are warnings; no error is allowed.
        for (const auto& report : mErrors.reports) {
            // The reports of all patterns are gathered before this check. Numbers above zero count
            // as errors, zero and below are let through.
            if (report.first > 0)
                ADD_FAILURE() << "error " << report.first << " " << report.second;
        }
    }

} // namespace
} // namespace USP::test
