#pragma once

#include <cstdint>
#include <memory>

namespace EMMCmdTansel {

// The drive-speed kernel of the first module generation: for one stitch in
// module coordinates it finds the drive speed at which the hoop's move fits
// between needle release and needle stop and the move time of each axis;
// for the speed actually used it plans each axis as a seven-phase
// jerk-limited profile and packs the 48-byte "A" frame. Free functions over
// one state block and one process-wide parameter table; no allocation and
// no tracing, and nothing is locked: all calls come from the embroidery
// manager's thread. Distances are module units times 8, times in seconds,
// angles in degrees of the main shaft, speeds in stitches per minute.

inline constexpr std::int32_t kKernelTableSize = 2737;
inline constexpr std::uint32_t kFrameLength = 48;

// The stitch as the caller hands it (16 words).
struct SKernelInputs {
    std::int32_t hoopId = 0;
    std::int32_t unused1 = 0;
    double moduleStartX = 0.0;
    double moduleStartY = 0.0;
    double moduleTargetX = 0.0;
    double moduleTargetY = 0.0;
    std::int32_t releaseAngleFromFabricThickness = 0;
    std::int32_t releaseConf = 0;
    std::int32_t stopAngleFromFabricThickness = 0;
    std::int32_t unused2 = 0;
    double dThreadUsage = 0.0;
};
static_assert(sizeof(SKernelInputs) == 64, "the input block has 16 words");

// What a step computed (96 bytes).
struct SKernelOutputs {
    std::uint32_t designDriveSpeed = 0;
    std::uint32_t unused = 0;
    double moduleStartX = 0.0;
    double moduleStartY = 0.0;
    double moduleTargetX = 0.0;
    double moduleTargetY = 0.0;
    double moveTimeX = 0.0;
    double moveTimeY = 0.0;
    std::uint32_t jerkX = 0;
    std::uint32_t jerkY = 0;
    double threadTime = 0.0;
    double moveSlack = 0.0;
    std::int32_t releaseConf = 0;
    std::int32_t stopAngleFromFabricThickness = 0;
    double dThreadUsage = 0.0;
};
static_assert(sizeof(SKernelOutputs) == 96, "the outputs have 96 bytes");

// The outputs handed back with the speed the frame is built for (26 words).
struct SFrameInputs {
    SKernelOutputs outputs;
    std::uint32_t actualSpeed = 0;
    std::uint32_t unused = 0;
};
static_assert(sizeof(SFrameInputs) == 104, "the frame inputs have 26 words");

// The frame and what goes with it (64 bytes).
struct SKernelFrame {
    std::uint8_t frame[kFrameLength] {};
    std::uint8_t length = 0;
    std::uint8_t pad[3] {};
    std::uint32_t newRelease = 0;
    std::uint32_t preReleaseTimeUs = 0;
    std::uint32_t actualSpeed = 0;
};
static_assert(sizeof(SKernelFrame) == 64, "the frame area has 64 bytes");

struct SKernelState;
struct SKernelStateDeleter {
    void operator()(SKernelState* state) const;
};
using TKernelState = std::unique_ptr<SKernelState, SKernelStateDeleter>;

// A zero-filled state block.
TKernelState createKernelState();
// Forgets the last hoop (the next step loads its parameters) and restores
// the initial values of the searches.
void resetKernelState(SKernelState& state);
// Replaces the process-wide table; the built-in default until then.
void setKernelTable(const double (&table)[kKernelTableSize]);
void resetKernelTable();
const double* getKernelTable();

void setKernelInputs(SKernelState& state, const SKernelInputs& inputs);
void setKernelSpeedLimit(SKernelState& state, std::int32_t limit);
void setFrameInputs(SKernelState& state, const SFrameInputs& inputs);
void runKernelStep(SKernelState& state);
void getKernelOutputs(const SKernelState& state, SKernelOutputs& outputs);
void buildFrame(SKernelState& state);
void getKernelFrame(const SKernelState& state, SKernelFrame& frame);

// --- the primitives (exposed for their tests) ---------------------------------

// Last index n: bp holds n + 1 ascending breakpoints.
void findBracket(std::uint32_t x, const std::uint32_t* bp, std::uint32_t n, std::uint32_t& lo, std::uint32_t& hi);
double interpolate1D(std::uint32_t x, const double* values, const std::uint32_t* bp, std::uint32_t n);
void prelookup(std::uint32_t x, const std::uint32_t* bp, std::uint32_t n, std::uint32_t& cache, std::uint32_t& index,
    float& fraction);
// Values of a 3 x 3 x 25 table, strides 1, 3 and 9.
float interpolate3D(
    const std::uint32_t index[3], const float fraction[3], const std::uint32_t last[3], const std::uint32_t* values);
double roundHalfAway(double x);

// The profile's five results (first ramp's jerk and constant-acceleration
// time, the constant-speed distance, the second ramp's two times), the
// times in units of the profile scale, and its total time in seconds.
struct SPlannedProfile {
    std::uint32_t results[5] {};
    float total = 0.0F;
};
SPlannedProfile planProfile(
    std::uint32_t d, std::uint32_t jerk, std::uint32_t a, std::uint32_t b, std::uint32_t vmax, std::uint32_t vs);

// With the seven phase durations in seconds and the start speed the
// profile runs from.
struct SAxisProfile {
    double total = 0.0;
    std::uint32_t results[5] {};
    double phases[7] {};
    float startSpeed = 0.0F;
};
SAxisProfile profileTimes(std::uint32_t d, std::uint32_t jerk, std::uint32_t a, std::uint32_t b, std::uint32_t vmax,
    std::uint32_t vs, double scale);
double profilePosition(double t, const double (&phases)[7], double startSpeed, double jerk);
// The first call sets the scale for the process; one not above 0 is 1.
void setProfileScale(double scale);

struct SJerkFit {
    double jerk = 0.0;
    double overrun = 0.0;
};
SJerkFit fitJerk(
    double d, double window, double axisTime, double threadTime, double tableJerk, double vs, double vmax, double amax);

} // namespace EMMCmdTansel
