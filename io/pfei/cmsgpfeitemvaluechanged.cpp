/*
 * Moves item values through two deques under the queue's own lock: put fills mQueued, takeQueued
 * shifts its contents behind those of mTaken, and next pops from the front. mCarrier is set while
 * a message is on its way, and put then returns false, so its caller sends no second one. The
 * other three methods that touch mCarrier clear it; without that, values would pile up with no
 * message to fetch them.
 */
#include "io/pfei/cmsgpfeitemvaluechanged.h"

#include <algorithm>

namespace PFEI {

bool CItemValueQueue::put(CLatestItemValueReceiver* receiver, double value)
{
    BTI::CScopedLock guard(mLock);
    // Compares with the newest entry only: A1, A2 folds to A2, but A1, B5, A2 stays three entries.
    if (!mQueued.empty() && mQueued.back().receiver == receiver && receiver->foldsInto(mQueued.back().value, value))
        mQueued.back().value = value;
    else
        mQueued.push_back(SEntry { receiver, value });
    if (mCarrier != nullptr)
        return false;
    mCarrier = receiver;
    return true;
}

void CItemValueQueue::refused()
{
    BTI::CScopedLock guard(mLock);
    mCarrier = nullptr;
}

void CItemValueQueue::takeQueued()
{
    BTI::CScopedLock guard(mLock);
    // Appended: a handler's nested loop hands out what was taken before.
    mTaken.insert(mTaken.end(), mQueued.begin(), mQueued.end());
    mQueued.clear();
    mCarrier = nullptr;
}

bool CItemValueQueue::next(SEntry& out, bool& last)
{
    BTI::CScopedLock guard(mLock);
    if (mTaken.empty())
        return false;
    out = mTaken.front();
    mTaken.pop_front();
    last = mTaken.empty();
    return true;
}

void CItemValueQueue::forget(const CLatestItemValueReceiver* receiver)
{
    BTI::CScopedLock guard(mLock);
    const auto its = [receiver](const SEntry& entry) { return entry.receiver == receiver; };
    mQueued.erase(std::remove_if(mQueued.begin(), mQueued.end(), its), mQueued.end());
    mTaken.erase(std::remove_if(mTaken.begin(), mTaken.end(), its), mTaken.end());
    if (mCarrier == receiver)
        mCarrier = nullptr;
}

} // namespace PFEI
