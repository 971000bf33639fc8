/*
 * Compares the bobbin's increments with what the pulled thread leads it to expect. detect()
 * gathers movement until a clutched stitch and hands it to the rolling buffer, whose add() evens
 * out the increments through a pool of surplus. detect() then looks back over the adjusted values,
 * so the stitch must be stored before the look back.
 */
#include "thread/ltong1/ctbdtirv.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "thread/ltong1/ltong1trace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tracetypes.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace LTONG1 {

void CTBDTirv::CRollingBuffer::reset()
{
    mIndex = 0;
    mFull = false;
    mIncrementSum = 0;
    mMmSum = 0.0F;
    mInPool = 30.0F;
    mAvIncPerThreadMm = 1.5F;
    // The adjusted increments stay as they were.
    for (CEntry& entry : mEntries) {
        entry.increments = 0;
        entry.threadMm = 0.0F;
    }
}

void CTBDTirv::CRollingBuffer::add(float mm, std::int32_t increments)
{
    if (mFull) {
        mIncrementSum -= mEntries[mIndex].increments;
        mMmSum -= mEntries[mIndex].threadMm;
    }
    // The average comes from the earlier stitches alone, before this one joins the sums, and
    // leaves out the pool as surplus not yet matched by thread. With too little history the last
    // average stays.
    if (mMmSum > 0.0F && mIncrementSum > 5) {
        float r = static_cast<float>(mIncrementSum);
        if (r > mInPool)
            r -= mInPool;
        mAvIncPerThreadMm = r / mMmSum;
    }
    mMmSum += mm;
    mIncrementSum += increments;
    const float expected = mAvIncPerThreadMm * mm;
    const float diff = static_cast<float>(increments) - expected;
    float adjusted = static_cast<float>(increments);
    if (diff > 0.0F) {
        // More than twice the expected increments replaces the pool instead of adding to it: with
        // 6 expected, 13 sets the pool to 7, while 8 adds 2.
        if (expected > 0.0F && diff / expected > 1.0F)
            mInPool = diff;
        else
            mInPool += diff;
        adjusted = expected;
    } else if (diff < 0.0F) {
        // A shortfall is drawn from the pool. With 6 expected and 2 measured, a pool of 30 drops
        // to 26 and the stitch counts as 6; a pool of 3 is emptied and the stitch counts as 5.
        if (mInPool + diff >= 0.0F) {
            mInPool += diff;
            adjusted = expected;
        } else {
            adjusted = std::max(0.0F, static_cast<float>(increments) + mInPool);
            mInPool = 0.0F;
        }
    }
    mEntries[mIndex] = CEntry { adjusted, mAvIncPerThreadMm, increments, mInPool, mm };
    if (isTracing(TCSI::eTraceInfo)) {
        std::ostringstream text;
        text << "TBDTirv -> Inc: " << increments << ", ThreadMm: " << mm << ", AvIncPerThreadMm: " << mAvIncPerThreadMm
             << ", AdjInc: " << adjusted << ", InPool: " << mInPool;
        trace(TCSI::eTraceInfo, text.str());
    }
    mIndex = (mIndex + 1) % kCapacity;
    if (mIndex == 0)
        mFull = true;
    // One listener to either parameter is enough to send both.
    if (PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::getReceiverCount(PARI::TR_LTO_INCREMENTS) > 0
        || PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::getReceiverCount(PARI::TR_LTO_ADJ_INCREMENTS)
            > 0)
        publish();
}

void CTBDTirv::CRollingBuffer::publish()
{
    // Sent at full length even while the buffer fills; places without a stitch stay 0 at the end.
    std::vector<double> raw(kCapacity, 0.0);
    std::vector<double> adjusted(kCapacity, 0.0);
    // Oldest first.
    const std::size_t first = mFull ? mIndex : 0;
    for (std::size_t i = 0; i < count(); ++i) {
        const CEntry& entry = mEntries[(first + i) % kCapacity];
        raw[i] = entry.increments;
        adjusted[i] = entry.adjustedIncrements;
    }
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::TR_LTO_INCREMENTS, new PARI::CVariant(raw))));
    send(PARI::CParameterPtr(new PARI::CParameter(PARI::TR_LTO_ADJ_INCREMENTS, new PARI::CVariant(adjusted))));
}

void CTBDTirv::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> mm("ObservingThreadMm", &mObservingThreadMm, false);
    sink.addSimpleAttribute(mm);
    SERI::CSimpleAttribute<std::int32_t> threshold("IncrementThreshold", &mIncrementThreshold, false);
    sink.addSimpleAttribute(threshold);
}

bool CTBDTirv::detect(std::int32_t increments, float dX, float dY, bool declutched, bool)
{
    mDX += dX;
    mDY += dY;
    mIncrements += increments;
    // The movement while declutched counts with the next stitch.
    if (declutched)
        return false;
    const float mm = std::sqrt(mDY * mDY + mDX * mDX);
    mBuffer.add(mm, mIncrements);
    mDX = 0.0F;
    mDY = 0.0F;
    mIncrements = 0;
    const std::size_t entries = mBuffer.count();
    // No verdict before the 31st stitch since a reset.
    if (entries <= 30)
        return false;
    float s = 0.0F;
    float a = 0.0F;
    // Walks back from the newest until enough thread is covered, taking at least two stitches.
    for (std::size_t taken = 0; taken < entries && (taken < 2 || s < static_cast<float>(mObservingThreadMm)); ++taken) {
        s += mBuffer.fromNewest(taken).threadMm;
        a += mBuffer.fromNewest(taken).adjustedIncrements;
    }
    // The sum is cut to whole increments first, so 9.9 is below a threshold of 10.
    if (s < static_cast<float>(mObservingThreadMm) || static_cast<std::int32_t>(a) >= mIncrementThreshold)
        return false;
    // Few increments over the whole stretch are not enough: the three newest must come to nothing
    // as well.
    const float newest = mBuffer.fromNewest(0).adjustedIncrements + mBuffer.fromNewest(1).adjustedIncrements
        + mBuffer.fromNewest(2).adjustedIncrements;
    return std::fabs(newest) < 1e-5F;
}

} // namespace LTONG1
