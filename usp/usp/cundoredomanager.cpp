/*
 * Moves edit commands between two lists with one shared step, so that undo and redo are the same
 * move in opposite directions. The restore methods reverse a pop.
 */
#include "usp/usp/cundoredomanager.h"

namespace USP {

namespace {
    RcEditCommandPtr moveNewest(std::list<RcEditCommandPtr>& from, std::list<RcEditCommandPtr>& to)
    {
        if (from.empty())
            return {};
        // This copy keeps the command alive when pop_back() drops the list's reference.
        RcEditCommandPtr command = from.back();
        from.pop_back();
        to.push_back(command);
        return command;
    }
} // namespace

CUndoRedoManager::~CUndoRedoManager()
{
    clearUndo();
    clearRedo();
}

bool CUndoRedoManager::canRedo() const { return !mRedo.empty(); }

bool CUndoRedoManager::canUndo() const { return !mUndo.empty(); }

RcEditCommandPtr CUndoRedoManager::popRedo() { return moveNewest(mRedo, mUndo); }

RcEditCommandPtr CUndoRedoManager::popUndo() { return moveNewest(mUndo, mRedo); }

// The redo list stays untouched; emptying it takes a separate clearRedo().
void CUndoRedoManager::pushUndo(const RcEditCommandPtr& command)
{
    if (command)
        mUndo.push_back(command);
}

void CUndoRedoManager::restoreUndo() { moveNewest(mRedo, mUndo); }

void CUndoRedoManager::restoreRedo() { moveNewest(mUndo, mRedo); }

void CUndoRedoManager::clearRedo() { mRedo.clear(); }

void CUndoRedoManager::clearUndo() { mUndo.clear(); }

} // namespace USP
