/*
 * Drives the kernel from its lookup and profile primitives up to whole steps and packed frames.
 * The fixture's step() takes one stitch through speed limit, inputs, run and outputs; frame()
 * hands such outputs back with an actual speed and returns the packed bytes. The parameter table
 * and the profile scale belong to the process, not to the state block, so the fixture uses one
 * scale throughout and puts the built-in table back around each test. Expected values are either
 * worked by hand or follow from properties such as covered distance, ordering and the frame's
 * check.
 */
#include "embroidery/emmcmdtansel/drivespeedkernel.h"

#include "embroidery/emmcmdtansel/embsrampstrategy_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace EMMCmdTansel;

// Profile times are counts of 1/kScale seconds, 100 ns each: a phase of 0.02 s reads 200000.
constexpr double kScale = 10000000.0;

// Restores the built-in table after a test that replaced it.
class DriveSpeedKernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the first call in the process sets the scale, so it comes before any planning and
        // uses the same value in each test.
        setProfileScale(kScale);
        resetKernelTable();
        mState = createKernelState();
        // A new block is only zero-filled; the reset gives the searches their initial values.
        resetKernelState(*mState);
    }
    void TearDown() override { resetKernelTable(); }

    // The angles come from the members, so a test changes mRelease, mReleaseConf or mStop before
    // the call. The state block is reused from call to call and remembers the last hoop.
    SKernelOutputs step(double startX, double startY, double targetX, double targetY, double threadUsage = 1.0,
        std::int32_t hoop = 21, std::int32_t limit = 1000)
    {
        SKernelInputs in;
        in.hoopId = hoop;
        in.moduleStartX = startX;
        in.moduleStartY = startY;
        in.moduleTargetX = targetX;
        in.moduleTargetY = targetY;
        in.releaseAngleFromFabricThickness = mRelease;
        in.releaseConf = mReleaseConf;
        in.stopAngleFromFabricThickness = mStop;
        in.dThreadUsage = threadUsage;
        setKernelSpeedLimit(*mState, limit);
        setKernelInputs(*mState, in);
        runKernelStep(*mState);
        SKernelOutputs out;
        getKernelOutputs(*mState, out);
        return out;
    }
    // The speed is independent of the design speed in the outputs, so one step can be packed for
    // several speeds.
    SKernelFrame frame(const SKernelOutputs& outputs, std::uint32_t speed)
    {
        SFrameInputs in;
        in.outputs = outputs;
        in.actualSpeed = speed;
        setFrameInputs(*mState, in);
        buildFrame(*mState);
        SKernelFrame out;
        getKernelFrame(*mState, out);
        return out;
    }
    // Reads big-endian, highest byte first: 0x03 0x20 gives 3 * 256 + 32 = 800. At most four bytes
    // fit the result.
    static std::uint32_t word(const SKernelFrame& f, int at, int bytes)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | f.frame[at + i];
        return value;
    }

    TKernelState mState;
    std::int32_t mRelease = 84;
    std::int32_t mReleaseConf = 120;
    std::int32_t mStop = 276;
};

TEST_F(DriveSpeedKernelTest, TheLookupsBracketInterpolateAndRememberTheirIndex)
{
    const std::uint32_t bp[] = { 10, 20, 40, 80 };
    const double values[] = { 1.0, 2.0, 4.0, 0.0 };
    struct {
        std::uint32_t x;
        double value;
    } const cases[]
        = { { 0, 1.0 }, { 10, 1.0 }, { 15, 1.5 }, { 20, 2.0 }, { 30, 3.0 }, { 60, 2.0 }, { 80, 0.0 }, { 500, 0.0 } };
    // Inside a bracket the value runs linearly: 60 lies halfway from 40 to 80, so 4.0 and 0.0 give
    // 2.0. Outside, at 0 and 500, the end values hold. The argument 3 is the last index, not the
    // count.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(interpolate1D(c.x, values, bp, 3), c.value) << c.x;

    // One cache goes through all the calls, so each search starts where the previous one ended.
    // Index and fraction start at values that no lookup here yields, which exposes an output left
    // unwritten.
    std::uint32_t cache = 0;
    std::uint32_t index = 99;
    float fraction = -1.0F;
    prelookup(5, bp, 3, cache, index, fraction);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(fraction, 0.0F);
    prelookup(90, bp, 3, cache, index, fraction);
    EXPECT_EQ(index, 3u) << "beyond the last breakpoint: the last index, fraction 0";
    EXPECT_EQ(fraction, 0.0F);
    prelookup(60, bp, 3, cache, index, fraction);
    EXPECT_EQ(index, 2u);
    EXPECT_FLOAT_EQ(fraction, 0.5F);
    EXPECT_EQ(cache, 2u);
    prelookup(12, bp, 3, cache, index, fraction);
    EXPECT_EQ(index, 0u) << "the search steps down from the remembered index";
    EXPECT_FLOAT_EQ(fraction, 0.2F);

    // Halves go away from zero on both sides. 1e300 must come back unchanged, which rules out
    // rounding by way of an integer type.
    for (auto [x, rounded] : std::vector<std::pair<double, double>> { { 0.49, 0.0 }, { 0.5, 1.0 }, { 2.5, 3.0 },
             { -0.5, -1.0 }, { -2.5, -3.0 }, { -0.3, 0.0 }, { 1e300, 1e300 } })
        EXPECT_EQ(roundHalfAway(x), rounded) << x;
}

TEST_F(DriveSpeedKernelTest, PlanProfileMatchesTheHandWorkedCases)
{
    // The profile covers h = d - 1, and the remaining unit adds 1/vs to the total. In the
    // top-speed case the first ramp has 20/1000 = 0.02 s of jerk and (100 - 1 - 0.4)/20 = 4.93 s
    // of constant acceleration, the second 0.01 s and 9.89 s. The ramps last 4.97 s and 9.91 s and
    // cover about 751 of 999 units, leaving 248 at speed 100: 4.97 + 9.91 + 2.48 + 1 = 18.36 s.
    struct {
        const char* name;
        std::uint32_t d, jerk, a, b, vmax, vs;
        std::uint32_t results[5];
        double total;
    } const cases[] = {
        { "no distance", 0, 1000, 20, 10, 100, 1, { 0, 0, 0, 0, 0 }, 0.0 },
        { "one unit", 1, 1000, 20, 10, 100, 4, { 0, 0, 1, 0, 0 }, 0.25 },
        { "no jerk", 101, 0, 20, 10, 100, 4, { 0, 0, 100, 0, 0 }, 100.0 / 4 + 0.25 },
        // Both limits reached, the top speed too: a constant-speed part.
        { "both limits, top speed", 1000, 1000, 20, 10, 100, 1, { 200000, 49300000, 248, 100000, 98900000 }, 18.36 },
        { "ramp b first", 1000, 1000, 10, 20, 100, 1, { 100000, 98900000, 248, 200000, 49300000 }, 18.36 },
        // The peak 115.3158 stays below the top speed.
        { "both limits, peak", 1000, 1000, 20, 10, 200, 1, { 200000, 56957906, 0, 100000, 114215813 }, 18.1774 },
        // Equal limits never reached: 2Jτ³ + 4·ve·τ = h gives τ = 0.366594.
        { "equal limits", 101, 1000, 1000, 1000, 1000, 1, { 3665935, 0, 0, 3665935, 0 }, 2.46637 },
    };
    for (const auto& c : cases) {
        const SPlannedProfile p = planProfile(c.d, c.jerk, c.a, c.b, c.vmax, c.vs);
        for (int k = 0; k < 5; ++k) {
            // Single precision: a few units of 100 ns on the large times.
            const double tolerance = std::max(2.0, c.results[k] * 2e-6);
            EXPECT_NEAR(p.results[k], c.results[k], tolerance) << c.name << " result " << k;
        }
        EXPECT_NEAR(p.total, c.total, 1e-3 * std::max(1.0, c.total)) << c.name;
    }
}

TEST_F(DriveSpeedKernelTest, EveryPlannedProfileCoversItsDistanceWithinTheTopSpeed)
{
    struct {
        std::uint32_t d, jerk, a, b, vmax, vs;
    } const cases[] = {
        { 31, 10, 40, 10, 1000, 1 }, // only the smaller limit, Newton's root
        { 240, 1500000000, 6000000, 5000000, 40000, 800 }, { 800, 1500000000, 6000000, 5000000, 40000, 800 },
        { 8000, 1500000000, 6000000, 5000000, 40000, 800 }, { 240, 1500000000, 5000000, 5000000, 40000, 800 },
        { 5000, 10, 40, 10, 100, 1 }, // the smaller limit and the top speed
    };
    for (const auto& c : cases) {
        const SAxisProfile p = profileTimes(c.d, c.jerk, c.a, c.b, c.vmax, c.vs, kScale);
        const double J = c.jerk;
        const double ve = p.startSpeed;
        const double tau1 = p.phases[0];
        const double kappa1 = p.phases[1];
        const double tau2 = p.phases[4];
        const double kappa2 = p.phases[5];
        // Each of a ramp's two jerk phases adds J * tau² / 2 to the speed, and the constant
        // acceleration between them adds J * tau * kappa.
        const double peak1 = ve + J * tau1 * tau1 + J * tau1 * kappa1;
        const double peak2 = ve + J * tau2 * tau2 + J * tau2 * kappa2;
        // A ramp's speed curve is symmetric, so its mean is midway between start and peak speed
        // over 2 * tau + kappa seconds. The constant-speed result is already a distance and is
        // added as it is.
        const double covered
            = (ve + peak1) / 2 * (2 * tau1 + kappa1) + (ve + peak2) / 2 * (2 * tau2 + kappa2) + p.results[2];
        const double h = c.d - 1.0;
        EXPECT_NEAR(covered, h, std::max(1.5, h * 2e-3)) << c.d << " " << c.jerk;
        EXPECT_NEAR(peak1, peak2, std::max(1.0, peak1 * 2e-3)) << "both ramps meet at one speed, " << c.d;
        EXPECT_LE(peak1, c.vmax * 1.001 + 1.0) << c.d;
        EXPECT_NEAR(profilePosition(1e9, p.phases, ve, J), h, std::max(1.5, h * 2e-3)) << "the end position, " << c.d;
    }
}

TEST_F(DriveSpeedKernelTest, FitJerkKeepsTheTableJerkWithoutTimeAndCoversTheDistanceInTheWindow)
{
    // The axis needs 0.02 s and the window has 0.01 s, so 0.01 s is lacking and the thread time of
    // 0.004 s caps it. The call with a window of 0.015 s lacks 0.005 s, less than its thread time,
    // and reports it in full.
    const SJerkFit late = fitJerk(240, 0.01, 0.02, 0.004, 1.5e9, 800, 40000, 5e6);
    EXPECT_EQ(late.jerk, 1.5e9);
    EXPECT_DOUBLE_EQ(late.overrun, 0.004) << "the overrun is capped by the thread time";
    EXPECT_DOUBLE_EQ(fitJerk(240, 0.015, 0.02, 0.01, 1.5e9, 800, 40000, 5e6).overrun, 0.005);
    EXPECT_EQ(fitJerk(0, 0.03, 0.02, 0.0, 1.5e9, 800, 40000, 5e6).jerk, 0.0) << "nothing to move";
    // At the start speed alone the window covers 800 * 0.03 = 24 units, more than the 10 asked
    // for.
    EXPECT_EQ(fitJerk(10, 0.03, 0.02, 0.0, 1.5e9, 800, 40000, 5e6).jerk, 0.0) << "the start speed covers it";
    // Four jerk phases of w/4: J = (d - vs·w)·32/w³ within both limits.
    const SJerkFit fitted = fitJerk(240, 0.04, 0.02, 0.0, 1.5e9, 800, 40000, 5e6);
    // (240 - 32) * 32 / 0.000064 = 1.04e8. With phases of 0.01 s the acceleration peaks at 1.04e6
    // and the speed at 800 + 10400 = 11200, so neither limit changes the result.
    EXPECT_NEAR(fitted.jerk, (240 - 800 * 0.04) * 32 / (0.04 * 0.04 * 0.04), 1.0);
    EXPECT_EQ(fitted.overrun, 0.0);
}

TEST_F(DriveSpeedKernelTest, EveryFrameHasItsFormAndAReleaseWithinItsLimits)
{
    // Among these are a stitch without a move and coordinates that cross the 16-bit range.
    const double moves[][4] = { { 1000, 1000, 1030, 1010 }, { 1000, 1000, 900, 1200 }, { 5000, 5000, 5000, 5000 },
        { 100, 100, 2000, 100 }, { 65535, 70000, 65600, 70010 } };
    for (const auto& m : moves)
        for (std::uint32_t speed : { 0u, 100u, 400u, 1000u, 5000u })
            for (std::int32_t conf : { 0, 60, 120, 400 }) {
                // The values 0 and 400 lie outside the 60 to 360 degrees demanded below, so they
                // exercise both bounds of the release.
                mReleaseConf = conf;
                const SKernelFrame f = frame(step(m[0], m[1], m[2], m[3]), speed);
                EXPECT_EQ(f.length, 48);
                EXPECT_EQ(f.frame[0], 0x41);
                // The XOR runs over all 48 bytes, the check itself included, and must therefore
                // come to zero.
                std::uint8_t check = 0;
                for (std::uint8_t b : f.frame)
                    check ^= b;
                EXPECT_EQ(check, 0) << m[2] << " " << speed;
                EXPECT_LE(f.newRelease, 360u);
                EXPECT_GE(f.newRelease, 60u);
                EXPECT_EQ(f.preReleaseTimeUs, 350u);
                EXPECT_EQ(f.actualSpeed, speed);
                // The frame carries the low 16 bits of the target: 65600 is sent as 64 and 70010
                // as 4474.
                EXPECT_EQ(word(f, 1, 2), static_cast<std::uint32_t>(m[2]) & 0xFFFF);
                EXPECT_EQ(word(f, 3, 2), static_cast<std::uint32_t>(m[3]) & 0xFFFF);
                EXPECT_EQ(word(f, 13, 2), 800u) << "the X start speed";
            }
}

TEST_F(DriveSpeedKernelTest, AZeroLengthStitchHasNoProfileAndFrameJerksOnlyWithoutAWindow)
{
    const SKernelOutputs still = step(2000, 3000, 2000, 3000, 0.0);
    EXPECT_EQ(still.moveTimeX, 0.0);
    EXPECT_EQ(still.moveTimeY, 0.0);
    EXPECT_EQ(still.threadTime, 0.0);
    const SKernelFrame open = frame(still, 500);
    EXPECT_EQ(word(open, 5, 4), 0u) << "a positive window: no jerk";
    EXPECT_EQ(word(open, 9, 4), 0u);
    // The range starts after the start speeds, as the X start speed of 800 is sent even when
    // nothing moves, and it stops before the last byte, 47.
    for (int at = 17; at < 47; ++at)
        EXPECT_EQ(open.frame[at], 0) << at;
    // Release and stop at one angle: no window, the table's jerks.
    mReleaseConf = mStop = 200;
    // The step has to run again because the changed angles reach the frame through its outputs.
    const SKernelFrame closed = frame(step(2000, 3000, 2000, 3000, 0.0), 500);
    EXPECT_EQ(word(closed, 5, 4), 1500000000u);
    EXPECT_EQ(word(closed, 9, 4), 1500000000u);
    for (int at = 17; at < 47; ++at)
        EXPECT_EQ(closed.frame[at], 0) << at;
}

TEST_F(DriveSpeedKernelTest, TheThreadTimeFollowsTheThreadUsageAndTheSpeedStaysWithinItsBounds)
{
    EXPECT_EQ(step(1000, 1000, 1030, 1010, 0.0).threadTime, 0.0);
    const SKernelOutputs part = step(1000, 1000, 1100, 1000, 1.0);
    EXPECT_GT(part.threadTime, 0.0);
    EXPECT_LT(part.threadTime, part.moveTimeX) << "one millimetre of a ten-millimetre move";
    EXPECT_EQ(step(1000, 1000, 1100, 1000, 100.0).threadTime, std::max(part.moveTimeX, part.moveTimeY))
        << "a thread longer than the move: the whole move";

    // Begins at step()'s default speed limit, so the first stitch is held to that alone and each
    // later one to its predecessor.
    std::uint32_t previous = 1000;
    for (double length : { 10.0, 30.0, 60.0, 100.0, 200.0, 400.0 }) {
        const SKernelOutputs out = step(1000, 1000, 1000 + length, 1000);
        EXPECT_LE(out.designDriveSpeed, previous) << "a longer stitch is never faster, " << length;
        EXPECT_GE(out.designDriveSpeed, 100u);
        EXPECT_LE(out.designDriveSpeed, 1000u);
        previous = out.designDriveSpeed;
    }
    EXPECT_LT(previous, 1000u) << "a long stitch is slowed";
    EXPECT_EQ(step(1000, 1000, 1010, 1000, 1.0, 21, 300).designDriveSpeed, 300u) << "the speed limit";
    // Comes last because the members keep these angles for each later step().
    mRelease = mReleaseConf = mStop = 0;
    EXPECT_EQ(step(1000, 1000, 1010, 1000).designDriveSpeed, 100u) << "no window: the floor";
}

TEST_F(DriveSpeedKernelTest, AnUnknownHoopUsesTheFirstEntryOfTheFirstSet)
{
    // Static storage keeps the 2737 doubles, about 22 KB, off the stack; the copy leaves all
    // entries but the two changed below at their defaults.
    static double table[kKernelTableSize];
    std::copy(kRampDefaultTable, kRampDefaultTable + kKernelTableSize, table);
    // Hoop 7 in set 1 with a slow X axis.
    table[kRampSetStarts[1] - 1 + kRampOffsetHoops] = 7;
    // Set starts count from 1, hence the - 1 before the offset is added.
    table[kRampSetStarts[1] - 1 + kRampOffsetProfileX + 1] = 10000;
    setKernelTable(table);
    // Forgetting the last hoop makes the next step load its parameters from the new table.
    resetKernelState(*mState);
    const double first = step(1000, 1000, 1200, 1000, 1.0, 21).moveTimeX;
    const double slow = step(1000, 1000, 1200, 1000, 1.0, 7).moveTimeX;
    // Runs directly after hoop 7, so slow parameters left over in the state would show up here.
    const double unknown = step(1000, 1000, 1200, 1000, 1.0, 12345).moveTimeX;
    EXPECT_GT(slow, first * 1.5);
    EXPECT_DOUBLE_EQ(unknown, first);
}

} // namespace
