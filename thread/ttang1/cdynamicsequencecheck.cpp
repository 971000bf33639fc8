/*
 * Sums the stitch X offsets of the stored snapshots into a list of positions and has
 * IDynamicPattern judge them four at a time. Snapshots arrive by message and are merely kept; the
 * work happens when check() is called. The list is extended at both ends as if the pattern
 * repeated, so that the first and last positions are judged across the repeat too. The tension
 * offset is carried from one position to the next, because the stepper time depends on the change
 * between them. The longest time goes back to the pattern object, and its arrangement number to
 * the caller.
 */
#include "thread/ttang1/cdynamicsequencecheck.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/csewpatternstitches.h"
#include "swc/swci/csewsegmentstitches.h"
#include "thread/ttang1/idynamicpattern.h"
#include "thread/ttang1/ttang1trace.h"

#include <optional>
#include <sstream>
#include <vector>

namespace TTANG1 {

namespace {

    void info(const std::string& text) { getTraceArea().traceText(TCSI::eTraceInfo, text); }

    // Falls back to 0 unless the parameter holds an integer vector of at least three entries whose
    // first is not negative.
    std::int32_t currentPatternIndex()
    {
        const PARI::CParameterPtr latest = PARI::getParameter(PARI::SEW_ELEMENT_POINTER_INDEX);
        PARI::CVariant* value = latest ? latest->getValue(PARI::LAYER_TEMP, true) : nullptr;
        if (value == nullptr || !value->isIntVector())
            return 0;
        const std::vector<std::int32_t>& indices = value->getIntVector();
        return indices.size() >= 3 && indices[0] >= 0 ? indices[0] : 0;
    }

} // namespace

CDynamicSequenceCheck::CDynamicSequenceCheck(IDynamicPattern& pattern)
    : mPattern(pattern)
{
}

void CDynamicSequenceCheck::takeSnapshot(const SWCI::RcSewCombinationStitchesPtr& stitches, bool complete)
{
    if (complete) {
        mMain = stitches;
        mDelta = SWCI::RcSewCombinationStitchesPtr();
    } else {
        // The main snapshot stays, and a later partial one replaces this one instead of adding to
        // it.
        mDelta = stitches;
    }
}

std::int32_t CDynamicSequenceCheck::check()
{
    info("Begin check sequence ");
    bool combination = false;
    PARI::getBoolParameterValue(PARI::SEW_MODE_IS_COMBINATION, combination);
    const std::int32_t current = currentPatternIndex();
    std::optional<std::int32_t> deltaIndex;
    // Just the first pattern of the delta counts; it stands in below for the main pattern with the
    // same index.
    if (mDelta.get() != nullptr && !mDelta->getPatterns().empty())
        deltaIndex = mDelta->getPatterns().front()->getPatternIndex();
    // Leaves before setMinWindowTime, so without a main snapshot the earlier minimum stays in
    // force.
    if (mMain.get() == nullptr)
        return 0;

    // Two placeholders first; closed into a cycle below.
    std::vector<std::int32_t> positions(2, 0);
    std::int32_t x = 0;
    std::optional<std::int32_t> lastRecorded;
    bool firstStitch = true;
    bool segmentEnd = false;
    bool firstRecordedYZero = false;
    const auto record = [&](bool yZero) {
        if (positions.size() == 2)
            firstRecordedYZero = yZero;
        positions.push_back(x);
        lastRecorded = x;
    };

    for (const SWCI::RcSewPatternStitchesPtr& listed : mMain->getPatterns()) {
        SWCI::RcSewPatternStitchesPtr pattern = listed;
        if (deltaIndex && listed->getPatternIndex() == *deltaIndex)
            pattern = mDelta->getPatterns().front();
        info("Pattern: " + std::to_string(pattern->getPatternIndex()));
        if (!combination && pattern->getPatternIndex() != current)
            continue;
        std::int32_t segmentNumber = 0;
        for (const SWCI::RcSewSegmentStitchesPtr& segment : pattern->getSegments()) {
            info("Segment: " + std::to_string(++segmentNumber));
            const std::size_t count = segment->getRecordCount();
            for (std::size_t n = 1; n <= count; ++n) {
                const SWCI::CSewSegmentStitches::CSegmentStitch& stitch = segment->getRecord(n - 1);
                // Has to run for unrecorded stitches as well, since the offsets are relative:
                // +3000, a skipped +500 and -1000 lead to 2500.
                x += stitch.getXOffset();
                // Compares with the last recorded position, not the previous stitch. Equal X with
                // some Y feed is still a stitch and gets recorded.
                const bool still = lastRecorded && x == *lastRecorded && stitch.getYOffset() == 0;
                if (segmentEnd) {
                    segmentEnd = false;
                    if (!still)
                        record(stitch.getYOffset() == 0);
                }
                // The last stitch of a segment is not recorded itself; its X is already in the
                // sum, and the next segment's first stitch carries it on.
                if (n == count)
                    segmentEnd = true;
                else if (firstStitch)
                    firstStitch = false;
                else if (!stitch.isSkip() && !still)
                    record(stitch.getYOffset() == 0);
            }
        }
    }

    if (positions.size() > 2) {
        const std::size_t recorded = positions.size();
        const std::int32_t first = positions[2];
        const std::int32_t last = positions.back();
        // With a, b, c recorded, the list becomes b c a b c a b c, so a is judged with b and c
        // before it and c with a after it.
        positions[0] = recorded > 3 ? positions[recorded - 2] : last;
        positions[1] = last;
        if (!(first == last && firstRecordedYZero))
            positions.push_back(first);
        // The sizes before the first position came again: one recorded
        // position gives (p, p, p, p).
        if (recorded > 3)
            positions.push_back(positions[3]);
        if (recorded > 4)
            positions.push_back(positions[4]);
    }
    for (std::int32_t position : positions)
        info("xPosition: " + std::to_string(position));

    // Goes into each call as the previous offset and comes out as the new one; resetting it inside
    // the loop would falsify the times.
    double offset = 0.0;
    std::int32_t bestTime = 0;
    double bestOffset = 0.0;
    std::int32_t result = 0;
    for (std::size_t i = 0; i + 3 < positions.size(); ++i) {
        std::int32_t time = 0;
        const std::int32_t nr = mPattern.evaluateSequence(
            time, offset, positions[i + 1], positions[i + 2], positions[i + 3], positions[i]);
        // Strictly greater: the first of several equal times wins, and if no time is above 0 the
        // result stays 0.
        if (time > bestTime) {
            bestTime = time;
            bestOffset = offset;
            result = nr;
        }
    }
    std::ostringstream text;
    text << "maximal PatternTime: " << bestTime << " TensionOffset: " << bestOffset;
    info(text.str());
    mPattern.setMinWindowTime(bestTime);
    info("End check sequence ");
    return result;
}

CDynamicSnapshotClient::CDynamicSnapshotClient(CDynamicSequenceCheck& check)
    : mCheck(check)
{
}

void CDynamicSnapshotClient::onMessage(const SWCI::CMsgSWCStitchSnapShot& message)
{
    mCheck.takeSnapshot(message.getStitches(), message.getFlag());
}

} // namespace TTANG1
