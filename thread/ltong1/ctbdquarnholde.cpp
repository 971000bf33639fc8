/*
 * Turns each stitch in which the bobbin moved into a number of still stitches that may follow it,
 * and reports a break when they are used up. Declutched calls just add to the sums; the next
 * clutched call judges the total and clears it.
 */
#include "thread/ltong1/ctbdquarnholde.h"

#include "thread/ltong1/ltong1trace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tracetypes.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace LTONG1 {

void CTBDQuarnholde::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<float> factor("Factor", &mFactor, false);
    sink.addSimpleAttribute(factor);
    SERI::CSimpleAttribute<float> exponent("Exponent", &mExponent, false);
    sink.addSimpleAttribute(exponent);
}

// mCnt stays, since detect() calls this after each judged stitch and the budget must outlive it.
void CTBDQuarnholde::reset()
{
    mDX = 0.0F;
    mDY = 0.0F;
    mIncrements = 0;
}

bool CTBDQuarnholde::detect(std::int32_t increments, float dX, float dY, bool declutched, bool ignore)
{
    mDX += dX;
    mDY += dY;
    mIncrements += increments;
    // The movement while declutched counts with the next stitch.
    if (declutched)
        return false;
    bool answer = false;
    // A total below zero counts as standing still too.
    if (mIncrements > 0) {
        const double length = std::sqrt(static_cast<double>(mDY) * mDY + static_cast<double>(mDX) * mDX);
        // Within 0 and the largest count: the stored Factor and Exponent may
        // be of any sign and size, and no number cuts to none.
        const double budget = std::pow(length, static_cast<double>(mExponent)) * mFactor;
        constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
        // Written as a negation so that NaN, for which the comparison is false, also ends in 0.
        if (!(budget > 0.0))
            mCnt = 0;
        else if (budget >= kLargest)
            mCnt = std::numeric_limits<std::uint32_t>::max();
        else
            mCnt = static_cast<std::uint32_t>(budget);
    } else if (mCnt > 0) {
        // With Factor 2, Exponent 1 and length 3 the budget is 6: six still stitches bring it to 0
        // and the seventh reports the break.
        --mCnt;
    } else {
        answer = true;
    }
    if (isTracing(TCSI::eTraceInfo)) {
        std::ostringstream text;
        text << "TBDQuarnholde -> Inc: " << mIncrements << ", Cnt: " << mCnt << ", Ignore: " << ignore
             << ", return: " << answer;
        trace(TCSI::eTraceInfo, text.str());
    }
    reset();
    return answer;
}

} // namespace LTONG1
