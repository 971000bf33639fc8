/*
 * Checks the white list's answers and its entry factory, and the order and size limit of the stack
 * of previous modes. The white-list tests use a fixture that collects trace lines, so they can
 * tell a silent refusal from one that leaves an Error line.
 */
#include "machine/mac/cmodechangerestrictor.h"

#include "machine/mac/cpreviousmodestack.h"
#include "machine/testing/mactestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MAC {
namespace {

    using WhiteList = test::CMacFixture;

    TEST_F(WhiteList, AnswersByTheRunModeLeft)
    {
        CModeChangeRestrictor list;
        // The map takes the raw pointer and the list deletes it at the end of the test, so there
        // is no delete here.
        auto* sewing = new CModeChangeRestrictor::CWhiteListEntry();
        sewing->mToModes = { 0, 1, 1 };
        list.getWhiteMap()[0] = sewing;
        // A key that names no run mode is kept and never asked for.
        auto* stray = new CModeChangeRestrictor::CWhiteListEntry();
        stray->mToModes = { 1 };
        list.getWhiteMap()[42] = stray;
        // Starts from an empty trace, so that the check below sees only what the three queries
        // leave.
        clearLines();
        // Its own run mode at 0: no sub-mode change within Sewing.
        EXPECT_FALSE(list.isChangeAllowed(0, 0));
        EXPECT_TRUE(list.isChangeAllowed(0, 1));
        EXPECT_TRUE(list.isChangeAllowed(0, 2));
        EXPECT_TRUE(lines("MAC").empty());
        // Beyond the stored list: refused, no assertion.
        EXPECT_FALSE(list.isChangeAllowed(0, 3));
        EXPECT_EQ(lines("MAC").at(0).type, TCSI::eTraceError);
        clearLines();
        // Run mode 1 has no entry, which is the other way to be refused; after the clearing above
        // its line must be the only one.
        EXPECT_FALSE(list.isChangeAllowed(1, 0));
        EXPECT_EQ(texts("MAC"), std::vector<std::string> { "MACConfig: run mode is missing in config:1" });
    }

    TEST_F(WhiteList, AnElementOfAnotherClassGivesNoEntry)
    {
        CModeChangeRestrictor list;
        EXPECT_EQ(list.create("CBlackListEntry"), nullptr);
        EXPECT_EQ(lines("MAC").at(0).type, TCSI::eTraceError);
        SERI::IComplexType* entry = list.create("CWhiteListEntry");
        EXPECT_NE(entry, nullptr);
        // An entry from create belongs to the caller until it is put into a map.
        delete entry;
    }

    // Gives each mode as "run sub", oldest first, so that a failed comparison is readable.
    std::vector<std::string> modes(const CPreviousModeStack& stack)
    {
        std::vector<std::string> out;
        for (const auto& mode : stack.getModes())
            out.push_back(std::to_string(mode.first) + " " + std::to_string(mode.second));
        return out;
    }

    TEST(PreviousModeStack, KeepsEachModeOnceAndAtMost29)
    {
        CPreviousModeStack stack;
        stack.push(0, 0);
        stack.push(1, 0);
        stack.push(0, 0);
        // The second push of (0, 0) moves that mode to the newest end instead of adding it twice.
        EXPECT_EQ(modes(stack), (std::vector<std::string> { "1 0", "0 0" }));
        // Another sub mode is another mode.
        stack.push(0, 1);
        EXPECT_EQ(stack.getModes().size(), 3u);

        CPreviousModeStack full;
        for (std::int32_t i = 0; i < 35; ++i)
            full.push(2, i);
        ASSERT_EQ(full.getModes().size(), 29u);
        // 35 pushes into 29 places drop the six oldest, sub modes 0 to 5, so 6 is now in front and
        // 34 is popped first.
        EXPECT_EQ(full.getModes().front().second, 6);
        EXPECT_EQ(full.pop().second, 34);
        EXPECT_EQ(full.getModes().size(), 28u);
    }

} // namespace
} // namespace MAC
