/*
 * Tests the level check, the type and kind texts, the name hash and the area registry through
 * their public functions, with no controller installed. The areas are locals, so they leave the
 * registry when their test ends.
 */
#include "trace/tcsi/ctracearea.h"

#include "trace/tcsi/cnullwriter.h"
#include "trace/tcsi/itracecontroller.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TCSI {
namespace {

    TEST(CTraceArea, LevelAdmitsTypesUpToItAndNeverTypeZero)
    {
        CTraceArea area("TST_Level", 3);
        EXPECT_FALSE(area.isEnabled(0));
        EXPECT_TRUE(area.isEnabled(1));
        EXPECT_TRUE(area.isEnabled(2));
        EXPECT_TRUE(area.isEnabled(3));
        EXPECT_FALSE(area.isEnabled(4));
        area.setLevel(4);
        // Type 0 stays off although 4 >= 0 holds, because isEnabled excludes it before the
        // comparison.
        EXPECT_FALSE(area.isEnabled(0));
        EXPECT_TRUE(area.isEnabled(4));
        area.setLevel(0);
        EXPECT_FALSE(area.isEnabled(1));
        // Goes back to the 3 given to the constructor, not to the 4 set in between.
        area.resetLevel();
        EXPECT_EQ(area.getLevel(), 3);
    }

    TEST(CTraceArea, TypeAndKindTexts)
    {
        EXPECT_STREQ(getTraceTypeText(0), "Off");
        EXPECT_STREQ(getTraceTypeText(1), "FatalError");
        EXPECT_STREQ(getTraceTypeText(2), "Error");
        EXPECT_STREQ(getTraceTypeText(3), "Warning");
        EXPECT_STREQ(getTraceTypeText(4), "Info");
        EXPECT_STREQ(getTraceTypeText(7), "Off");
        EXPECT_STREQ(getTraceTypeText(-1), "Off");
        const char* kinds[] = { "Default", "In", "Out", "Processing", "Master", "Slave", "Manual", "Hardware" };
        // The shift yields 1, 2, 4 up to 128 in the order of the table: bit 5 gives 32, "Slave".
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_STREQ(getTraceKindText(1 << bit), kinds[bit]);
        // A kind is matched as a whole value, not as a mask: 3 combines In and Default and matches
        // neither.
        EXPECT_STREQ(getTraceKindText(3), "Undefined");
        EXPECT_STREQ(getTraceKindText(0), "Undefined");
        EXPECT_STREQ(getTraceKindText(256), "Undefined");
    }

    // Values from an independent Python implementation of lookup2 (initial
    // value 1), covering every tail length and the 12-byte block loop.
    TEST(CTraceArea, NameHashIsLookup2WithInitialValueOne)
    {
        // The names of 13, 17, 12 and 23 bytes pass the block loop once and leave tails of 1, 5, 0
        // and 11 bytes. " StepperPos" has 11 bytes with its leading space and is handled as a tail
        // alone.
        const struct {
            const char* name;
            std::uint32_t hash;
        } cases[] = {
            { "", 0x6DDFB8C9u },
            { "TCS", 0x0EB1B1BCu },
            { "SERI", 0xC3689B60u },
            { "SWC", 0x88C5927Eu },
            { "EXM", 0xC8D8DB67u },
            { "PFPControlNG1", 0xA00EAEB6u },
            { "EMMCmdTansel_Test", 0x61FA69B9u },
            { " StepperPos", 0x1592A6BBu },
            { "abcdefghijkl", 0xDCF533F6u },
            { "abcdefghijklmnopqrstuvw", 0x4C902DA0u },
        };
        for (const auto& c : cases)
            EXPECT_EQ(hashTraceAreaName(c.name), c.hash) << '"' << c.name << '"';
        CTraceArea area("SWC", 3);
        EXPECT_EQ(area.getHash(), 0x88C5927Eu);
    }

    TEST(CTraceArea, RegistryLooksUpSetsAndResetsByHash)
    {
        CTraceArea first("TST_Reg", 3);
        CTraceArea second("TST_Reg", 2); // same name, same hash: the earlier one wins
        CTraceArea other("TST_Other", 3);
        EXPECT_STREQ(getTraceAreaName(first.getHash()), "TST_Reg");
        EXPECT_STREQ(getTraceAreaName(0x12345678u), "???");

        // The hash fits both areas, but the search stops at the first, so second keeps its 2.
        setTraceLevel(first.getHash(), 1);
        EXPECT_EQ(first.getLevel(), 1);
        EXPECT_EQ(second.getLevel(), 2);
        setTraceLevel(0x12345678u, 4); // unknown: nothing changes
        EXPECT_EQ(other.getLevel(), 3);

        setAllTraceLevels(4);
        EXPECT_EQ(first.getLevel(), 4);
        EXPECT_EQ(other.getLevel(), 4);
        // Each area returns to its own default, hence 3 and 2 rather than one common value.
        resetAllTraceLevels();
        EXPECT_EQ(first.getLevel(), 3);
        EXPECT_EQ(second.getLevel(), 2);
    }

    TEST(CTraceArea, DestroyedAreaLeavesTheRegistry)
    {
        // Taken beforehand because the test program may hold areas with static lifetime.
        const std::size_t before = getTraceAreaCount();
        {
            CTraceArea area("TST_Gone", 3);
            EXPECT_EQ(getTraceAreaCount(), before + 1);
            EXPECT_EQ(findTraceArea("TST_Gone"), &area);
        }
        EXPECT_EQ(getTraceAreaCount(), before);
        EXPECT_EQ(findTraceArea("TST_Gone"), nullptr);
        EXPECT_STREQ(getTraceAreaName(hashTraceAreaName("TST_Gone")), "???");
    }

    TEST(CTraceArea, WithoutControllerLinesGoNowhere)
    {
        // With a controller installed openLine could choose another writer, so the test stops here
        // in that case.
        ASSERT_EQ(getTraceController(), nullptr);
        CTraceArea area("TST_Null", 4);
        testing::internal::CaptureStdout();
        {
            TTraceLine line = area.openLine(3, 1);
            EXPECT_NE(dynamic_cast<CNullWriter*>(line.get()), nullptr);
            line->writeText("dropped");
            TTraceLine file = openLogFileLine("some.txt");
            EXPECT_NE(dynamic_cast<CNullWriter*>(file.get()), nullptr);
        }
        // Read after the inner scope has released both lines, so output produced at the end of a
        // line would show up too.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(isLogToFileActive());
    }

} // namespace
} // namespace TCSI
