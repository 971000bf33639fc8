/*
 * Checks the mode name tables, the conversions between names and ids, and the parsing of
 * comma-separated name lists by CSystemModeFilter. The expected ids are written as plain numbers,
 * so inserting, removing or moving a name in the macro lists makes these tests fail. The
 * conversion and filter tests also read back the lines traced under "SYMI", because a refused name
 * has to be reported as well as rejected.
 */
#include "frame/symi/erunmodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame/symi/csystemmodefilter.h"
#include "frame/symi/symitrace.h"
#include "frame/testing/cthmtestenvironment.h"

namespace SYMI {
namespace {

    // The counts equal the index of the end marker: 216 sub modes take the ids 0 to 215, so entry
    // 215 is the last real name and entry 216 is the marker.
    TEST(RunModes, TablesHoldTheirNamesBeforeTheEndMarker)
    {
        EXPECT_EQ(countRunModeNames(), 10);
        EXPECT_EQ(countSubModeNames(), 216);
        EXPECT_STREQ(gRunModeNames[10], "LAST_RUNMODE");
        EXPECT_STREQ(gSubModeNames[216], "LAST_SUBMODE");
        EXPECT_STREQ(getRunModeName(ERunModes::TarvoLenzia), "TarvoLenzia");
        EXPECT_STREQ(getSubModeName(ESYMISubModes::InfoPurchase5), "InfoPurchase5");
        EXPECT_EQ(static_cast<int>(ESYMISubModes::Home), 187);
        EXPECT_EQ(static_cast<int>(ESYMISubModes::InfoPurchase5), 12);
        EXPECT_STREQ(gSubModeNames[215], "StitchOptimizer");
        EXPECT_EQ(findSubModeId("Idle"), 1);
        EXPECT_EQ(findSubModeId("idle"), -1);
        EXPECT_EQ(findSubModeId("LAST_SUBMODE"), -1);
    }

    TEST(RunModes, RunModeText)
    {
        EXPECT_EQ(getRunModeText(ERunModes::Sewing, ESYMISubModes::Default), "Sewing");
        EXPECT_EQ(getRunModeText(ERunModes::Embroidery, ESYMISubModes::Idle), "Embroidery::Idle");
        EXPECT_EQ(getRunModeText(ERunModes::Home, ESYMISubModes::StitchOptimizer), "Home::StitchOptimizer");
        EXPECT_EQ(getRunModeText(ERunModes::Service, ESYMISubModes::TestMainMotor), "Service::TestMainMotor");
        EXPECT_EQ(getRunModeText(ERunModes::Setup, ESYMISubModes::Default), "Setup");
        // An id outside the table is never read from beyond it.
        EXPECT_EQ(getRunModeText(static_cast<ERunModes>(42), static_cast<ESYMISubModes>(-3)), "???::???");
    }

    using ModeNames = THM::CThmTestEnvironment;

    TEST_F(ModeNames, SingleNamesAreLookedUpInTheirOwnTableOnly)
    {
        TCSI::CTraceArea& area = getTraceArea();
        struct Case {
            const char* name;
            bool run;
            // The expected id, or -1 when the name must be refused; the loop derives the expected
            // return value and the expected trace from its sign.
            std::int32_t id;
        };
        const Case cases[] = {
            { "Home", true, 9 },
            { "Home", false, 187 },
            { "Sewing", true, 0 },
            { "Idle", false, 1 },
            { "sewing", true, -1 },
            { " Sewing", true, -1 },
            { "LAST_RUNMODE", true, -1 },
            { "LAST_SUBMODE", false, -1 },
            { "Idle", true, -1 },
        };
        for (const Case& c : cases) {
            clearLines();
            // -7 is neither a mode id nor the -1 of the find functions, so finding it again after
            // a refusal proves that the output was not written.
            std::int32_t id = -7;
            const bool found = c.run ? convertRunModeName(c.name, id, area) : convertSubModeName(c.name, id, area);
            EXPECT_EQ(found, c.id >= 0) << c.name;
            EXPECT_EQ(id, c.id >= 0 ? c.id : -7) << c.name;
            const auto traced = lines("SYMI");
            if (c.id >= 0) {
                EXPECT_TRUE(traced.empty()) << c.name;
                continue;
            }
            ASSERT_EQ(traced.size(), 1u) << c.name;
            EXPECT_EQ(traced[0].type, TCSI::eTraceError);
            const std::string what = c.run ? "RunMode" : "SubMode";
            EXPECT_EQ(traced[0].text, what + ": " + c.name + " is not valid " + what + "!");
        }
    }

    using ModeFilter = THM::CThmTestEnvironment;

    TEST_F(ModeFilter, ParsesNameLists)
    {
        struct Case {
            const char* text;
            bool result;
            bool all;
            std::vector<std::int32_t> ids;
        };
        // The ids are expected in the order of the text, not sorted, and blanks around a name do
        // not count: " Home ,Zumrix" gives 9, then 8. An empty id list has two meanings, told
        // apart by the all flag: "*" and "" accept every run mode, while "sewing" accepts none.
        const Case cases[] = {
            { "Sewing, Embroidery", true, false, { 0, 1 } },
            { "*", true, true, {} },
            { "", true, true, {} },
            { " Home ,Zumrix", true, false, { 9, 8 } },
            { "sewing", false, false, {} },
        };
        for (const Case& c : cases) {
            CSystemModeFilter filter;
            EXPECT_EQ(filter.setRunModes(c.text), c.result) << c.text;
            EXPECT_EQ(filter.acceptsAllRunModes(), c.all) << c.text;
            EXPECT_EQ(filter.getRunModes(), c.ids) << c.text;
            for (std::int32_t id = 0; id < 10; ++id) {
                const bool listed = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
                EXPECT_EQ(filter.matchesRunMode(id), c.all || listed) << c.text << " " << id;
            }
        }
    }

    TEST_F(ModeFilter, UnknownNamesAreTracedAndSkipped)
    {
        CSystemModeFilter filter;
        // One known name is enough for success; the unknown one is left out of the ids.
        EXPECT_TRUE(filter.setRunModes("Sewing, Knitting"));
        EXPECT_EQ(filter.getRunModes(), std::vector<std::int32_t> { 0 });
        EXPECT_TRUE(filter.setSubModes("Idle,Dozing"));
        EXPECT_EQ(filter.getSubModes(), std::vector<std::int32_t> { 1 });
        EXPECT_TRUE(filter.matchesSubMode(1));
        EXPECT_FALSE(filter.matchesSubMode(0));

        const auto traced = lines("SYMI");
        ASSERT_EQ(traced.size(), 2u);
        EXPECT_EQ(traced[0].type, TCSI::eTraceError);
        // The filter's message reads "is not a valid", whereas convertRunModeName writes "is not
        // valid"; both texts are compared exactly.
        EXPECT_EQ(traced[0].text, "RunMode: Knitting is not a valid RunMode!");
        EXPECT_EQ(traced[1].text, "SubMode: Dozing is not a valid SubMode!");
        // Error lines show at the area's start level too.
        TCSI::resetAllTraceLevels();
        filter.setRunModes("Knitting");
        // The lines are not cleared in between, so the two from above are counted along with the
        // new one.
        EXPECT_EQ(lines("SYMI").size(), 3u);
    }

} // namespace
} // namespace SYMI
