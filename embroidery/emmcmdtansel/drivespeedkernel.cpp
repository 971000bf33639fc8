/*
 * Computes a drive speed and a movement frame for a two-axis hoop move from a flat table of
 * doubles. A caller sets inputs and speed limit on a state, runs runKernelStep and reads the
 * outputs; buildFrame then works on outputs handed in through setFrameInputs and on parameter
 * copies the step left in the state, so a step must come first. Both stages reach the motion model
 * in planProfile through profileTimes. The table and the profile scale are shared by all states,
 * while hoop parameters and search caches belong to one state.
 */
#include "embroidery/emmcmdtansel/drivespeedkernel.h"

#include "embroidery/emmcmdtansel/embsrampstrategy_gen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace EMMCmdTansel {

// The memcpy calls below copy sizeof gTable bytes out of kRampDefaultTable, so a shorter generated
// table would be read past its end.
static_assert(kRampTableSize == kKernelTableSize, "the generated table has the kernel's size");

namespace {

    constexpr std::uint32_t kPositionDims = 3;
    constexpr std::uint32_t kDistanceDims = 25;
    // 3 * 3 * 25 = 225 values. Position X varies fastest, then position Y, then distance, as the
    // strides in interpolate3D assume.
    constexpr std::uint32_t kJerkValues = kPositionDims * kPositionDims * kDistanceDims;
    constexpr std::uint32_t kHoopEntries = 10;
    constexpr std::uint32_t kHoopEntrySize = 5;
    constexpr std::int64_t kPositionCap = 1000000;
    constexpr std::uint32_t kSignedCap = 0x7FFFFFFFu;
    // Lower bound for times used as divisors, so that a window with no time left gives a large
    // finite speed instead of a division by zero.
    constexpr double kTimeFloor = 0.0001;
    // Counts per unit of time in the planned results: a duration of 0.25 becomes 2500000.
    constexpr double kFrameScale = 10000000.0;

    struct SAxisParams {
        // Last usable index of positionX, positionY and distance, not their counts; loadAxis
        // limits them to 2, 2 and 24.
        std::uint32_t maxima[3];
        std::uint32_t positionX[kPositionDims];
        std::uint32_t positionY[kPositionDims];
        std::uint32_t distance[kDistanceDims];
        std::uint32_t jerk[kJerkValues];
        std::uint32_t offsetDistance[kDistanceDims];
        double offset[kDistanceDims];
        // This and positionOffset come from the entry of the single hoop; the other fields come
        // from the set the hoop belongs to.
        std::uint32_t reference;
        std::int32_t positionOffset;
        // Start speed, maximum speed, acceleration limits a and b.
        std::uint32_t profile[4];
    };

    // Ten consecutive table values, read in this field order from one place whichever hoop is in
    // use.
    struct SCommon {
        std::uint32_t first;
        std::uint32_t notUsed;
        std::uint32_t stopWindowAngle;
        std::uint32_t preReleaseTimeUs;
        std::uint32_t minSpeed;
        std::uint32_t maxSpeed;
        double settle1;
        double settle2;
        std::uint32_t minReleaseAngle;
        std::uint32_t speedOffset;
    };

    struct SSearches {
        // Three start indices for the first axis, then three for the second. They only shorten the
        // search in prelookup; with ascending breakpoints the result is the same for any start.
        std::uint32_t caches[6];
    };

    // Holds zeros until a table is copied in, so reads go through table(), which fills in the
    // default on first use.
    double gTable[kKernelTableSize];
    bool gTableSet = false;
    double gScale = 1.0;
    double gScaleReciprocal = 1.0;
    double gScaleCubeReciprocal = 1.0;
    // While this is false, the next profileTimes call adopts its own scale argument. Afterwards
    // that argument has no effect, and only setProfileScale changes the scale.
    bool gScaleSet = false;

    const double* table()
    {
        if (!gTableSet) {
            std::memcpy(gTable, kRampDefaultTable, sizeof gTable);
            gTableSet = true;
        }
        return gTable;
    }

    // Positions count from 1, as the set starts and block offsets do: at(1) is gTable[0]. The
    // position must lie between 1 and kKernelTableSize.
    double at(std::int32_t position) { return table()[position - 1]; }

    // Rounds and saturates: 2.5 gives 3, -4 gives 0 and 5e9 gives 4294967295. Converting an
    // out-of-range double directly would be undefined behaviour.
    std::uint32_t toUnsigned(double x)
    {
        const double r = roundHalfAway(x);
        // Written as a negated comparison so that NaN also ends up here.
        if (!(r > 0.0))
            return 0;
        if (r >= 4294967295.0)
            return std::numeric_limits<std::uint32_t>::max();
        return static_cast<std::uint32_t>(r);
    }

    std::int32_t toSigned(double x)
    {
        const double r = roundHalfAway(x);
        // Only NaN differs from itself. It would pass both range checks below and reach the cast.
        if (r != r)
            return 0;
        if (r <= -2147483648.0)
            return std::numeric_limits<std::int32_t>::min();
        if (r >= 2147483647.0)
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(r);
    }

    // Truncation to an unsigned integer, saturated.
    std::uint32_t truncUnsigned(double x)
    {
        if (!(x > 0.0))
            return 0;
        if (x >= 4294967295.0)
            return std::numeric_limits<std::uint32_t>::max();
        return static_cast<std::uint32_t>(x);
    }

    std::uint32_t saturate(std::uint64_t x)
    {
        return x > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(x);
    }

    void loadUnsigned(std::uint32_t* out, std::int32_t position, std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = toUnsigned(at(position + static_cast<std::int32_t>(i)));
    }

} // namespace

// Everything one kernel keeps between calls. The step reads inputs and speedLimit and fills
// outputs; buildFrame reads frameInputs and fills frame.
struct SKernelState {
    SKernelInputs inputs;
    SFrameInputs frameInputs;
    std::int32_t speedLimit;
    SKernelOutputs outputs;
    SKernelFrame frame;
    SAxisParams axes[2];
    SCommon common;
    // The caches that resetKernelState restores; they are zero from the value-initialisation in
    // createKernelState.
    SSearches initial;
    // The hoop whose parameters are held in axes and common. The table is read again only when the
    // input names a different hoop.
    std::int32_t lastHoopId;
    SSearches searches;
    // What buildFrame uses of the last step.
    SCommon commonCopy;
    std::uint32_t profileCopy[2][4];
};

void SKernelStateDeleter::operator()(SKernelState* state) const { delete state; }

// The braces zero the whole state, lastHoopId included. A step for hoop 0 would then match and
// load nothing, so resetKernelState has to run before the first step.
TKernelState createKernelState() { return TKernelState(new SKernelState {}); }

void resetKernelState(SKernelState& state)
{
    // -1 matches no hoop id from 0 upwards, so the next step reads its parameters from the table
    // again.
    state.lastHoopId = -1;
    state.searches = state.initial;
}

// A state that has already loaded its hoop keeps the old parameters until its hoop id changes or
// resetKernelState is called.
void setKernelTable(const double (&values)[kKernelTableSize])
{
    std::memcpy(gTable, values, sizeof gTable);
    gTableSet = true;
}

void resetKernelTable()
{
    std::memcpy(gTable, kRampDefaultTable, sizeof gTable);
    gTableSet = true;
}

const double* getKernelTable() { return table(); }

void setKernelInputs(SKernelState& state, const SKernelInputs& inputs) { state.inputs = inputs; }

void setKernelSpeedLimit(SKernelState& state, std::int32_t limit) { state.speedLimit = limit; }

void setFrameInputs(SKernelState& state, const SFrameInputs& inputs) { state.frameInputs = inputs; }

void getKernelOutputs(const SKernelState& state, SKernelOutputs& outputs) { outputs = state.outputs; }

void getKernelFrame(const SKernelState& state, SKernelFrame& frame) { frame = state.frame; }

// --- primitives -----------------------------------------------------------------

double roundHalfAway(double x)
{
    // From 2^52 upwards a double has no fractional part, so the value is already whole. The
    // negated test also returns NaN and infinities unchanged.
    if (!(std::fabs(x) < 4503599627370496.0))
        return x;
    // Checking against 0.5 first matters just below it: 0.49999999999999994 + 0.5 rounds to 1.0 in
    // double arithmetic, and floor would return 1 instead of 0.
    if (x >= 0.5)
        return std::floor(x + 0.5);
    if (x <= -0.5)
        return std::ceil(x - 0.5);
    return 0.0;
}

// Bisects ascending breakpoints; n is the last index, not the count. Inside the range it keeps
// bp[lo] <= x < bp[hi], and at or beyond an end lo equals hi. With breakpoints 0, 10, 20, 40 and x
// = 15, the pair goes from 0, 3 to 1, 3 and ends at 1, 2.
void findBracket(std::uint32_t x, const std::uint32_t* bp, std::uint32_t n, std::uint32_t& lo, std::uint32_t& hi)
{
    if (x <= bp[0]) {
        lo = hi = 0;
        return;
    }
    if (x >= bp[n]) {
        lo = hi = n;
        return;
    }
    lo = 0;
    hi = n;
    while (hi - lo > 1) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (x < bp[mid])
            hi = mid;
        else
            lo = mid;
    }
}

double interpolate1D(std::uint32_t x, const double* values, const std::uint32_t* bp, std::uint32_t n)
{
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    findBracket(x, bp, n, lo, hi);
    // At the ends lo equals hi and the fraction is 0, which avoids 0 / 0 and holds the first or
    // last value outside the range. The subtraction is done in double, so unsigned values cannot
    // wrap.
    const double fraction
        = bp[hi] > bp[lo] ? (static_cast<double>(x) - bp[lo]) / (static_cast<double>(bp[hi]) - bp[lo]) : 0.0;
    return values[lo] + (values[hi] - values[lo]) * fraction;
}

// Finds the same interval as findBracket, but walks linearly from the cached index, which is quick
// when successive moves are alike. From the last breakpoint on it reports index n with fraction 0,
// a case interpolate3D handles separately. The early returns leave the cache alone.
void prelookup(std::uint32_t x, const std::uint32_t* bp, std::uint32_t n, std::uint32_t& cache, std::uint32_t& index,
    float& fraction)
{
    if (n == 0 || x <= bp[0]) {
        index = 0;
        fraction = 0.0F;
        return;
    }
    if (x >= bp[n]) {
        index = n;
        fraction = 0.0F;
        return;
    }
    // The cached index may stem from a hoop with a larger n. Limiting it to the last interval
    // keeps bp[i + 1] within bp[n].
    std::uint32_t i = std::min(cache, n - 1);
    while (i > 0 && x < bp[i])
        --i;
    // With breakpoints 0, 10, 20, 40, cache 0 and x = 25, this walks to i = 2, and the fraction
    // becomes 5 / 20 = 0.25.
    while (i + 1 < n && x >= bp[i + 1])
        ++i;
    const std::uint32_t span = bp[i + 1] - bp[i];
    fraction = span != 0 ? static_cast<float>(x - bp[i]) / static_cast<float>(span) : 0.0F;
    index = i;
    cache = i;
}

// Trilinear interpolation as a weighted sum over the eight corners of a cell. Bit k of corner
// selects the upper neighbour in dimension k, so corner 5 (binary 101) is upper in dimensions 0
// and 2. Index 1, 2, 4 addresses value 1 + 2 * 3 + 4 * 9 = 43.
float interpolate3D(
    const std::uint32_t index[3], const float fraction[3], const std::uint32_t last[3], const std::uint32_t* values)
{
    static constexpr std::uint32_t kStrides[3] = { 1, kPositionDims, kPositionDims * kPositionDims };
    float sum = 0.0F;
    for (std::uint32_t corner = 0; corner < 8; ++corner) {
        float weight = 1.0F;
        std::uint32_t offset = 0;
        bool used = true;
        for (std::uint32_t k = 0; k < 3 && used; ++k) {
            const bool upper = ((corner >> k) & 1u) != 0;
            // There is no upper neighbour past the last index. prelookup gives fraction 0 there,
            // so the skipped corner would have had no weight.
            if (upper && index[k] >= last[k]) {
                used = false;
                break;
            }
            weight *= upper ? fraction[k] : 1.0F - fraction[k];
            offset += (index[k] + (upper ? 1u : 0u)) * kStrides[k];
        }
        if (used && weight != 0.0F)
            sum += weight * static_cast<float>(values[offset]);
    }
    return sum;
}

void setProfileScale(double scale)
{
    // Zero, negative and NaN scales become 1, which keeps the reciprocal from dividing by zero.
    gScale = scale > 0.0 ? scale : 1.0;
    gScaleReciprocal = 1.0 / gScale;
    gScaleCubeReciprocal = gScaleReciprocal * gScaleReciprocal * gScaleReciprocal;
    gScaleSet = true;
}

namespace {

    std::uint32_t scaled(float seconds)
    {
        const double value = static_cast<double>(seconds) * gScale;
        return truncUnsigned(value);
    }

    std::uint32_t roundHalfUpAtLeastZero(float x)
    {
        if (!(x > 0.0F))
            return 0;
        return truncUnsigned(std::floor(static_cast<double>(x) + 0.5));
    }

} // namespace

// Plans a move of distance d that rises from start speed ve to a peak and falls back again. Each
// ramp is a jerk phase tau, a stretch kappa at constant acceleration and another tau. The results
// hold tau and kappa of the ramp limited by a, the distance covered at constant speed, then tau
// and kappa of the ramp limited by b.
SPlannedProfile planProfile(
    std::uint32_t d, std::uint32_t jerk, std::uint32_t a, std::uint32_t b, std::uint32_t vmax, std::uint32_t vs)
{
    SPlannedProfile out;
    // One unit of distance is kept out of the plan; the time it takes at start speed is the 1 / ve
    // in the total.
    const float h = static_cast<float>(d) - 1.0F;
    // With V at least 1 and ve between 1 and V, the divisions by either are defined and V - ve
    // under the roots below cannot be negative.
    const float V = std::max(1.0F, static_cast<float>(vmax));
    const float ve = std::min(V, std::max(1.0F, static_cast<float>(vs)));
    // The durations of the ramp of a (first) and of b (second).
    float tau1 = 0.0F;
    float kappa1 = 0.0F;
    float tau2 = 0.0F;
    float kappa2 = 0.0F;
    float constant = 0.0F;
    // A plain move has no ramps and runs at ve throughout. With jerk 0, d = 101 and ve = 50,
    // results[2] is 100 and the total is 100 / 50 + 1 / 50 = 2.02.
    bool plain = false;
    if (d <= 1) {
        out.results[2] = d;
        plain = true;
    } else if (jerk == 0 || a == 0 || b == 0) {
        out.results[2] = truncUnsigned(h);
        plain = true;
    } else {
        const float J = static_cast<float>(jerk);
        // The cases are solved for the larger limit u and the smaller limit v, and assigned back
        // to a and b at the end.
        const float u = static_cast<float>(std::max(a, b));
        const float v = static_cast<float>(std::min(a, b));
        float tauU = 0.0F;
        float kappaU = 0.0F;
        float tauV = 0.0F;
        float kappaV = 0.0F;
        // Reaching acceleration u under jerk J gains at least u * u / J in speed: 10 for u = 100
        // and J = 1000. Both limits are reached if the speed range allows more than that and h is
        // longer than a move peaking exactly there.
        const bool bothReached
            = V - ve > u * u / J && h > (2.0F * J * ve + u * u) / J * (u / J + (u * u + v * v) / (2.0F * J * v));
        if (bothReached) {
            tauU = u / J;
            tauV = v / J;
            // h = (ve + p)/2 · (K + M·p), a quadratic in the peak speed p.
            const float K = u / J + v / J - ve * (1.0F / u + 1.0F / v);
            const float M = 1.0F / u + 1.0F / v;
            const float B = K + ve * M;
            const float C = ve * K - 2.0F * h;
            const float p = (-B + std::sqrt(std::max(0.0F, B * B - 4.0F * M * C))) / (2.0F * M);
            // A peak above V is cut to V, and the distance the shortened ramps no longer cover
            // becomes the constant-speed stretch.
            const float top = p <= V ? p : V;
            // The two jerk phases together gain u * u / J; the rest of the speed gain takes place
            // at constant acceleration u.
            kappaU = (top - ve - u * u / J) / u;
            kappaV = (top - ve - v * v / J) / v;
            if (p > V)
                constant = h - (ve + V) / 2.0F * (2.0F * tauU + kappaU + 2.0F * tauV + kappaV);
        } else if (a == b || V - ve < v * v / J || h <= (2.0F * J * ve + v * v) * 2.0F * v / (J * J)) {
            // Here the ramps are mirror images without a constant-acceleration stretch, and tau is
            // the real root of 2 * J * tau^3 + 4 * ve * tau = h in closed form. For J = 100000, ve
            // = 100 and h = 240, tau is 0.1.
            const float I = std::cbrt(
                std::sqrt(3.0F) * J * std::sqrt(32.0F * J * ve * ve * ve + 6.75F * J * J * h * h) + 4.5F * J * J * h);
            float tau = I * 0.3815714F / J - 1.7471609F * ve / I;
            // The peak speed is ve + J * tau * tau, 1100 in that example. With V = 500, tau drops
            // to about 0.0632, the ramps cover about 75.9 and about 164.1 is left for constant
            // speed.
            if (ve + J * tau * tau > V) {
                tau = std::sqrt((V - ve) / J);
                constant = h - 2.0F * (ve + V) * tau;
            }
            tauU = tauV = tau;
        } else {
            // Only the smaller limit v is reached. H is the distance needed to ramp up to V and
            // back down, so a shorter move peaks below V.
            tauV = v / J;
            const float H = (ve + V) * (v * v + J * (V - ve)) / (2.0F * J * v) + (ve + V) * std::sqrt((V - ve) / J);
            if (h <= H) {
                // Newton's method on the distance equation multiplied by 2 * J * v. It starts from
                // the shortest tau whose speed gain lets the other ramp reach v, and takes at most
                // five steps.
                float tau = v / J;
                for (int step = 0; step < 5; ++step) {
                    const float f = J * J * J * tau * tau * tau * tau + 2.0F * J * J * v * tau * tau * tau
                        + (2.0F * J * J * ve + J * v * v) * tau * tau + 4.0F * J * v * ve * tau + 2.0F * v * v * ve
                        - 2.0F * J * v * h;
                    const float df = 4.0F * J * J * J * tau * tau * tau + 6.0F * J * J * v * tau * tau
                        + 2.0F * (2.0F * J * J * ve + J * v * v) * tau + 4.0F * J * v * ve;
                    if (df == 0.0F)
                        break;
                    const float delta = f / df;
                    tau -= delta;
                    if (std::fabs(delta) <= 0.0001F)
                        break;
                }
                tauU = tau;
                kappaV = (J * tauU * tauU - v * v / J) / v;
            } else {
                tauU = std::sqrt((V - ve) / J);
                kappaV = (V - ve - v * v / J) / v;
                constant = h - H;
            }
        }
        // a belongs to the first ramp and b to the second, whichever is larger, so the solved
        // pairs are put back in that order.
        const bool firstIsU = a >= b;
        tau1 = firstIsU ? tauU : tauV;
        kappa1 = firstIsU ? kappaU : kappaV;
        tau2 = firstIsU ? tauV : tauU;
        kappa2 = firstIsU ? kappaV : kappaU;
        out.results[0] = scaled(tau1);
        out.results[1] = scaled(kappa1);
        // This entry is a distance, not a time, and is therefore rounded without the time scale.
        out.results[2] = roundHalfUpAtLeastZero(constant);
        out.results[3] = scaled(tau2);
        out.results[4] = scaled(kappa2);
    }
    if (h >= 1.0F) {
        // The constant stretch runs at V in a planned move and at ve in a plain one. Each ramp
        // adds 2 * tau + kappa. For d = 0, h is -1 and neither branch sets a total.
        const float divisor = plain ? ve : V;
        out.total
            = static_cast<float>(out.results[2]) / divisor + 2.0F * tau1 + kappa1 + 2.0F * tau2 + kappa2 + 1.0F / ve;
    } else if (h >= 0.0F) {
        out.total = 1.0F / ve;
    }
    return out;
}

// Turns a plan into the seven phase durations that profilePosition integrates. The durations are
// converted back from the integer counts, so they carry the same truncation as the values that go
// into the frame.
SAxisProfile profileTimes(std::uint32_t d, std::uint32_t jerk, std::uint32_t a, std::uint32_t b, std::uint32_t vmax,
    std::uint32_t vs, double scale)
{
    if (!gScaleSet)
        setProfileScale(scale);
    SAxisProfile out;
    const SPlannedProfile planned = planProfile(d, jerk, a, b, vmax, vs);
    out.total = planned.total;
    std::copy(std::begin(planned.results), std::end(planned.results), out.results);
    const double tau1 = planned.results[0] * gScaleReciprocal;
    const double kappa1 = planned.results[1] * gScaleReciprocal;
    const double tau2 = planned.results[3] * gScaleReciprocal;
    const double kappa2 = planned.results[4] * gScaleReciprocal;
    // Has to stay in step with the plain cases in planProfile, because results[2] is covered at
    // the maximum speed in one case and at the start speed in the other.
    const bool planned3 = d > 1 && jerk != 0 && a != 0 && b != 0;
    const double divisor = planned3 ? static_cast<double>(vmax) : static_cast<double>(vs);
    const double constant = divisor != 0.0 ? planned.results[2] / divisor : 0.0;
    // Each tau appears on both sides of its kappa, matching the order of the jerk signs in
    // profilePosition.
    const double phases[7] = { tau1, kappa1, tau1, constant, tau2, kappa2, tau2 };
    std::copy(std::begin(phases), std::end(phases), out.phases);
    out.startSpeed = std::min(std::max(1.0F, static_cast<float>(vmax)), std::max(1.0F, static_cast<float>(vs)));
    return out;
}

// Integrates position phase by phase under constant jerk until t is used up. A negative t gives 0,
// and a t beyond the last phase gives the position at its end.
double profilePosition(double t, const double (&phases)[7], double startSpeed, double jerk)
{
    static constexpr int kJerkSign[7] = { 1, 0, -1, 0, -1, 0, 1 };
    double x = 0.0;
    double v = startSpeed;
    double acc = 0.0;
    double left = std::max(0.0, t);
    for (int k = 0; k < 7; ++k) {
        const double j = kJerkSign[k] * jerk;
        const double tau = std::min(left, std::max(0.0, phases[k]));
        // Position, speed and acceleration are updated in this order because each formula needs
        // the values from the start of the phase.
        x += v * tau + acc * tau * tau / 2.0 + j * tau * tau * tau / 6.0;
        v += acc * tau + j * tau * tau / 2.0;
        acc += j * tau;
        left -= tau;
        if (left <= 0.0)
            break;
    }
    return x;
}

// Looks for a jerk, at most Jt, with which distance d fills the time window w, given that the move
// takes t at jerk Jt. The second result is the time by which the window is too short, limited to
// th; it is 0 whenever w exceeds t.
SJerkFit fitJerk(double d, double w, double t, double th, double Jt, double vs, double vmax, double amax)
{
    // For w = 0.08, t = 0.1 and th = 0.015, the missing 0.02 is cut to 0.015.
    if (w <= t)
        return { Jt, std::min(std::max(0.0, t - w), th) };
    vs = std::max(vs, 1.0);
    if (vmax <= vs || d <= 0.0 || amax <= 0.0)
        return { 0.0, 0.0 };
    if (w == 0.0)
        return { Jt, 0.0 };
    // Start speed alone covers d within the window. planProfile treats jerk 0 as a plain move
    // without ramps.
    if (d - vs * w <= 0.0)
        return { 0.0, 0.0 };
    // Four equal jerk phases of w / 4 cover vs * w + J * w^3 / 32, solved here for J. For d =
    // 2100, vs = 100 and w = 1 that gives 64000.
    const double J = (d - vs * w) * 32.0 / (w * w * w);
    if (J > Jt)
        return { Jt, 0.0 };
    // Such a move peaks at acceleration J * w / 4 and speed vs + J * w * w / 16, in the example
    // 16000 and 4100. If both are within their limits, no other shape is needed.
    if (J * w / 4.0 <= amax && vs + J * w * w / 16.0 <= vmax)
        return { J, 0.0 };
    const double dv = vmax - vs;
    const double m = std::sqrt(2.0 * amax * d + 4.0 * vs * vs);
    const double a2 = amax * amax;
    // Decides which limit is met first. (m - 2 * vs) / 2 is the speed gain of a move over d that
    // just touches amax; the condition holds when dv is smaller, so vmax comes first.
    if (a2 / dv > 2.0 * a2 / (m - 2.0 * vs)) {
        const double rest = d - w * vmax;
        if (rest > 0.0)
            return { Jt, 0.0 };
        if (rest == 0.0)
            return { Jt, 0.0 };
        // Each ramp falls dv * tau short of what vmax would cover, so rest = -2 * dv * tau with
        // tau * tau = dv / J1. For dv = 100 and rest = -20, tau is 0.1 and J1 is 10000.
        const double J1 = 4.0 * dv * dv * dv / (rest * rest);
        if (J1 >= Jt)
            return { Jt, 0.0 };
        // The root is the peak acceleration with J1. If it exceeds amax, both limits apply and the
        // formula at the end takes over.
        if (std::sqrt(J1 * dv) <= amax)
            return { J1, 0.0 };
    } else {
        // Here each ramp takes w / 2 and holds amax in its middle. A q of zero or less means that
        // no finite jerk fits the move into w.
        const double q = 4.0 * vs * amax * w + w * w * a2 - 4.0 * d * amax;
        if (q <= 0.0)
            return { Jt, 0.0 };
        const double J2 = 2.0 * a2 * amax * w / q;
        if (J2 >= Jt)
            return { Jt, 0.0 };
        const double root = a2 * a2 - 4.0 * a2 * J2 * vs + 4.0 * J2 * J2 * d * amax + 4.0 * J2 * J2 * vs * vs;
        // Peak speed of the move with jerk J2. The result counts only if it stays below vmax;
        // otherwise both limits apply.
        const double p = root < 0.0 ? 0.0 : (std::sqrt(root) - a2) / (2.0 * J2);
        if (vmax > p)
            return { J2, 0.0 };
    }
    // Both limits are reached and the move has a stretch at vmax. k is negative only if some
    // finite jerk fits the window; otherwise the table jerk is used.
    const double k = 2.0 * a2 * (d - w * vmax) + 2.0 * amax * dv * dv;
    const double jerk = k < 0.0 ? -2.0 * a2 * amax * dv / k : Jt;
    return { std::min(jerk, Jt), 0.0 };
}

// --- the step ----------------------------------------------------------------

namespace {

    // Reads the block of one axis from the set starting at base. Both axes have position X and
    // position Y breakpoints, since the jerk of either depends on where the hoop is in both
    // directions.
    void loadAxis(SAxisParams& axis, std::int32_t base, bool y)
    {
        const std::int32_t block = base + (y ? kRampOffsetYMaxima : kRampOffsetXMaxima);
        loadUnsigned(axis.maxima, block, 3);
        // A stored table cannot make the searches leave the arrays.
        axis.maxima[0] = std::clamp<std::uint32_t>(axis.maxima[0], 0, kPositionDims - 1);
        axis.maxima[1] = std::clamp<std::uint32_t>(axis.maxima[1], 0, kPositionDims - 1);
        axis.maxima[2] = std::clamp<std::uint32_t>(axis.maxima[2], 0, kDistanceDims - 1);
        loadUnsigned(axis.positionX, base + (y ? kRampOffsetYPositionX : kRampOffsetXPositionX), kPositionDims);
        loadUnsigned(axis.positionY, base + (y ? kRampOffsetYPositionY : kRampOffsetXPositionY), kPositionDims);
        loadUnsigned(axis.distance, base + (y ? kRampOffsetYDistance : kRampOffsetXDistance), kDistanceDims);
        loadUnsigned(axis.jerk, base + (y ? kRampOffsetYJerk : kRampOffsetXJerk), kJerkValues);
        loadUnsigned(
            axis.offsetDistance, base + (y ? kRampOffsetYOffsetDistance : kRampOffsetXOffsetDistance), kDistanceDims);
        const std::int32_t offsets = base + (y ? kRampOffsetYOffset : kRampOffsetXOffset);
        for (std::uint32_t i = 0; i < kDistanceDims; ++i)
            axis.offset[i] = at(offsets + static_cast<std::int32_t>(i));
        loadUnsigned(axis.profile, base + (y ? kRampOffsetProfileY : kRampOffsetProfileX), 4);
    }

    // Takes the first entry with the requested hoop id, searching the sets in order. An unknown id
    // falls back to the first entry of the first set.
    void loadHoop(SKernelState& state)
    {
        std::int32_t set = 0;
        std::int32_t entry = 0;
        bool found = false;
        for (std::int32_t s = 0; s < kRampSetCount && !found; ++s)
            for (std::uint32_t e = 0; e < kHoopEntries && !found; ++e)
                if (toSigned(at(kRampSetStarts[s] + kRampOffsetHoops + static_cast<std::int32_t>(e * kHoopEntrySize)))
                    == state.inputs.hoopId) {
                    set = s;
                    entry = static_cast<std::int32_t>(e);
                    found = true;
                }
        const std::int32_t base = kRampSetStarts[set];
        const std::int32_t hoop = base + kRampOffsetHoops + entry * static_cast<std::int32_t>(kHoopEntrySize);
        for (int k = 0; k < 2; ++k) {
            SAxisParams& axis = state.axes[k];
            loadAxis(axis, base, k == 1);
            // A hoop entry holds five values: the id, the references for X and Y, and the position
            // offsets for X and Y.
            axis.reference = toUnsigned(at(hoop + 1 + k));
            axis.positionOffset = toSigned(at(hoop + 3 + k));
        }
        SCommon& common = state.common;
        const std::int32_t c = kRampCommonStart;
        common.first = toUnsigned(at(c));
        common.notUsed = toUnsigned(at(c + 1));
        common.stopWindowAngle = toUnsigned(at(c + 2));
        common.preReleaseTimeUs = toUnsigned(at(c + 3));
        common.minSpeed = toUnsigned(at(c + 4));
        common.maxSpeed = toUnsigned(at(c + 5));
        common.settle1 = at(c + 6);
        common.settle2 = at(c + 7);
        common.minReleaseAngle = toUnsigned(at(c + 8));
        common.speedOffset = toUnsigned(at(c + 9));
    }

    // Distance without direction, in eighths of a module unit. Each coordinate is truncated first,
    // so 1000.9 to 1010.2 gives 10 * 8 = 80, and a negative coordinate counts as 0. The 64-bit
    // product cannot wrap before it is saturated.
    std::uint32_t distanceOf(double start, double target)
    {
        const std::uint64_t s = truncUnsigned(start);
        const std::uint64_t t = truncUnsigned(target);
        return saturate((s > t ? s - t : t - s) * 8u);
    }

    // Position relative to the hoop's reference: reference 3075, start 1000 and offset 0 give
    // 2075. Signed 64-bit arithmetic lets a start beyond the reference go negative and be clamped
    // to 0 instead of wrapping.
    std::uint32_t positionOf(const SAxisParams& axis, double start)
    {
        const std::int64_t reference = std::min(axis.reference, kSignedCap);
        const std::int64_t s = std::min(truncUnsigned(start), kSignedCap);
        const std::int64_t p = reference - s + axis.positionOffset;
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(p, 0, kPositionCap));
    }

    // The distance the hoop has travelled at t along both axes.
    double travelled(double t, const SAxisProfile (&profiles)[2], const std::uint32_t (&d)[2], const double (&times)[2],
        const std::uint32_t (&jerks)[2])
    {
        double s[2];
        // Once an axis has used up its time, its full distance counts, because the phases leave
        // out the last unit that planProfile keeps back.
        for (int k = 0; k < 2; ++k)
            s[k] = t >= times[k] ? static_cast<double>(d[k])
                                 : profilePosition(t, profiles[k].phases, profiles[k].startSpeed, jerks[k]);
        return std::sqrt(s[0] * s[0] + s[1] * s[1]);
    }

} // namespace

// Plans both axes with the table jerk, finds the time at which the thread length is used up, and
// from these times and the angle windows derives the highest drive speed. The results go to
// outputs, and the parameters buildFrame needs are copied aside.
void runKernelStep(SKernelState& state)
{
    const SKernelInputs& in = state.inputs;
    if (in.hoopId != state.lastHoopId) {
        state.lastHoopId = in.hoopId;
        loadHoop(state);
    }
    const double starts[2] = { in.moduleStartX, in.moduleStartY };
    const double targets[2] = { in.moduleTargetX, in.moduleTargetY };
    std::uint32_t d[2];
    std::uint32_t p[2];
    // Both positions must be known before the next loop, since each axis looks up its jerk by p[0]
    // and p[1].
    for (int k = 0; k < 2; ++k) {
        d[k] = distanceOf(starts[k], targets[k]);
        p[k] = positionOf(state.axes[k], starts[k]);
    }
    SAxisProfile profiles[2];
    double offsets[2];
    double times[2];
    std::uint32_t jerks[2];
    for (int k = 0; k < 2; ++k) {
        SAxisParams& axis = state.axes[k];
        offsets[k] = interpolate1D(d[k], axis.offset, axis.offsetDistance, kDistanceDims - 1);
        std::uint32_t index[3];
        float fraction[3];
        std::uint32_t* caches = state.searches.caches + 3 * k;
        prelookup(p[0], axis.positionX, axis.maxima[0], caches[0], index[0], fraction[0]);
        prelookup(p[1], axis.positionY, axis.maxima[1], caches[1], index[1], fraction[1]);
        prelookup(d[k], axis.distance, axis.maxima[2], caches[2], index[2], fraction[2]);
        jerks[k] = truncUnsigned(interpolate3D(index, fraction, axis.maxima, axis.jerk));
        profiles[k] = profileTimes(
            d[k], jerks[k], axis.profile[2], axis.profile[3], axis.profile[1], axis.profile[0], kFrameScale);
        times[k] = profiles[k].total;
    }
    // The offset is taken off each axis separately, so the slower axis does not necessarily decide
    // the slack.
    const double slack = std::max(times[0] - offsets[0], times[1] - offsets[1]);
    const double tmax = std::max(times[0], times[1]);

    double threadTime = 0.0;
    const double L = in.dThreadUsage * 80.0;
    if (L > 0.0) {
        const double D = std::sqrt(static_cast<double>(d[0]) * d[0] + static_cast<double>(d[1]) * d[1]);
        // The thread length is at least the straight distance of the move, so the whole move time
        // counts.
        if (L >= D) {
            threadTime = tmax;
        } else {
            // Secant search for the time at which the travelled distance equals L. The first guess
            // is proportional, and the second point is the start or the end of the move, whichever
            // is on the nearer side. For L = 250, D = 1000 and tmax = 0.2 it starts at 0.05
            // against the point 0, 0.
            double t = L / D * tmax;
            double previousT = L / D < 0.5 ? 0.0 : tmax;
            double previousS = L / D < 0.5 ? 0.0 : D;
            for (int step = 0; step < 3; ++step) {
                const double s = travelled(t, profiles, d, times, jerks);
                if (std::fabs(s - L) <= 1.0)
                    break;
                double change = s - previousS;
                // Keeps the divisor at least 1 in size with its sign kept, so that two nearly
                // equal distances do not throw the next guess far off.
                if (std::fabs(change) < 1.0)
                    change = change < 0.0 ? -1.0 : 1.0;
                const double next = t + (L - s) * (t - previousT) / change;
                previousT = t;
                previousS = s;
                t = next;
            }
            threadTime = t;
        }
    }

    const SCommon& common = state.common;
    const std::int64_t A = in.releaseAngleFromFabricThickness;
    const std::int64_t R = in.releaseConf;
    const std::int64_t S = in.stopAngleFromFabricThickness;
    // A window whose angles are in reverse order counts as empty. The operands are 64-bit, so the
    // subtractions do not overflow.
    const auto floored = [](std::int64_t x) { return static_cast<double>(std::max<std::int64_t>(0, x)); };
    const double a1 = floored(A - common.minReleaseAngle);
    const double a2 = floored(R - A);
    const double a3 = floored(S - R);
    const double a4 = floored(static_cast<std::int64_t>(common.stopWindowAngle) - A);
    const double T1 = slack + common.settle2;
    const double T2 = tmax + common.settle2;
    const double initial = static_cast<double>(state.speedLimit) + common.speedOffset;
    double n = initial;
    double v = 0.0;
    // The times that fit into the angles depend on the speed, and the speed on those times, so
    // both are refined in turn. Averaging n and v damps the swing between rounds; the last round's
    // v is the result.
    for (int round = 0; round < 5; ++round) {
        const double s = std::max(1.0, n);
        // An angle divided by 6 times a speed is a time, and divided by 6 times a time is a speed:
        // 60 at speed 1000 gives 0.01.
        const double t1 = std::min(common.settle1, a1 / (6.0 * s));
        // An empty first window would force the speed to 0, so in that case the starting value is
        // kept and the other windows decide.
        v = a1 != 0.0 ? a1 / (6.0 * std::max(kTimeFloor, t1)) : initial;
        const double t2 = std::min(threadTime, a2 / (6.0 * s));
        // The part of T1 not already spent in t1 and t2 has to fit into a3. If nothing is left,
        // kTimeFloor makes this limit very high.
        v = std::min(v, a3 / (6.0 * std::max(kTimeFloor, T1 - t1 - t2)));
        v = std::min(v, a4 / (6.0 * std::max(kTimeFloor, (common.settle1 - t1) + T2)));
        if (round < 4)
            n = (n + v) / 2.0;
    }
    // The offset was added to the limit before the iteration and comes off again here. The minimum
    // is applied last, so it wins over a speed limit that is lower still.
    double speed = v - common.speedOffset;
    if (speed > state.speedLimit)
        speed = state.speedLimit;
    if (speed < common.minSpeed)
        speed = common.minSpeed;

    SKernelOutputs& out = state.outputs;
    out.designDriveSpeed = truncUnsigned(speed);
    out.moduleStartX = in.moduleStartX;
    out.moduleStartY = in.moduleStartY;
    out.moduleTargetX = in.moduleTargetX;
    out.moduleTargetY = in.moduleTargetY;
    out.moveTimeX = times[0];
    out.moveTimeY = times[1];
    out.jerkX = jerks[0];
    out.jerkY = jerks[1];
    out.threadTime = threadTime;
    out.moveSlack = slack;
    out.releaseConf = in.releaseConf;
    out.stopAngleFromFabricThickness = in.stopAngleFromFabricThickness;
    out.dThreadUsage = in.dThreadUsage;
    state.commonCopy = common;
    for (int k = 0; k < 2; ++k)
        std::copy(std::begin(state.axes[k].profile), std::end(state.axes[k].profile), state.profileCopy[k]);
}

namespace {

    // Writes the low bytes of value, most significant first, and moves the caller's pointer on:
    // 0x1234 in two bytes becomes 0x12, 0x34.
    void put(std::uint8_t*& at, std::uint32_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            *at++ = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }

} // namespace

// Refits the jerks to the speed actually driven and packs the move into bytes. It takes the move
// from frameInputs, not from the state's own outputs, but still reads the release angle from
// inputs, so those must belong to the same move.
void buildFrame(SKernelState& state)
{
    const SKernelOutputs& in = state.frameInputs.outputs;
    const SCommon& common = state.commonCopy;
    const std::uint32_t n = state.frameInputs.actualSpeed;
    const double distances[2]
        = { std::fabs(in.moduleTargetX - in.moduleStartX) * 8.0, std::fabs(in.moduleTargetY - in.moduleStartY) * 8.0 };
    const double speed = static_cast<double>(std::max<std::uint32_t>(1, n));
    const std::int64_t R = in.releaseConf;
    const std::int64_t S = in.stopAngleFromFabricThickness;
    const auto floored = [](std::int64_t x) { return static_cast<double>(std::max<std::int64_t>(0, x)); };
    // The time from R to S at the actual speed, less the parts of the two settle times that the
    // angles before R and after S do not cover. At speed 1000 with S - R = 120, settle1 = 0.01, R
    // - minReleaseAngle = 30 and settle2 fully covered, it is 0.02 - 0.005 = 0.015.
    const double window = std::max(0.0,
        floored(S - R) / (6.0 * speed)
            - std::max(0.0, common.settle1 - floored(R - common.minReleaseAngle) / (6.0 * speed))
            - std::max(
                0.0, common.settle2 - floored(static_cast<std::int64_t>(common.stopWindowAngle) - S) / (6.0 * speed)));

    const double axisTimes[2] = { in.moveTimeX, in.moveTimeY };
    const std::uint32_t tableJerks[2] = { in.jerkX, in.jerkY };
    std::uint32_t frameJerks[2];
    double overrun = 0.0;
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t* profile = state.profileCopy[k];
        // fitJerk assumes equal ramps, so it gets the smaller acceleration limit; the profiles
        // below use that same limit for both ramps.
        const SJerkFit fit = fitJerk(static_cast<double>(truncUnsigned(distances[k])), window, axisTimes[k],
            in.threadTime, tableJerks[k], profile[0], profile[1], std::min(profile[2], profile[3]));
        frameJerks[k] = truncUnsigned(fit.jerk);
        overrun = std::max(overrun, fit.overrun);
    }

    const double C = std::clamp(static_cast<double>(n), static_cast<double>(common.minSpeed),
        static_cast<double>(std::max(common.minSpeed, common.maxSpeed)));
    // The time between the fabric's release angle and R. It bounds the overrun, so that the
    // release is not advanced by more than this; a negative value allows no advance.
    const double E = C > 0.0 ? static_cast<double>(R - state.inputs.releaseAngleFromFabricThickness) / C / 6.0 : 0.0;
    const double B = overrun < E ? overrun : std::max(0.0, E);
    // Moves the release ahead by the angle that passes during settle1 and B. For R = 200, settle1
    // = 0.01, B = 0.005 and n = 1000 that is 200 - 90 = 110.
    const double D = static_cast<double>(R) - (common.settle1 + B) * n * 6.0;
    std::uint32_t newRelease = 0;
    if (D > 360.0)
        newRelease = 360;
    else if (D < common.minReleaseAngle)
        newRelease = common.minReleaseAngle;
    else
        newRelease = truncUnsigned(D);

    SAxisProfile profiles[2];
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t* profile = state.profileCopy[k];
        const std::uint32_t limit = std::min(profile[2], profile[3]);
        profiles[k] = profileTimes(
            truncUnsigned(distances[k]), frameJerks[k], limit, limit, profile[1], profile[0], kFrameScale);
    }

    SKernelFrame& frame = state.frame;
    // Ahead of the check byte the fields take 47 bytes: 1 for the letter, 4 for the targets, 8 for
    // the jerks, 4 for the start speeds and 30 for the profiles. kFrameLength has to agree with
    // this layout.
    std::uint8_t* at = frame.frame;
    *at++ = 'A';
    put(at, truncUnsigned(in.moduleTargetX) & 0xFFFF, 2);
    put(at, truncUnsigned(in.moduleTargetY) & 0xFFFF, 2);
    put(at, frameJerks[0], 4);
    put(at, frameJerks[1], 4);
    put(at, state.profileCopy[0][0] & 0xFFFF, 2);
    put(at, state.profileCopy[1][0] & 0xFFFF, 2);
    // Five results for X, then five for Y, with the low 24 bits of each.
    for (const SAxisProfile& profile : profiles)
        for (std::uint32_t value : profile.results)
            put(at, value & 0xFFFFFF, 3);
    std::uint8_t check = 0;
    // The last byte is left out because it receives the check value. XOR over the finished frame,
    // check byte included, therefore gives 0.
    for (std::uint32_t i = 0; i + 1 < kFrameLength; ++i)
        check ^= frame.frame[i];
    frame.frame[kFrameLength - 1] = check;
    frame.length = static_cast<std::uint8_t>(kFrameLength);
    frame.newRelease = newRelease;
    frame.preReleaseTimeUs = common.preReleaseTimeUs;
    frame.actualSpeed = n;
}

} // namespace EMMCmdTansel
