/*
 * Sums the bobbin's increments over a ring of recent stitches and reports a break while the full
 * ring holds less than the threshold. Declutched or very short stitches leave the ring alone and
 * give false.
 */
#include "thread/ltong1/ctbdsimple.h"

#include "thread/ltong1/ltong1trace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace LTONG1 {

void CTBDSimple::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> stitches("ObservingStitches", &mObservingStitches, false);
    sink.addSimpleAttribute(stitches);
    SERI::CSimpleAttribute<std::int32_t> threshold("IncrementThreshold", &mIncrementThreshold, false);
    sink.addSimpleAttribute(threshold);
}

// Zeroes the ring but keeps its size; it must fill again before detect() can report.
void CTBDSimple::reset()
{
    std::fill(mRing.begin(), mRing.end(), 0);
    mSum = 0;
    mIndex = 0;
    mCount = 0;
}

bool CTBDSimple::detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore)
{
    const std::int32_t a = std::abs(increments);
    const float d2 = dX * dX + dY * dY;
    const std::size_t places = static_cast<std::size_t>(std::max<std::int32_t>(mObservingStitches, 1));
    // Sized on the first call from the configured count; a later change of mObservingStitches has
    // no effect on it.
    if (mRing.empty())
        mRing.assign(places, 0);
    bool answer = false;
    // 0.2 is a squared distance, so movement below about 0.45 is left out.
    if (!declutched && d2 >= 0.2F) {
        mSum += a - mRing[mIndex];
        mRing[mIndex] = a;
        mIndex = (mIndex + 1) % mRing.size();
        mCount = std::min(mCount + 1, mRing.size());
        // With the defaults of 10 and 10, the tenth counted stitch is the first that can report: a
        // sum of 9 does, 10 does not.
        if (mCount >= mRing.size())
            answer = mSum < mIncrementThreshold;
    }
    if (isTracing(TCSI::eTraceInfo)) {
        std::ostringstream text;
        text << "TBDSimple -> Inc: " << a << ", Accu Inc: " << mSum << " dist2: " << d2 << " decl: " << declutched
             << ", Ignore: " << ignore << ", return: " << answer;
        trace(TCSI::eTraceInfo, text.str());
    }
    return answer;
}

} // namespace LTONG1
