/*
 * Checks the help texts that CElementDefaultFactory hands out by parameter id, and the table class
 * on its own. All but the last test go through mFactory->getDescription() and compare whole texts
 * or single blocks byte for byte, with the CR LF line ends and the empty lines between parts.
 * Expected texts are put together from kRule, titles and string pieces that several blocks share;
 * blockOf() cuts one block out where a text holds several. The last test builds its own table, so
 * it sees the empty state that no factory has filled.
 */
#include "usp/usp/cdefaultpropertydescriptiontable.h"

#include "usp/usp/celementdefaultfactory.h"
#include "usp/testing/usptestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace USP {
namespace {

    // Opens each block, so a text with several blocks can be split at it. The CR LF belongs to the
    // rule, which lets a block code follow it directly in a search.
    const std::string kRule = "==================================================\r\n";

    class PropertyDescriptionTest : public test::CUspFactoryTest<CElementDefaultFactory> {
    protected:
        // The block of the code in the text, from its rule to the next rule.
        static std::string blockOf(const std::string& text, const std::string& code)
        {
            // The search string joins the rule, the code and ": ", so a code that is only
            // mentioned inside another block does not match.
            const std::size_t at = text.find(kRule + code + ": ");
            if (at == std::string::npos)
                return {};
            // Starting behind the block's own rule keeps find() from hitting it again, which would
            // give an empty block. The last block has no next rule and runs to the end of the
            // text.
            const std::size_t next = text.find(kRule, at + kRule.size());
            return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        }
    };

    TEST_F(PropertyDescriptionTest, ABlockListsActivationControlLinksAndStateOutputs)
    {
        EXPECT_EQ(mFactory->getDescription(PARI::SEW_COMBINATION_REPEAT_COUNT),
            kRule
                + "RPT-0100: counted repetition of the combination (on level Combination)\r\n"
                  "\r\n"
                  "  Activation:\r\n"
                  "\r\n"
                  "    SEW_COMBINATION_REPEAT_COUNT (required) on level Combination\r\n"
                  "\r\n"
                  "  Control links:\r\n"
                  "\r\n"
                  "    SEW_COMBINATION_REPEAT_COUNT on level Combination\r\n"
                  "\r\n"
                  "  State outputs:\r\n"
                  "\r\n"
                  "    SEW_COMBINATION_REPEAT_REMAINDER on level Combination\r\n"
                  "\r\n");
        // An empty list is written as "(none)" under its heading; the part is not dropped.
        EXPECT_EQ(mFactory->getDescription(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION),
            kRule
                + "INF-0200: assign presser foot information (on level Combination)\r\n"
                  "\r\n"
                  "  Activation:\r\n"
                  "\r\n"
                  "    ZEL_PRESSER_FOOT_RECOMMENDATION (optional) on level Combination\r\n"
                  "    ZEL_PRESSER_FOOT_ALTERNATIVES (optional) on level Combination\r\n"
                  "    ZEL_PRESSER_FOOT_ACCESSORIES (optional) on level Combination\r\n"
                  "\r\n"
                  "  Control links:\r\n"
                  "\r\n"
                  "    (none)\r\n"
                  "\r\n"
                  "  State outputs:\r\n"
                  "\r\n"
                  "    ZEL_PRESSER_FOOT_RECOMMENDATION on level Combination\r\n"
                  "    ZEL_PRESSER_FOOT_ALTERNATIVES on level Combination\r\n"
                  "    ZEL_PRESSER_FOOT_ACCESSORIES on level Combination\r\n"
                  "\r\n");
        // Two ids named in the same block give the same text, so either one leads to it.
        EXPECT_EQ(mFactory->getDescription(PARI::ZEL_PRESSER_FOOT_ACCESSORIES),
            mFactory->getDescription(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION));
    }

    TEST_F(PropertyDescriptionTest, ThreadTensionStrategyHasItsFourIrregularBlocks)
    {
        // Shared by all four blocks: the activation line says level Combination even where the
        // title names Pattern, Segment or Action.
        const std::string activation = "\r\n"
                                       "  Activation:\r\n"
                                       "\r\n"
                                       "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination\r\n";
        // Starts with the empty line that closes the activation list. These blocks go from there
        // straight to the outputs, without a "Control links:" part.
        const std::string outputsNone = "\r\n"
                                        "  State outputs:\r\n"
                                        "\r\n"
                                        "    (none)\r\n"
                                        "\r\n";
        // Has neither a heading nor an empty line before it, so "(none)" comes straight after the
        // activation line in OFI-0530 and OFI-0540.
        const std::string noneAlone = "    (none)\r\n"
                                      "\r\n";
        EXPECT_EQ(mFactory->getDescription(PARI::SEW_THREAD_TENSION_STRATEGY),
            kRule + "OFI-0510: set thread-tension strategy for the combination (on level Combination)\r\n" + activation
                + outputsNone + kRule + "OFI-0520: set thread-tension strategy for a pattern (on level Pattern)\r\n"
                + activation + outputsNone + kRule
                + "OFI-0530: set thread-tension strategy for a segment (on level Segment)\r\n" + activation + noneAlone
                + kRule + "OFI-0540: set thread-tension for an action (on level Action)\r\n" + activation + noneAlone);
    }

    TEST_F(PropertyDescriptionTest, BlocksSharedBetweenTexts)
    {
        const std::string change = mFactory->getDescription(PARI::SEW_SEGMENT_CHANGE);
        // With position 0, rfind() can match only at the very start, so a result of 0 means the
        // text begins with this title; further blocks may follow.
        EXPECT_EQ(
            change.rfind(
                kRule + "RPT-0200: endless repetition of a segment until user triggers (on level Segment)\r\n", 0),
            0u);
        for (const auto& [code, other] : { std::pair { "MSR-0310", PARI::SEW_LMS_CURRENT_LENGTH },
                 std::pair { "MSR-0360", PARI::SEW_STITCH_COUNTER_AMOUNT } }) {
            const std::string block = blockOf(change, code);
            // Two blocks that are both not found would compare equal as empty strings, so the test
            // has to stop here first.
            ASSERT_FALSE(block.empty()) << code;
            EXPECT_EQ(block, blockOf(mFactory->getDescription(other), code)) << code;
        }
        EXPECT_NE(blockOf(change, "MSR-0310")
                      .find("    SEW_LMS_CURRENT_LENGTH (required) on level Segment\r\n"
                            "    SEW_SEGMENT_CHANGE (required) on level Segment\r\n"),
            std::string::npos);

        EXPECT_FALSE(blockOf(mFactory->getDescription(PARI::SEW_INSERT_SECURING_STITCHES), "OFS-0410").empty());
        EXPECT_NE(blockOf(mFactory->getDescription(PARI::VSR_INSERT_SECURING_STITCHES), "OFS-0410")
                      .find("insert VSR securing stitches immediately on active Stitch (on level Pattern)"),
            std::string::npos);
        // An offset of kRule.size() means the title comes right behind the first rule and so opens
        // the text.
        EXPECT_EQ(mFactory->getDescription(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH)
                      .find("??todo??: to define the pattern length for the SAA in manual mode (on level Pattern)\r\n"),
            kRule.size());
    }

    TEST_F(PropertyDescriptionTest, IdsWithoutATextGetTheFallback)
    {
        // An id without a text, a negative one included, must give the fallback and not fail.
        EXPECT_EQ(mFactory->getDescription(PARI::PARAM_ID { 5 }), "(no description available for this property)");
        EXPECT_EQ(mFactory->getDescription(PARI::PARAM_ID { -1 }), "(no description available for this property)");
    }

    TEST_F(PropertyDescriptionTest, SetDescriptionKeepsOneTextPerId)
    {
        CDefaultPropertyDescriptionTable table;
        EXPECT_EQ(table.getDescription(PARI::PARAM_ID { 20 }), CDefaultPropertyDescriptionTable::kNoDescription);
        table.setDescription(PARI::PARAM_ID { 20 }, "first");
        // The second text must win: an insert that leaves an existing key alone would still return
        // "first".
        table.setDescription(PARI::PARAM_ID { 20 }, "second");
        EXPECT_EQ(table.getDescription(PARI::PARAM_ID { 20 }), "second");
    }

} // namespace
} // namespace USP
