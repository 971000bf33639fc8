#pragma once

// The recalculation engine's process-wide state and the helpers its two
// halves share: the run scanner and plain regenerators, and the satin, fill
// and motif regenerators. Geometry is in millimetres, emission in 0.1 mm.

#include <cstdint>
#include <initializer_list>

namespace ESP {

class IEspDataProvider;

namespace engine {

    inline constexpr float kNoValue = 30000.0F;
    inline constexpr float kFirstSlot = 31000.0F;
    inline constexpr float kEmptyPoint = 7000.0F;
    inline constexpr float kPi = 3.141593F;
    inline constexpr float kHalfPi = 1.570796F;
    inline constexpr float kTwoPi = 6.283185F;
    inline constexpr float kRadPerDegree = 0.0174532F;

    inline constexpr int kChunk = 3000;
    inline constexpr int kColumns = 1000;
    inline constexpr int kRunPoints = 2 * kColumns;
    inline constexpr int kCodes = 5;

    // Stitch codes.
    enum : std::uint8_t {
        cJumpPiece = 1,
        cColorChange = 2,
        cEnd = 3,
        cZeroMove = 10,
        cEndOfData = 11,
        cJump = 88,
        cTrim = 89,
        cRecalculationOn = 96,
        cRecalculationOff = 97,
        cBreak = 98,
        cDataEnd = 99,
    };

    struct CCodes {
        std::uint8_t code[kCodes] = { 0, 0, 0, 0, 0 };

        bool has(std::uint8_t c) const;
        bool empty() const { return code[0] == 0; }
        void add(std::uint8_t c);
        // Only codes of the given set (or none).
        bool onlyOf(std::initializer_list<std::uint8_t> set) const;
        std::uint8_t first() const { return code[0]; }
    };

    struct CStitch {
        float x = 0.0F;
        float y = 0.0F;
        CCodes codes;
        // The move into this stitch is a jump or enters a layer: it is a
        // range of its own, so that no regenerator sews it.
        bool alone = false;
    };

    enum class ERunKind { None, Running, Satin, Fill, LineStitch, Undetermined };

    struct CRunPoint {
        float x = kEmptyPoint;
        float y = kEmptyPoint;
        float length = 0.0F;
        float direction = 0.0F;
        float turn = 0.0F;
        std::uint8_t flag = 0;
    };

    struct CThresholds {
        float backAndForth;
        float fillStart;
        float satinRatio;
        float satinDifference;
        float lineTurn;
        float runningDifference;
        float lineLength;
        float lineDistance;
        float runningTurn;
        float bend;
        float fillBend;
        float satinDirection;
        float sideSplit;
        float shareHigh;
        float shareLow;
        float fillDirection;
        float fillReversal;
        float fillRowDifference;
        float fillRowRatio;
        float motifLength;
        float motifPosition;
        float shrinkTurn;
        float satinSpacingLow;
        float satinSpacingHigh;
        float widenSpacing;
    };

    // The open fill run's rows, for its continuation test.
    struct CFillContinuation {
        bool started = false;
        int rows = 0;
        float rowDirection = 0.0F;
        float rowLength = 0.0F;
        float previousRowLength = 0.0F;
        bool side = false;
        float rowEndX = 0.0F;
        float rowEndY = 0.0F;
        float endDirection = kNoValue;
        int run = -1;
    };

    struct CEngineState {
        // Parameters.
        float sx = 1.0F;
        float sy = 1.0F;
        float meanScale = 1.0F;
        float satinDensity = 1.0F;
        float fillDensity = 1.0F;
        float runningFactor = 1.0F;
        float fillFactor = 1.0F;
        float lengthLimit = 12.7F;
        float moveLimit = 127.0F;
        float splitLength = 12.2F;
        float minPiece = 1.0F;
        bool splitting = false;
        bool recalculation = false;
        bool shapeChanged = false;
        CThresholds t {};

        // Stitch buffer, 1-based.
        CStitch stitches[kChunk + 1];
        int loaded = 0;
        bool dataEnded = false;
        bool held = false;
        CStitch heldStitch;
        int absX = 0;
        int absY = 0;
        float lastInputX = 0.0F;
        float lastInputY = 0.0F;

        // Run buffer, 1-based, and the run's classification.
        CRunPoint run[kRunPoints + 1];
        int source[kRunPoints + 1] = {};
        int runCount = 0;
        // Counts the runs of the pass, so that per-run state knows a new one.
        int runSerial = 0;
        ERunKind kind = ERunKind::None;
        float referenceDirection = 0.0F;
        bool bent = false;
        float lastSatinDistance = 0.0F;
        bool fillMark = false;
        CFillContinuation fill;

        // Emission: the cursor in 0.1 mm and the record held back.
        int cursorX = 0;
        int cursorY = 0;
        int skip = 0;
        bool recordHeld = false;
        int recordDx = 0;
        int recordDy = 0;
        bool recordJump = false;
        CCodes recordCodes;
        bool jumpTargetPending = false;
        float jumpTargetX = 0.0F;
        float jumpTargetY = 0.0F;
        float lastMarkerX = 0.0F;
        float lastMarkerY = 0.0F;

        // Satin emission.
        float satinLastX = kNoValue;
        float satinLastY = kNoValue;
        int satinSide = -1;
        int offsetIndex = 0;

        IEspDataProvider* provider = nullptr;
    };

    CEngineState& state();

    // Geometry.
    float nearest(float v);
    float direction(float dx, float dy);
    float distance(float x0, float y0, float x1, float y1);
    float angleBetween(float a, float b);
    float distanceFromLine(float x, float y, float x0, float y0, float a);

    // Emits a target at (x, y) mm, already scaled.
    void emitTarget(float x, float y, bool jump = false);
    // Emits a satin end point, split when splitting is on.
    void emitSatinPoint(float x, float y, int side);

    // The regenerators of satin and fill runs of n points, and the motif
    // search: the number of range stitches from first that repeat (0: none).
    void regenerateSatin(int n);
    void regenerateFill(int n);
    int findMotif(int first, int end);
    // Continuation of an open fill or line-stitch run by point p.
    bool continuesFill(int p);

} // namespace engine
} // namespace ESP
