/*
 * Runs the time functions on a virtual clock in UTC, so calendar values can be compared exactly.
 * Clock mode, time zone, offset and diagnostic sink are process-wide, so the fixture puts them
 * back after each test.
 */
#include "platform/os/Time.h"

#include "platform/os/Clock.h"
#include "platform/os/Diagnostics.h"
#include "platform/testing/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <sys/utsname.h>
#include <vector>

namespace {

namespace os = platform::os;

// TZ=UTC for the object's lifetime.
class UtcZone {
public:
    // The member below has set TZ before this body runs, so tzset reads UTC.
    UtcZone() { tzset(); }
    ~UtcZone()
    {
        // Members are destroyed only after this body. Without the explicit reset, tzset would
        // still read UTC and the zone would stay in force.
        mEnv.reset();
        tzset();
    }

private:
    std::optional<platform::testing::ScopedEnv> mEnv { std::in_place, "TZ", "UTC" };
};

// Virtual clock at its default epoch (2026-01-01 00:00:00 UTC), TZ=UTC.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::Clock::useVirtual(true);
        // The sink captures the fixture, so TearDown must put the previous one back before
        // mReports is destroyed.
        mPrevious = os::setDiagnosticSink([this](std::string_view t) { mReports.emplace_back(t); });
    }
    void TearDown() override
    {
        os::setDiagnosticSink(std::move(mPrevious));
        // Clears the reported flag as well, so the reported-once check does not depend on which
        // test ran before.
        os::resetLocalTimeOffset();
        os::Clock::useVirtual(false);
    }

    // Built with the fixture, so the zone is already in force when SetUp runs.
    UtcZone mZone;
    os::DiagnosticSink mPrevious;
    std::vector<std::string> mReports;
};

TEST_F(LocalTimeTest, ReadsTheClockInTheLocalZone)
{
    const os::LocalTime t = os::getLocalTime();
    // The fourth field is the weekday, counted from Sunday as 0.
    EXPECT_EQ(t, (os::LocalTime { 2026, 1, 1, 4, 0, 0, 0, 0 })); // a Thursday
    os::Clock::advance(90061001000); // 1 d 1 h 1 min 1.001 s
    EXPECT_EQ(os::getLocalTime(), (os::LocalTime { 2026, 1, 2, 5, 1, 1, 1, 1 }));
}

TEST_F(LocalTimeTest, SettingTheTimeMovesOnlyThisProcessesOffset)
{
    const std::uint64_t counterBefore = os::highResCounter();
    // The weekday is passed as 0, a Sunday, though the date is a Saturday; reading it back must
    // give 6.
    ASSERT_TRUE(os::setLocalTime({ 2030, 6, 15, 0, 13, 45, 30, 250 }));
    EXPECT_EQ(os::getLocalTime(), (os::LocalTime { 2030, 6, 15, 6, 13, 45, 30, 250 })); // weekday recomputed
    EXPECT_EQ(os::highResCounter(), counterBefore);

    // The set time runs on with the clock.
    os::Clock::advance(1500000);
    // 30.250 s plus 1.5 s is 31.750 s: the offset stays fixed while the clock moves.
    EXPECT_EQ(os::getLocalTime(), (os::LocalTime { 2030, 6, 15, 6, 13, 45, 31, 750 }));

    // The machine's clock is untouched.
    timespec real {};
    clock_gettime(CLOCK_REALTIME, &real);
    EXPECT_LT(real.tv_sec, 1907000000); // before 2030-06

    ASSERT_TRUE(os::setLocalTime({ 2030, 6, 15, 0, 8, 0, 0, 0 }));
    ASSERT_EQ(mReports.size(), 1u); // reported once
    EXPECT_THAT(mReports[0], ::testing::HasSubstr("this process only"));
}

TEST_F(LocalTimeTest, RefusesFieldsThatAreNoTime)
{
    // 30 February and 31 April pass the range checks and are refused only because mktime moves
    // them to another day. The other rows fail a range check.
    const os::LocalTime bad[] = {
        { 2030, 13, 1, 0, 0, 0, 0, 0 },
        { 2030, 0, 1, 0, 0, 0, 0, 0 },
        { 2030, 2, 30, 0, 0, 0, 0, 0 },
        { 2030, 4, 31, 0, 0, 0, 0, 0 },
        { 2030, 1, 1, 0, 24, 0, 0, 0 },
        { 2030, 1, 1, 0, 0, 60, 0, 0 },
        { 2030, 1, 1, 0, 0, 0, 0, 1000 },
        { 1969, 12, 31, 0, 0, 0, 0, 0 },
    };
    for (const auto& t : bad) {
        EXPECT_FALSE(os::setLocalTime(t)) << t.year << "-" << t.month << "-" << t.day;
    }
    // A refused time must leave the offset as it was.
    EXPECT_EQ(os::localTimeOffsetUs(), 0);
    EXPECT_TRUE(os::setLocalTime({ 2028, 2, 29, 0, 0, 0, 0, 0 })); // a leap day
}

TEST(HighResCounter, CountsMicrosecondsOfTheClock)
{
    os::Clock::useVirtual(true);
    const std::uint64_t a = os::highResCounter();
    os::Clock::advance(2500);
    const std::uint64_t b = os::highResCounter();
    os::Clock::useVirtual(false);
    EXPECT_EQ(b - a, 2500u);
    EXPECT_EQ(os::highResFrequency(), 1000000u);
    EXPECT_EQ(os::counterDifferenceUs(a, b), 2500);
    // The unsigned difference wraps to 2^64 - 2500, whose low 32 bits read as signed are -2500.
    EXPECT_EQ(os::counterDifferenceUs(b, a), -2500);
}

TEST(OsVersion, NamesTheRunningKernel)
{
    utsname name {};
    ASSERT_EQ(uname(&name), 0);
    unsigned major = 0, minor = 0, patch = 0;
    std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Linux %u.%02u Build %u", major, minor, patch);
    EXPECT_EQ(os::osVersionText(), expected);
    // The minor number is padded to two digits, so the pattern asks for at least two.
    EXPECT_THAT(os::osVersionText(), ::testing::MatchesRegex("Linux [0-9]+\\.[0-9][0-9]+ Build [0-9]+"));
}

} // namespace
