#pragma once

#include "usp/usp/aeditcommand.h"

#include <cstddef>
#include <list>

namespace USP {

// The two histories of the tree editor, newest at the back. Neither has a
// limit: a history holds every command (its arguments and what it stored
// for its undo) until it is cleared.
class CUndoRedoManager {
public:
    CUndoRedoManager() = default;
    virtual ~CUndoRedoManager();
    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

    virtual bool canRedo() const;
    virtual bool canUndo() const;
    // The newest undone command moves back to the undo list; null when none.
    virtual RcEditCommandPtr popRedo();
    // The newest command moves to the redo list; null when none.
    virtual RcEditCommandPtr popUndo();

    // Null is ignored.
    void pushUndo(const RcEditCommandPtr& command);
    // A command whose undo failed goes back from the redo list to the undo
    // list; one whose redo failed the other way.
    void restoreUndo();
    void restoreRedo();
    void clearRedo();
    void clearUndo();
    std::size_t getUndoCount() const { return mUndo.size(); }
    std::size_t getRedoCount() const { return mRedo.size(); }
    const std::list<RcEditCommandPtr>& getUndoList() const { return mUndo; }

private:
    std::list<RcEditCommandPtr> mRedo;
    std::list<RcEditCommandPtr> mUndo;
};

} // namespace USP
