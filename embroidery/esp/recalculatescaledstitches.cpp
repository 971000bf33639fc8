/*
 * Rebuilds the stitches of a scaled design in one pass from the provider's input records to its
 * output records. RecalculateScaledStitches() sets up the shared state under a lock, load() fills
 * the stitch buffer in millimetres, and mainLoop() cuts it into ranges at coded stitches.
 * processRange() splits a range into runs, which classify() sorts by their turns and lengths and
 * regenerate() hands to the regenerator of their kind. Those call emitTarget(), which moves the
 * cursor in output units, while produce() holds one record back so that later codes can still be
 * put on it.
 */
#include "embroidery/esp/recalculatescaledstitches.h"

#include "embroidery/esp/cenginestate.h"
#include "embroidery/esp/iespdataprovider.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace ESP {
namespace engine {

    namespace {
        // The state is process-wide: one pass at a time.
        std::mutex gPassMutex;
        CEngineState gState;

        CEngineState& s() { return gState; }

        // Accept keeps the tested point in the run. Reject drops it, and RejectTwoBack drops it
        // and the point before; the next run starts again with the dropped stitches.
        enum class EVerdict { Accept, Reject, RejectTwoBack };

        float degrees(float d) { return d * kRadPerDegree; }

        // Angles are stored in radians, lengths in millimetres; the ratios and the satin spacing
        // factors are plain numbers.
        void setThresholds()
        {
            CThresholds& t = s().t;
            t.backAndForth = degrees(80.0F);
            t.fillStart = degrees(40.0F);
            t.satinRatio = 0.4F;
            t.satinDifference = 6.0F;
            t.lineTurn = degrees(45.0F);
            t.runningDifference = 3.0F;
            t.lineLength = 9.0F;
            t.lineDistance = 1.5F;
            t.runningTurn = degrees(60.0F);
            t.bend = degrees(5.0F);
            t.fillBend = degrees(20.0F);
            t.satinDirection = degrees(30.0F);
            t.sideSplit = degrees(90.0F);
            t.shareHigh = 0.3F;
            t.shareLow = 0.1F;
            t.fillDirection = degrees(15.0F);
            t.fillReversal = degrees(20.0F);
            t.fillRowDifference = 9.0F;
            t.fillRowRatio = 0.2F;
            t.motifLength = 0.3F;
            t.motifPosition = 1.0F;
            t.shrinkTurn = degrees(10.0F);
            t.satinSpacingLow = 0.2F;
            t.satinSpacingHigh = 3.0F;
            t.widenSpacing = 0.9F;
        }

        // Brings the parameters into usable ranges and derives the two switches: recalculation
        // lets runs be classified at all, shapeChanged is what regenerate() asks for before it
        // rebuilds a fill.
        void normalise(float sx, float sy, float density, float splitLength)
        {
            CEngineState& e = s();
            e.sx = sx;
            e.sy = sy;
            e.satinDensity = density;
            e.fillDensity = density;
            e.runningFactor = 1.0F;
            e.fillFactor = 1.0F;
            e.lengthLimit = 12.7F;
            e.minPiece = 1.0F;
            e.recalculation = false;
            e.shapeChanged = false;
            // Without a requested length splitting stays off and the length becomes 12.7 - 0.5 =
            // 12.2 mm.
            e.splitting = splitLength > 0.0F;
            e.splitLength = e.splitting ? splitLength : e.lengthLimit - 0.5F;
            if (e.lengthLimit < 0.5F || e.lengthLimit > 12.7F)
                e.lengthLimit = 9.2F;
            if (e.splitLength <= 0.0F)
                e.splitLength = e.lengthLimit - 0.5F;
            // In output units: 12.7 mm gives 127, the largest move a signed byte holds.
            e.moveLimit = e.lengthLimit * 10.0F;
            for (float* scale : { &e.sx, &e.sy }) {
                // Written as a negation so that NaN fails too. A scale outside the range is
                // ignored, not clamped: 5 becomes 1, not 3.
                if (!(*scale >= 0.01F && *scale <= 3.0F))
                    *scale = 1.0F;
                if (*scale != 1.0F) {
                    e.recalculation = true;
                    e.shapeChanged = true;
                }
            }
            // At scale 1 and density 1 regenerate() would pass runs through untouched and nothing
            // would be split. The slight scale makes its tests succeed.
            if (e.splitting && e.sx == 1.0F && e.sy == 1.0F) {
                e.sx = 1.01F;
                e.sy = 1.01F;
                e.recalculation = true;
                e.shapeChanged = true;
            }
            auto factor = [](float& f) {
                if (!(f >= 0.1F && f < 4.0F))
                    f = 1.0F;
            };
            // Unlike the factors, a density out of range is moved to the nearer bound: 10 becomes
            // 4. Infinity and NaN become 1.
            auto clamp = [](float& f) { f = std::isfinite(f) ? std::clamp(f, 0.1F, 4.0F) : 1.0F; };
            factor(e.runningFactor);
            clamp(e.satinDensity);
            clamp(e.fillDensity);
            factor(e.fillFactor);
            // A changed satin density recalculates without marking the shape as changed; the fill
            // density below does both.
            if (e.runningFactor != 1.0F || e.satinDensity != 1.0F)
                e.recalculation = true;
            if (e.fillDensity != 1.0F || e.fillFactor != 1.0F) {
                e.recalculation = true;
                e.shapeChanged = true;
            }
            e.meanScale = (e.sx + e.sy) / 2.0F;
        }

        // Destroys and rebuilds the state in place, so that nothing of an earlier pass survives
        // except the thresholds. It has to come before normalise(), whose results it would wipe
        // out.
        void reset(IEspDataProvider& provider)
        {
            CEngineState& e = s();
            const CThresholds keep = e.t;
            e.~CEngineState();
            new (&e) CEngineState();
            e.t = keep;
            e.provider = &provider;
        }

        // ---- reader and loader

        bool outOfRange(int v) { return v >= 30000 || v <= -30000; }

        // One stitch from the provider; after the last one a zero move that
        // ends the data.
        CStitch readStitch()
        {
            CEngineState& e = s();
            CStitch out;
            std::int32_t dx = 0;
            std::int32_t dy = 0;
            CStitchAttributes attributes;
            if (!e.provider->getNextStitch(dx, dy, attributes)) {
                // Both end codes are set, because later steps test for either of them.
                out.codes.add(cZeroMove);
                out.codes.add(cEndOfData);
                out.codes.add(cDataEnd);
                out.x = static_cast<float>(e.absX);
                out.y = static_cast<float>(e.absY);
                return out;
            }
            // Moves are summed in 0.1 mm, also for stitches that load() then drops, so the
            // positions after a dropped one stay right.
            e.absX += dx;
            e.absY += dy;
            out.x = static_cast<float>(e.absX);
            out.y = static_cast<float>(e.absY);
            // Words without a low byte add nothing, so an ordinary stitch keeps an empty code
            // list. That emptiness is what lets it into a run.
            for (std::int32_t word : attributes.words)
                if ((word & 0xFF) != 0)
                    out.codes.add(static_cast<std::uint8_t>(word & 0xFF));
            if (dx == 0 && dy == 0)
                out.codes.add(cZeroMove);
            return out;
        }

        // The buffer is 1-based, hence the increment first. The caller has to make sure there is
        // room.
        void store(const CStitch& stitch) { s().stitches[++s().loaded] = stitch; }

        // Fills the buffer up to its end or the end of the data.
        void load()
        {
            CEngineState& e = s();
            while (!e.dataEnded && e.loaded < kChunk) {
                CStitch st;
                // This stitch was read and converted to millimetres by an earlier call that had no
                // room for its two entries.
                if (e.held) {
                    st = e.heldStitch;
                    e.held = false;
                } else {
                    st = readStitch();
                    const bool ends = st.codes.has(cEndOfData) || st.codes.has(cDataEnd);
                    // The test is still in 0.1 mm, so stitches at 3000 mm or beyond are dropped.
                    if (outOfRange(static_cast<int>(st.x)) || outOfRange(static_cast<int>(st.y))) {
                        if (!ends)
                            continue;
                        // The end still ends the data, where the loaded input stopped.
                        st.x = e.lastInputX * 10.0F;
                        st.y = e.lastInputY * 10.0F;
                    }
                    st.x /= 10.0F;
                    st.y /= 10.0F;
                }
                const bool plain = st.codes.onlyOf({ cJumpPiece, cZeroMove, cEndOfData, cDataEnd });
                // An end without a move puts its code on the move before it:
                // a stitch of nothing there would come back as one more
                // stitch where the design ends, and a design of only its end
                // would not be its end record alone.
                const bool twice = !plain
                    && !(st.codes.has(cZeroMove) && st.codes.onlyOf({ cEnd, cZeroMove, cEndOfData, cDataEnd }));
                // The pair must not be torn apart by the buffer's end. With 2999 loaded only one
                // slot is left, so the stitch is kept for the next call.
                if (twice && e.loaded + 2 > kChunk) {
                    e.held = true;
                    e.heldStitch = st;
                    return;
                }
                // Set only once the stitch is sure to be stored; a held stitch gets here on its
                // second turn.
                e.lastInputX = st.x;
                e.lastInputY = st.y;
                if (plain) {
                    store(st);
                    if (st.codes.has(cEndOfData) || st.codes.has(cDataEnd))
                        e.dataEnded = true;
                    continue;
                }
                // Otherwise a stitch at its position, then its codes on a
                // zero move.
                if (twice) {
                    CStitch first;
                    first.x = st.x;
                    first.y = st.y;
                    // A jump or colour change is marked here because its code goes to the entry
                    // behind it, and mainLoop() could not tell this one from a sewn stitch.
                    first.alone = st.codes.has(cJump) || st.codes.has(cColorChange);
                    store(first);
                }
                CStitch coded = st;
                // The zero move keeps this entry out of runs, and cBreak tells handleCoded() to
                // put the codes on the record before. A trim, code 89, thus becomes a bare stitch
                // followed by { 89, 10, 98 }.
                if (!coded.codes.has(cZeroMove))
                    coded.codes.add(cZeroMove);
                coded.codes.add(cBreak);
                store(coded);
            }
        }

        // Moves the unread rest to the front and loads on behind it.
        void compact(int& from)
        {
            // Stitch indices change here, so it may only run between ranges, when no run's source
            // entries are still needed. Copying upwards is right because the target lies at or
            // before the source.
            CEngineState& e = s();
            const int rest = e.loaded - from + 1;
            for (int i = 0; i < rest; ++i)
                e.stitches[1 + i] = e.stitches[from + i];
            e.loaded = rest;
            from = 1;
            load();
        }

        // ---- output

        std::int32_t kindOf(const CCodes& codes, bool jump)
        {
            // The first code that is not an internal marker decides: { 10, 89, 98 } gives 89. With
            // markers alone, the way the record was made decides between a jump piece and a plain
            // stitch.
            for (std::uint8_t c : codes.code) {
                if (c == 0)
                    break;
                if (c == cZeroMove || c == cRecalculationOn || c == cRecalculationOff || c == cBreak)
                    continue;
                return c;
            }
            return jump ? cJumpPiece : 0;
        }

        void writeHeld()
        {
            CEngineState& e = s();
            if (!e.recordHeld)
                return;
            e.recordHeld = false;
            // The end of the input yields no record here; the closing record is written once, by
            // RecalculateScaledStitches().
            if (e.recordCodes.has(cEndOfData) || e.recordCodes.has(cDataEnd))
                return;
            std::int32_t kind = kindOf(e.recordCodes, e.recordJump);
            if (kind < 0)
                kind = ((kind % 256) + 256) % 256;
            e.provider->putStitch(e.recordDx, e.recordDy, kind);
        }

        // Passes on the record held so far and holds the new one instead. The cursor moves at once
        // and so runs ahead of the provider by the held record.
        void produce(int dx, int dy, bool jump)
        {
            CEngineState& e = s();
            writeHeld();
            e.recordHeld = true;
            e.recordDx = dx;
            e.recordDy = dy;
            e.recordJump = jump;
            e.recordCodes = CCodes {};
            e.cursorX += dx;
            e.cursorY += dy;
        }

        // ---- run buffer

        void startRun()
        {
            CEngineState& e = s();
            // Only the slots the last run used need clearing. fillMark is left alone, since it
            // tells this run what came before it.
            for (int p = 1; p <= e.runCount; ++p)
                e.run[p] = CRunPoint {};
            e.runCount = 1;
            ++e.runSerial;
            e.kind = ERunKind::None;
            e.bent = false;
            e.lastSatinDistance = 0.0F;
            e.referenceDirection = 0.0F;
            // A run starts where the output stands, not at the last input stitch, so rounding is
            // taken up by its first move. Dividing by the scale leads back to input space: cursor
            // 200 at scale 2 gives 10 mm.
            e.run[1].x = static_cast<float>(e.cursorX) / 10.0F / e.sx;
            e.run[1].y = static_cast<float>(e.cursorY) / 10.0F / e.sy;
            // 0 is no valid stitch index; the start point has no input stitch.
            e.source[1] = 0;
            // The start point is already in the output, so the first target a regenerator emits is
            // swallowed.
            e.skip = 1;
        }

        // Stores the point with the length and direction of the move into it and its turn against
        // the move before. The slot before it must be filled, which startRun() sees to.
        void appendPoint(const CStitch& st, int index)
        {
            CEngineState& e = s();
            const int p = ++e.runCount;
            CRunPoint& q = e.run[p];
            const CRunPoint& prev = e.run[p - 1];
            q.x = st.x;
            q.y = st.y;
            q.flag = 0;
            q.length = distance(prev.x, prev.y, q.x, q.y);
            q.direction = direction(q.x - prev.x, q.y - prev.y);
            q.turn = 0.0F;
            // Point 1 has no move into it, so the first turn exists at point 3. Turns lie in 0 to
            // 2 pi with pi as a full reversal: from 350 to 10 degrees gives -340 + 360 = 20.
            if (p >= 3) {
                float t = q.direction - prev.direction;
                if (t < 0.0F)
                    t += kTwoPi;
                if (t >= kTwoPi)
                    t -= kTwoPi;
                q.turn = t;
            }
            e.source[p] = index;
        }

        // True when a short enough move ends close to the line through the two points before it,
        // whether it goes on or comes back.
        bool lineStitch(int p, float limit)
        {
            CEngineState& e = s();
            if (p < 3)
                return false;
            const CRunPoint& q = e.run[p];
            const CRunPoint& a = e.run[p - 2];
            const CRunPoint& b = e.run[p - 1];
            return q.length < e.t.lineLength
                && distanceFromLine(q.x, q.y, a.x, a.y, direction(b.x - a.x, b.y - a.y)) < limit;
        }

        // Picks the run's kind from the turn at p and the lengths of the two moves around it. A
        // reversal suggests satin or fill, a move straight on a running stitch, and a line stitch
        // is tried last.
        EVerdict firstDecision(int p)
        {
            CEngineState& e = s();
            const CThresholds& t = e.t;
            const CRunPoint& q = e.run[p];
            const float l = q.length;
            const float lp = e.run[p - 1].length;
            const float turn = q.turn;
            const float shorter = std::min(l, lp);
            const float longer = std::max(l, lp);
            ERunKind found = ERunKind::None;
            if (std::fabs(turn - kPi) < t.backAndForth) {
                // Satin needs moves of similar length: 4 and 3 mm give a ratio of 0.75 and pass.
                // With 10 and 2 mm the ratio is 0.2, and the run is a fill if the reversal is
                // close enough.
                if (longer > 0.0F && shorter / longer > t.satinRatio && std::fabs(l - lp) < t.satinDifference) {
                    found = ERunKind::Satin;
                    e.lastSatinDistance = 0.0F;
                    e.run[p].flag = 1;
                } else if (std::fabs(turn - kPi) < t.fillStart) {
                    found = ERunKind::Fill;
                    e.referenceDirection = q.direction;
                    e.run[p].flag = 1;
                }
            } else if (turn < t.lineTurn || turn > kTwoPi - t.lineTurn) {
                if (std::fabs(l - lp) < t.runningDifference) {
                    found = ERunKind::Running;
                    e.referenceDirection = q.direction;
                }
            }
            if (found == ERunKind::None && lineStitch(p, t.lineDistance))
                found = ERunKind::LineStitch;
            if (found == ERunKind::None) {
                // One undecided point is tolerated. At the second the run gives both back and
                // keeps only the stitches before them, so the next run can be judged from a fresh
                // start.
                if (e.kind == ERunKind::Undetermined && p >= 4)
                    return EVerdict::RejectTwoBack;
                e.kind = ERunKind::Undetermined;
                return EVerdict::Accept;
            }
            e.kind = found;
            return EVerdict::Accept;
        }

        // Tests p against the direction the run last went, which follows each accepted bend, so a
        // gentle curve may go all the way round. A run that has stayed straight may still turn
        // into a fill or pass as a line stitch.
        bool continuesRunning(int p)
        {
            CEngineState& e = s();
            const CThresholds& t = e.t;
            const CRunPoint& q = e.run[p];
            const float d = angleBetween(q.direction, e.referenceDirection);
            const float l = q.length;
            const float lp = e.run[p - 1].length;
            if (d < t.lineTurn) {
                e.referenceDirection = q.direction;
                if (q.turn < t.runningTurn || q.turn > kTwoPi - t.runningTurn) {
                    // After a regenerated fill the run counts as straight for longer, up to 20
                    // degrees a turn instead of 5.
                    const float bend = e.fillMark ? t.fillBend : t.bend;
                    if (q.turn >= bend && q.turn <= kTwoPi - bend)
                        e.bent = true;
                    // After a fill the lengths need not match.
                    if (e.fillMark)
                        return true;
                    const float shorter = std::min(l, lp);
                    const float longer = std::max(l, lp);
                    // Neighbouring lengths must be alike: 3 mm after 2 mm gives 0.67 and stays, 4
                    // mm after 1.5 mm gives 0.375 and ends the run.
                    return std::fabs(l - lp) <= t.runningDifference && longer > 0.0F && shorter / longer >= 0.5F;
                }
                return false;
            }
            // Only a straight run can be the first row of a fill, so a curved one ends at a sharp
            // turn.
            if (e.bent)
                return false;
            const CRunPoint& first = e.run[1];
            // Near pi this move heads back towards the run's start.
            const float q0 = angleBetween(q.direction, direction(q.x - first.x, q.y - first.y));
            const float fromReversal = std::fabs(q0 - kPi);
            if (fromReversal >= t.fillStart)
                return lineStitch(p, t.lineDistance);
            // A slightly slanted way back is the second row of a fill. An exact retrace spans no
            // area and ends the run.
            if (fromReversal > 0.001F) {
                e.kind = ERunKind::Fill;
                return true;
            }
            return false;
        }

        // Accepts p while the moves swing back and forth with alternating turns, similar lengths
        // and an even spacing. An accepted point updates lastSatinDistance, which the next one is
        // measured against.
        bool continuesSatin(int p)
        {
            CEngineState& e = s();
            const CThresholds& t = e.t;
            const CRunPoint& q = e.run[p];
            const CRunPoint& prev = e.run[p - 1];
            const float fromReversal = std::fabs(q.turn - kPi);
            // A move that retraces the last one exactly is refused as well, as it does not advance
            // the column.
            if (fromReversal >= t.backAndForth || fromReversal <= 0.01F)
                return false;
            // The side it turns to alternates.
            if ((q.turn < kPi) == (prev.turn < kPi))
                return false;
            const float shorter = std::min(q.length, prev.length);
            const float longer = std::max(q.length, prev.length);
            if (longer <= 0.0F || shorter / longer <= t.satinRatio
                || std::fabs(q.length - prev.length) > t.satinDifference)
                return false;
            // Against the column's stitch that went the same way, so that
            // stitches slanting each way in turn stay one column.
            if (angleBetween(q.direction, e.run[p - 2].direction) > t.satinDirection)
                return false;
            const CRunPoint& a = e.run[p - 2];
            // How far the column advanced: the distance of the new point from the line of the
            // previous stitch.
            const float spacing = distanceFromLine(q.x, q.y, a.x, a.y, prev.direction);
            // Spacing may vary from 0.2 to 3 times the last one, so after 0.4 mm from 0.08 to 1.2
            // mm. Zero means there is none to compare with yet.
            if (e.lastSatinDistance > 0.0F
                && (spacing < t.satinSpacingLow * e.lastSatinDistance
                    || spacing > t.satinSpacingHigh * e.lastSatinDistance))
                return false;
            e.lastSatinDistance = spacing;
            e.run[p].flag = 1;
            return true;
        }

        // Sends p to the test for the run's present kind. A test may change that kind, as
        // continuesRunning() does, so the caller notes it beforehand.
        EVerdict classify(int p)
        {
            CEngineState& e = s();
            if (p < 3)
                return EVerdict::Accept;
            switch (e.kind) {
            case ERunKind::None:
            case ERunKind::Undetermined:
                return firstDecision(p);
            case ERunKind::Running:
                return continuesRunning(p) ? EVerdict::Accept : EVerdict::Reject;
            case ERunKind::Satin:
                return continuesSatin(p) ? EVerdict::Accept : EVerdict::Reject;
            case ERunKind::Fill:
            case ERunKind::LineStitch:
                return continuesFill(p) ? EVerdict::Accept : EVerdict::Reject;
            }
            return EVerdict::Accept;
        }

        // ---- regenerators of this half

        void regeneratePlain(int n)
        {
            // Keeps the stitches and only scales their positions; it also serves runs that need no
            // recalculation.
            CEngineState& e = s();
            for (int p = 1; p <= n; ++p) {
                const CRunPoint& q = e.run[p];
                if (q.x >= kNoValue || q.y >= kNoValue)
                    break;
                emitTarget(q.x * e.sx, q.y * e.sy);
            }
        }

        // Walks the scaled path and sets new points a stitch length apart. The length comes from
        // the unscaled input, so the count changes instead: five 2 mm stitches at scale 2 become
        // ten.
        void regenerateRunning(int n)
        {
            CEngineState& e = s();
            struct P {
                float x = kNoValue;
                float y = kNoValue;
            };
            P ring[5];
            int slot = 0;
            // The five newest points wait in a ring, and an older one is emitted when its slot is
            // needed. That leaves the last few free to be moved once the tail is known.
            auto advance = [&](float x, float y) {
                slot = (slot + 1) % 5;
                if (ring[slot].x < kNoValue)
                    emitTarget(ring[slot].x, ring[slot].y);
                ring[slot] = { x, y };
            };
            float prevX = e.run[1].x * e.sx;
            float prevY = e.run[1].y * e.sy;
            ring[0] = { prevX, prevY };
            float lastX = prevX;
            float lastY = prevY;
            float previousS = -1.0F;
            float carried = 0.0F;
            float s = 0.0F;
            for (int p = 2; p <= n; ++p) {
                const CRunPoint& q = e.run[p];
                if (q.x >= kNoValue || q.y >= kNoValue)
                    break;
                float target = q.length;
                // When shrinking, moves at a bend are shortened with the design, so that small
                // curves are still followed closely.
                if (e.meanScale < 1.0F && p >= 3 && q.turn > e.t.shrinkTurn && q.turn < kTwoPi - e.t.shrinkTurn)
                    target *= e.meanScale;
                const float raw = target;
                // Averaging with the input length before softens jumps in length: 3 mm after 2 mm
                // sews at 2.5 mm. The unaveraged value is carried on, so the effect does not pile
                // up.
                if (previousS >= 0.0F)
                    target = (target + previousS) / 2.0F;
                previousS = raw;
                s = target * e.runningFactor;
                const float qx = q.x * e.sx;
                const float qy = q.y * e.sy;
                // A length near zero would keep the loop below from getting anywhere.
                if (s > 0.01F) {
                    while (distance(lastX, lastY, qx, qy) >= s) {
                        // The point on prev..Q at distance s from the last one.
                        const float ux = qx - prevX;
                        const float uy = qy - prevY;
                        const float wx = prevX - lastX;
                        const float wy = prevY - lastY;
                        // Solves a f^2 + b f + c = 0 for the share f of the segment and takes the
                        // larger root, the one ahead. From (0,0) to (10,0) with s = 4: a = 100, b
                        // = 0, c = -16, so f = 80 / 200 = 0.4 and the point is (4,0).
                        const float a = ux * ux + uy * uy;
                        const float b = 2.0F * (ux * wx + uy * wy);
                        const float c = wx * wx + wy * wy - s * s;
                        float f = 1.0F;
                        if (a > 0.0F) {
                            const float disc = std::max(0.0F, b * b - 4.0F * a * c);
                            f = std::clamp((-b + std::sqrt(disc)) / (2.0F * a), 0.0F, 1.0F);
                        }
                        lastX = prevX + ux * f;
                        lastY = prevY + uy * f;
                        // The rest of the segment starts at the new point; the next turn of the
                        // loop measures from there.
                        prevX = lastX;
                        prevY = lastY;
                        advance(lastX, lastY);
                    }
                }
                // What is left from the last new point to this corner; after the final corner it
                // is the tail.
                carried = distance(lastX, lastY, qx, qy);
                prevX = qx;
                prevY = qy;
            }
            // A shorter tail is below one output unit and gets no stitch of its own.
            if (carried >= 0.1F)
                advance(prevX, prevY);
            // The points not emitted yet, in order; the last is the run's end.
            std::vector<P> rest;
            for (int i = 1; i <= 5; ++i)
                if (const P& point = ring[(slot + i) % 5]; point.x < kNoValue)
                    rest.push_back(point);
            if (carried >= 0.1F && rest.size() >= 3) {
                // The tail is spread over the stitches before it, so that
                // their lengths change by a quarter of what it lacks or has
                // over; a short tail first joins the stitch before it.
                float remainder = carried > s / 2.0F ? carried - s : carried;
                // With s = 3, a tail of 1 mm loses the point before the end, which makes one
                // stitch of 4 mm, 1 mm over. A tail of 2 mm stays and lacks 1 mm.
                if (remainder > 0.0F)
                    rest.erase(rest.end() - 2);
                if (std::fabs(remainder) >= 0.1F) {
                    const float share = std::fabs(remainder) / 4.0F;
                    float shift = 3.0F * share;
                    // Runs backwards from the point before the end and leaves rest[0] and the end
                    // fixed. For the lacking 1 mm above, on a straight line with five points, the
                    // shifts are 0.75, 0.5 and 0.25, and all four stitches become 2.75 mm.
                    for (std::size_t j = rest.size() - 1; j-- > 1 && shift > 0.0F; shift -= share) {
                        // Along its segment: towards the end when the tail is
                        // too long, back when it is too short.
                        const P& towards = remainder > 0.0F ? rest[j + 1] : rest[j - 1];
                        const float d = distance(rest[j].x, rest[j].y, towards.x, towards.y);
                        // A shift as long as the segment would carry the point onto or past its
                        // neighbour.
                        if (d <= shift)
                            continue;
                        rest[j].x += (towards.x - rest[j].x) * shift / d;
                        rest[j].y += (towards.y - rest[j].y) * shift / d;
                    }
                }
            }
            for (const P& point : rest)
                emitTarget(point.x, point.y);
        }

        bool unchanged(float a) { return a == 1.0F; }

        // Falls back to plain scaling when the run is too short for its regenerator or nothing
        // that matters to its kind has changed. fillMark is set by a regenerated fill, outlasts
        // regenerated running stitches and is cleared by satin or plain output.
        void regenerate()
        {
            CEngineState& e = s();
            const int n = e.runCount;
            // Only the start point, which is already in the output.
            if (n < 2)
                return;
            const bool scaled = !(unchanged(e.sx) && unchanged(e.sy));
            switch (e.recalculation ? e.kind : ERunKind::None) {
            case ERunKind::Satin:
                if (n >= 4 && (scaled || !unchanged(e.satinDensity))) {
                    regenerateSatin(n);
                    e.fillMark = false;
                    return;
                }
                break;
            case ERunKind::Fill:
                if (n >= 4 && e.shapeChanged) {
                    regenerateFill(n);
                    e.fillMark = true;
                    return;
                }
                break;
            case ERunKind::Running:
                if (scaled || !unchanged(e.runningFactor)) {
                    regenerateRunning(n);
                    return;
                }
                break;
            default:
                break;
            }
            regeneratePlain(n);
            e.fillMark = false;
        }

        // The range [from, to) of plain stitches, run by run.
        void processRange(int from, int to)
        {
            // Each round opens a run at the cursor, grows it until a test or the range ends it,
            // and emits it before the next begins. That order matters, as the next run starts from
            // the cursor this one leaves.
            CEngineState& e = s();
            int k = from;
            while (k < to) {
                startRun();
                if (e.recalculation) {
                    // Repeating stitches are scaled as they are, so that no regenerator spreads
                    // their pattern.
                    if (const int motif = findMotif(k, to); motif > 0) {
                        for (int i = k; i < k + motif; ++i)
                            if (e.stitches[i].codes.empty())
                                appendPoint(e.stitches[i], i);
                        regeneratePlain(e.runCount);
                        k += motif;
                        continue;
                    }
                }
                while (k < to && e.runCount < kRunPoints) {
                    const CStitch& st = e.stitches[k];
                    // Zero moves and jump pieces are passed over here; a jump's target is kept by
                    // mainLoop().
                    if (!st.codes.empty()) {
                        ++k;
                        continue;
                    }
                    appendPoint(st, k);
                    const int p = e.runCount;
                    // A move this small has no reliable direction. It still belongs to the run but
                    // closes it, so k moves on.
                    if (e.run[p].length < 0.09F) {
                        ++k;
                        break;
                    }
                    if (e.recalculation && p >= 3) {
                        const ERunKind before = e.kind;
                        const EVerdict verdict = classify(p);
                        // k stays on the rejected stitch, which opens the next run. This cannot
                        // loop for ever: a rejection needs p >= 3, so at least one stitch was
                        // taken.
                        if (verdict == EVerdict::Reject) {
                            e.kind = before;
                            e.run[p] = CRunPoint {};
                            --e.runCount;
                            break;
                        }
                        // Goes back to the stitch of the point before. This verdict needs p >= 4,
                        // so the run keeps at least one stitch and the pass still advances.
                        if (verdict == EVerdict::RejectTwoBack) {
                            k = e.source[p - 1];
                            e.run[p] = CRunPoint {};
                            e.run[p - 1] = CRunPoint {};
                            e.runCount -= 2;
                            break;
                        }
                    }
                    ++k;
                }
                regenerate();
            }
        }

        // Applies a coded stitch that is no part of a range: it switches recalculation, brings the
        // cursor to where the codes belong and puts them on the held record. At the start of the
        // pass only the switches count, as there is no output yet.
        void handleCoded(const CStitch& st, bool firstOfPass)
        {
            CEngineState& e = s();
            if (st.codes.has(cRecalculationOn))
                e.recalculation = true;
            if (st.codes.has(cRecalculationOff))
                e.recalculation = false;
            if (firstOfPass)
                return;
            // A swallow left over from the last run must not hit the moves below.
            e.skip = 0;
            // The jump that was collected has to be in the output before the codes, or they would
            // land on the record ahead of it.
            if (e.jumpTargetPending) {
                e.jumpTargetPending = false;
                emitTarget(e.jumpTargetX * e.sx, e.jumpTargetY * e.sy, true);
            }
            // The codes belong at the marker's position, which mainLoop() has just stored in
            // output units.
            if (st.codes.has(cColorChange)
                && (nearest(e.lastMarkerX) != static_cast<float>(e.cursorX)
                    || nearest(e.lastMarkerY) != static_cast<float>(e.cursorY)))
                emitTarget(e.lastMarkerX / 10.0F, e.lastMarkerY / 10.0F, true);
            // Takes the codes off their zero move and onto the last record, without the internal
            // markers: { 89, 10, 98 } leaves { 89 }. With nothing held there is no record to carry
            // them.
            if (st.codes.has(cBreak)) {
                if (!e.recordHeld)
                    return;
                CCodes kept;
                for (std::uint8_t c : st.codes.code) {
                    if (c == 0)
                        break;
                    if (c == cZeroMove || c == cEndOfData || c == cRecalculationOn || c == cRecalculationOff
                        || c == cBreak || c == cDataEnd)
                        continue;
                    kept.add(c);
                }
                if (!kept.empty())
                    e.recordCodes = kept;
                return;
            }
            if (nearest(e.lastMarkerX) != static_cast<float>(e.cursorX)
                || nearest(e.lastMarkerY) != static_cast<float>(e.cursorY)) {
                emitTarget(e.lastMarkerX / 10.0F, e.lastMarkerY / 10.0F);
                e.recordCodes = st.codes;
            }
        }

        // An empty code list passes too, and that is the usual stitch.
        bool plainInRange(const CStitch& st) { return st.codes.onlyOf({ cJumpPiece, cZeroMove }); }

        // Alternates between coded stitches, handled one by one, and ranges of plain ones. A range
        // is the stretch from i up to end, end excluded. It starts at 3 because the first two
        // slots are fillers.
        void mainLoop()
        {
            CEngineState& e = s();
            int i = 3;
            bool firstOfPass = true;
            while (true) {
                // Refills while fewer than 1500 stitches lie ahead, so that a range is not cut
                // short by the buffer while there is input left.
                if (!e.dataEnded && e.loaded - i < kChunk / 2)
                    compact(i);
                if (i > e.loaded)
                    return;
                int end = i;
                bool ended = false;
                while (end <= e.loaded) {
                    const CStitch& st = e.stitches[end];
                    if (plainInRange(st)) {
                        // Cut off before and, below, after this stitch, so that it forms a range
                        // alone.
                        if (st.alone && end > i)
                            break;
                        // Later pieces overwrite the target, so a chain of them becomes one jump
                        // to its last position. An ordinary stitch cancels it, since the output
                        // goes there anyway.
                        if (st.codes.first() == cJumpPiece && !st.codes.has(cZeroMove)) {
                            e.jumpTargetPending = true;
                            e.jumpTargetX = st.x;
                            e.jumpTargetY = st.y;
                        } else if (st.codes.empty()) {
                            e.jumpTargetPending = false;
                        }
                        ++end;
                        if (st.alone)
                            break;
                        continue;
                    }
                    if (st.codes.has(cDataEnd) || st.codes.has(cColorChange) || st.codes.has(cEndOfData)) {
                        e.lastMarkerX = nearest(st.x * e.sx * 10.0F);
                        e.lastMarkerY = nearest(st.y * e.sy * 10.0F);
                    }
                    // The stitches before it must be emitted first; the next round meets this
                    // coded stitch again, at the front.
                    if (end > i)
                        break;
                    handleCoded(st, firstOfPass);
                    firstOfPass = false;
                    ++end;
                    if (st.codes.has(cDataEnd)) {
                        ended = true;
                        break;
                    }
                    i = end;
                }
                if (ended)
                    return;
                if (end > i) {
                    processRange(i, end);
                    firstOfPass = false;
                }
                i = end;
            }
        }

    } // namespace

    // ---- shared helpers

    bool CCodes::has(std::uint8_t c) const
    {
        // Zero marks a free slot and is not found as a code.
        for (std::uint8_t v : code)
            if (v == c && c != 0)
                return true;
        return false;
    }

    // Takes the first free slot, so the codes stay packed at the front and a zero ends the list.
    // With all slots taken the code is dropped.
    void CCodes::add(std::uint8_t c)
    {
        for (std::uint8_t& v : code) {
            if (v == 0) {
                v = c;
                return;
            }
        }
    }

    // An empty list counts as true, which the tests for plain stitches rely on.
    bool CCodes::onlyOf(std::initializer_list<std::uint8_t> set) const
    {
        for (std::uint8_t v : code) {
            if (v == 0)
                break;
            if (std::find(set.begin(), set.end(), v) == set.end())
                return false;
        }
        return true;
    }

    CEngineState& state() { return gState; }

    // Halves go away from zero, alike on both sides of the origin: 2.5 gives 3 and -2.5 gives -3.
    float nearest(float v) { return std::trunc(v >= 0.0F ? v + 0.5F : v - 0.5F); }

    // The result lies from 0 up to, but not including, 2 pi. Moves along an axis get exact
    // constants, and a zero move gives 0.
    float direction(float dx, float dy)
    {
        if (dx == 0.0F)
            return dy > 0.0F ? kHalfPi : (dy < 0.0F ? 3.0F * kHalfPi : 0.0F);
        if (dy == 0.0F)
            return dx > 0.0F ? 0.0F : kPi;
        float a = std::atan2(dy, dx);
        if (a < 0.0F)
            a += kTwoPi;
        // A tiny negative angle can round up to 2 pi itself, which has to read as 0.
        if (a >= kTwoPi)
            a -= kTwoPi;
        return a;
    }

    float distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

    // Takes the shorter way round, for angles already in 0 to 2 pi: 350 and 10 degrees differ by
    // 340, so the result is 20.
    float angleBetween(float a, float b)
    {
        float d = std::fabs(a - b);
        if (d > kPi)
            d = kTwoPi - d;
        return d;
    }

    // The line passes through (x0, y0) at angle a. For (3, 2) and a line through the origin at
    // angle 0 this gives |3 * 0 - 2 * 1| = 2.
    float distanceFromLine(float x, float y, float x0, float y0, float a)
    {
        // Steep lines measure across x, so that no tangent blows up.
        const float dx = std::cos(a);
        const float dy = std::sin(a);
        return std::fabs((x - x0) * dy - (y - y0) * dx);
    }

    // Turns a position into records from the cursor to it, splitting a move that is too long for
    // one. Targets that are skipped, unset or too far out leave the cursor where it is.
    void emitTarget(float x, float y, bool jump)
    {
        CEngineState& e = s();
        if (e.skip > 0) {
            --e.skip;
            return;
        }
        if (std::fabs(x) >= kNoValue || std::fabs(y) >= kNoValue)
            return;
        if (std::fabs(nearest(x)) > 3400.0F || std::fabs(nearest(y)) > 3400.0F)
            return;
        // Rounds the position, not the move, so that errors do not add up from stitch to stitch.
        const int tx = static_cast<int>(nearest(x * 10.0F));
        const int ty = static_cast<int>(nearest(y * 10.0F));
        const int dx = tx - e.cursorX;
        const int dy = ty - e.cursorY;
        const int m = std::max(std::abs(dx), std::abs(dy));
        const int limit = static_cast<int>(e.moveLimit);
        // Rounds up: a move of 300 with a limit of 127 gives 426 / 127 = 3 pieces. The pieces
        // before the last are jumps, so the needle goes down only at the target.
        const int pieces = m <= limit ? 1 : (m + limit - 1) / limit;
        float carryX = 0.0F;
        float carryY = 0.0F;
        for (int p = 1; p <= pieces; ++p) {
            int ix = 0;
            int iy = 0;
            if (p == pieces) {
                ix = tx - e.cursorX;
                iy = ty - e.cursorY;
            } else {
                // The rounding error goes on to the next piece: 301 in three gives 100, then
                // 100.67 as 101. The last piece takes what is left, 100, and so hits the target
                // exactly.
                const float fx = static_cast<float>(dx) / static_cast<float>(pieces) + carryX;
                const float fy = static_cast<float>(dy) / static_cast<float>(pieces) + carryY;
                ix = static_cast<int>(nearest(fx));
                iy = static_cast<int>(nearest(fy));
                carryX = fx - static_cast<float>(ix);
                carryY = fy - static_cast<float>(iy);
            }
            produce(ix, iy, jump || p < pieces);
        }
    }

} // namespace engine

// Runs one whole pass and blocks while another is under way. An empty input gives the end record
// alone.
void RecalculateScaledStitches(float sx, float sy, float density, float splitLength, IEspDataProvider& provider)
{
    using namespace engine;
    std::lock_guard<std::mutex> lock(gPassMutex);
    reset(provider);
    setThresholds();
    normalise(sx, sy, density, splitLength);
    CEngineState& e = s();
    // Two fillers stand in front of the input; mainLoop() starts behind them.
    e.stitches[1].x = kFirstSlot;
    e.stitches[1].y = kFirstSlot;
    e.stitches[1].codes.add(cZeroMove);
    e.stitches[2].codes.add(cZeroMove);
    e.loaded = 2;
    load();
    mainLoop();
    // The closing moves are real output and must not be swallowed as a run's start point.
    e.skip = 0;
    if (e.jumpTargetPending) {
        e.jumpTargetPending = false;
        emitTarget(e.jumpTargetX * e.sx, e.jumpTargetY * e.sy, true);
    }
    // Whatever the regenerators did, the output is brought to the scaled position of the last
    // input stitch.
    const int lastX = static_cast<int>(nearest(e.lastInputX * e.sx * 10.0F));
    const int lastY = static_cast<int>(nearest(e.lastInputY * e.sy * 10.0F));
    if (lastX != e.cursorX || lastY != e.cursorY)
        emitTarget(e.lastInputX * e.sx, e.lastInputY * e.sy);
    // The last record is still held and has to go out ahead of the end record.
    writeHeld();
    const std::int32_t zero = 0;
    const std::int32_t end = cEnd;
    provider.putStitch(zero, zero, end);
    // The provider belongs to the caller, so the process-wide state keeps no pointer to it after
    // the pass.
    e.provider = nullptr;
}

} // namespace ESP
