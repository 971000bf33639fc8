/*
 * Keeps a list of sender pointers it does not own; add searches the whole list before appending,
 * and remove ignores a pointer not listed.
 */
#include "messaging/msgi/imsgsenderlist.h"

#include "messaging/msgi/msgiassert.h"

#include <algorithm>

namespace MSGI {

void IMsgSenderList::add(IMsgSender* sender)
{
    if (sender == nullptr) {
        reportAssertion("imsgsenderlist", 41);
        return;
    }
    if (std::find(mSenders.begin(), mSenders.end(), sender) == mSenders.end())
        mSenders.push_back(sender);
}

void IMsgSenderList::remove(IMsgSender* sender) { mSenders.remove(sender); }

} // namespace MSGI
