/*
 * Keeps a credit of recent bobbin movement, mAcc, and lets still stitches use it up before they
 * count as stops. Movement fills the two windows and renews average and credit; a still stitch
 * takes one average from the credit, or raises mStop once the credit is too small. Negative
 * increments change nothing and give false.
 */
#include "thread/ltong1/ctbdmarsk.h"

#include "thread/ltong1/ltong1trace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tracetypes.h"

#include <sstream>

namespace LTONG1 {

CTBDMarsk::CTBDMarsk()
{
    // The long window is never empty.
    mLong.put(0);
}

void CTBDMarsk::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> offset("AveragersOffset", &mAveragersOffset, false);
    sink.addSimpleAttribute(offset);
    SERI::CSimpleAttribute<std::uint32_t> stopped("MaxBobbinStoppedStitches", &mMaxBobbinStoppedStitches, false);
    sink.addSimpleAttribute(stopped);
}

bool CTBDMarsk::detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore)
{
    const bool tracing = isTracing(TCSI::eTraceInfo);
    if (tracing) {
        std::ostringstream text;
        text << "TBDMarsk -> In: " << increments << ", dX: " << dX << ", dY: " << dY
             << ", NBC declutched: " << (declutched ? "yes" : "no");
        trace(TCSI::eTraceInfo, text.str());
    }
    // Hundredths keep two decimals in the integer averages.
    const std::int32_t v = increments * 100;
    bool answer = false;
    if (v > 0) {
        mLong.put(v);
        mShort.put(v);
        mAvg = mLong.sum / mLong.count() + mAveragersOffset;
        if (mStop > 0) {
            // Stops since the last movement are charged at the new average; if they outweigh the
            // short window, this stitch's own movement becomes the credit.
            mAcc = mStop * mAvg < mShort.sum ? mShort.sum - mStop * mAvg : v;
            mStop = 0;
        } else {
            mAcc = mShort.sum;
        }
    } else if (v == 0) {
        // With offset 0, a first stitch of 3 increments gives a credit of 300 and an average of
        // 150. The next four still stitches take 100, 75, 60 and 50 from it; the fifth finds 15
        // left against 50 and is the first stop. An average equal to the offset means no movement
        // in the long window, so the stop counts at once.
        const std::int32_t q = mLong.newest() / mLong.count();
        if (mAcc <= mAvg - q || mAvg == mAveragersOffset) {
            ++mStop;
            answer = static_cast<std::uint32_t>(mStop) >= mMaxBobbinStoppedStitches;
        } else {
            mLong.put(0);
            const std::int32_t m = mLong.mean() + mAveragersOffset;
            mAcc -= m;
            mAvg = m;
        }
    }
    if (tracing) {
        std::ostringstream text;
        text << "TBDMarsk -> Inc: " << increments << ", Avg: " << mAvg << ", Acc: " << mAcc << ", Stop: " << mStop
             << " ignore:" << ignore << ", return: " << answer;
        trace(TCSI::eTraceInfo, text.str());
    }
    return answer;
}

} // namespace LTONG1
