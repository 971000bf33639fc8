/*
 * Runs design commands and keeps them for undo and redo, moving the same object between two lists
 * instead of copying it. mEntryCount covers both lists, so undo and redo leave it unchanged.
 */
#include "ui/uiceby/cundoredocontrol.h"

#include "embroidery/uepi/iuepmgr.h"
#include "ui/uiceby/ccmdbasedesign.h"

namespace UICEby {

CUndoRedoControl::~CUndoRedoControl() { clear(); }

bool CUndoRedoControl::addCommand(CCmdBaseDesign* command)
{
    if (command == nullptr)
        return false;
    const bool executed = command->execute();
    while (mEntryCount > mMaxEntries) {
        if (!dropOldest())
            break;
    }
    // A failed command must not be undone later, so it is never listed.
    if (!executed) {
        delete command;
        return false;
    }
    // The newest entry may absorb the command; the count then stays as it is.
    if (!mUndoList.empty() && mUndoList.back()->mergeWith(command)) {
        delete command;
        return true;
    }
    mUndoList.push_back(command);
    ++mEntryCount;
    clearRedo();
    return true;
}

bool CUndoRedoControl::undo()
{
    if (mUndoList.empty())
        return false;
    CCmdBaseDesign* command = mUndoList.back();
    mUndoList.pop_back();
    const bool result = command->undo();
    // The command changes lists even when its undo reports false, so it is never lost or owned
    // twice.
    mRedoList.push_back(command);
    return result;
}

bool CUndoRedoControl::redo()
{
    if (mRedoList.empty())
        return false;
    CCmdBaseDesign* command = mRedoList.back();
    mRedoList.pop_back();
    const bool result = command->redo();
    mUndoList.push_back(command);
    return result;
}

bool CUndoRedoControl::dropOldest()
{
    // The front of the redo list is furthest from being redone, so dropping it leaves the nearer
    // steps usable.
    std::list<CCmdBaseDesign*>& list = !mRedoList.empty() ? mRedoList : mUndoList;
    if (list.empty())
        return false;
    delete list.front();
    list.pop_front();
    --mEntryCount;
    return true;
}

bool CUndoRedoControl::ensureStitchCapacity(std::int32_t stitches)
{
    if (stitches < 0)
        return false;
    for (;;) {
        UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
        // Read again after each drop, as deleting a command may free stitches.
        const std::int32_t free = manager != nullptr ? manager->getFreeStitchCount() : -1;
        if (free >= stitches)
            return true;
        if (!dropOldest())
            return false;
    }
}

void CUndoRedoControl::clearRedo()
{
    for (CCmdBaseDesign* command : mRedoList) {
        delete command;
        --mEntryCount;
    }
    mRedoList.clear();
}

void CUndoRedoControl::clear()
{
    clearRedo();
    for (CCmdBaseDesign* command : mUndoList) {
        delete command;
        --mEntryCount;
    }
    mUndoList.clear();
}

} // namespace UICEby
