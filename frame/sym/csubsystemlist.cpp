/*
 * Holds the runners in a linked list whose order is the boot order, with a cursor for the system
 * manager to walk and rearrange it. Moving a runner relinks only its own entry, so the cursor
 * stays valid throughout. The list stores plain pointers and deletes none of them.
 */
#include "frame/sym/csubsystemlist.h"

#include <iterator>

#include "frame/ossi/ossiassert.h"
#include "frame/sym/csubsystemrunner.h"

namespace SYM {

// A cursor at the end stays there, so current() is still null after the first append until first()
// or last() is called.
void CSubSystemList::append(CSubSystemRunner* runner) { mRunners.push_back(runner); }

void CSubSystemList::first() { mCursor = mRunners.begin(); }

void CSubSystemList::last() { mCursor = mRunners.empty() ? mRunners.end() : std::prev(mRunners.end()); }

bool CSubSystemList::next()
{
    if (mCursor == mRunners.end())
        return false;
    ++mCursor;
    return mCursor != mRunners.end();
}

bool CSubSystemList::previous()
{
    if (mCursor == mRunners.begin())
        return false;
    --mCursor;
    return true;
}

bool CSubSystemList::findFirstUnresolved()
{
    for (mCursor = mRunners.begin(); mCursor != mRunners.end(); ++mCursor)
        if (!(*mCursor)->isRelationsResolved())
            return true;
    return false;
}

void CSubSystemList::markCurrentResolved()
{
    if (CSubSystemRunner* runner = current())
        runner->setRelationsResolved();
}

void CSubSystemList::renumber()
{
    std::int32_t position = 0;
    for (CSubSystemRunner* runner : mRunners)
        runner->setListPosition(position++);
}

void CSubSystemList::moveInFrontOfCurrent(SYMI::ISubSystemMGR* manager)
{
    CSubSystemRunner* cursorRunner = current();
    if (manager == nullptr || cursorRunner == nullptr || cursorRunner->getManager() == manager) {
        ZEL_ASSERT(false);
        return;
    }
    // Appends and earlier moves leave the stored positions out of date, and the comparison below
    // depends on them.
    renumber();
    auto it = mRunners.begin();
    while (it != mRunners.end() && (*it)->getManager() != manager)
        ++it;
    if (it == mRunners.end()) {
        ZEL_ASSERT(false);
        return;
    }
    CSubSystemRunner* runner = *it;
    if (runner->getListPosition() <= cursorRunner->getListPosition())
        return;
    if (runner->isRelationsResolved()) {
        ZEL_ASSERT(false);
        return;
    }
    mRunners.erase(it);
    // With A B C and the cursor on B, moving C gives A C B. Erasing another entry leaves mCursor
    // valid.
    mRunners.insert(mCursor, runner);
}

CSubSystemRunner* CSubSystemList::current() const { return mCursor == mRunners.end() ? nullptr : *mCursor; }

void CSubSystemList::sendSystemInitialized()
{
    // Set before the loop, so a runner that asks during its own step already gets true.
    mSystemInitializedSent = true;
    for (CSubSystemRunner* runner : mRunners)
        runner->sendSystemInitialized();
}

void CSubSystemList::sendSystemCalibrated()
{
    for (CSubSystemRunner* runner : mRunners)
        runner->sendSystemCalibrated();
}

void CSubSystemList::forEach(const std::function<void(CSubSystemRunner&)>& action)
{
    for (CSubSystemRunner* runner : mRunners)
        action(*runner);
}

} // namespace SYM
