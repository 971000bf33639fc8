/*
 * Checks the version texts, the number and the assertions on bad values. The first test pins the
 * constants of the header, so its expected texts have to change with every new version or build
 * number.
 */
#include "frame/ver/cversioninfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame/testing/cassertprobe.h"

namespace VER {
namespace {

    TEST(VersionInfo, TextsAndNumberOfTheSystemVersion)
    {
        const Cversioninfo version;
        EXPECT_EQ(version.getVersionString(), "V39.09.14");
        EXPECT_EQ(version.getVersionString(true), "Zel_V39.09.14");
        EXPECT_EQ(version.getVersionStringWithType(), "V39.09.14-beta-160566");
        EXPECT_EQ(version.getVersionStringWithType(true), "Zel_V39.09.14-beta-160566");
        EXPECT_EQ(version.getVersionNumber(), 390914U);
        // The compiler pads a day below 10 with a blank, hence the blank in the day's first place.
        EXPECT_THAT(version.getFullVersionString(),
            ::testing::MatchesRegex("Zel_V39\\.09\\.14-beta-160566 [A-Z][a-z][a-z] [ 0-9][0-9] [0-9]+ "
                                    "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
    }

    TEST(VersionInfo, ReleaseTypeWords)
    {
        // 5 and -1 lie on either side of the enum and must both fall back to the default word.
        const std::pair<std::int32_t, const char*> cases[]
            = { { 0, "alpha" }, { 1, "beta" }, { 2, "release" }, { 5, "unknown" }, { -1, "unknown" } };
        for (const auto& [type, word] : cases) {
            const Cversioninfo version("X", 1, 2, 3, type, 7);
            EXPECT_STREQ(version.getReleaseTypeText(), word);
            EXPECT_EQ(version.getVersionStringWithType(), std::string("V01.02.03-") + word + "-7");
        }
    }

    TEST(VersionInfo, NumbersOf100OrMoreAreAFatalAssertion)
    {
        // Has to exist before the object is built, since the constructor is what asserts.
        OSSWin32::CAssertProbe probe;
        const Cversioninfo version("X", 39, 100, 14, 1, 1);
        EXPECT_EQ(probe.count(), 1);
        EXPECT_TRUE(probe.allFrom("cversioninfo"));
        EXPECT_EQ(version.getMinor(), 100); // kept as given

        // a text longer than its limit is a fault too, and comes back cut
        const Cversioninfo longName(std::string(200, 'n'), 1, 2, 3, 1, 1);
        // The parts 1, 2 and 3 are valid, so only the two cut texts assert: 1 + 2 = 3 in the end.
        EXPECT_EQ(longName.getVersionString(true).size(), 80U);
        EXPECT_EQ(longName.getVersionStringWithType(true).size(), 160U);
        EXPECT_EQ(probe.count(), 3);
    }

} // namespace
} // namespace VER
