#pragma once

#include "ui/uif/iuifreferencecounted.h"

#include <cstdint>
#include <list>

namespace UICEby {

class CCmdBaseDesign;

// The document's history: done commands in the undo list (newest at the
// back), undone ones in the redo list (next to redo at the back). It bounds
// the number of entries and gives up the oldest when memory runs short. The
// lists own their commands. UI thread.
class CUndoRedoControl : public UIF::IUIFReferenceCounted {
public:
    static constexpr std::int32_t kMaxEntries = 100;

    CUndoRedoControl() = default;
    ~CUndoRedoControl() override;
    CUndoRedoControl(const CUndoRedoControl&) = delete;
    CUndoRedoControl& operator=(const CUndoRedoControl&) = delete;

    // Takes ownership in every case; false when execute failed.
    bool addCommand(CCmdBaseDesign* command);
    bool undo();
    bool redo();
    // The front of the redo list first, else the oldest done command.
    bool dropOldest();
    // Gives up history until the design model can take so many stitches more.
    bool ensureStitchCapacity(std::int32_t stitches);
    CCmdBaseDesign* getLastCommand() const { return mUndoList.empty() ? nullptr : mUndoList.back(); }
    void clear();
    void clearRedo();

    std::int32_t getUndoCount() const { return static_cast<std::int32_t>(mUndoList.size()); }
    std::int32_t getRedoCount() const { return static_cast<std::int32_t>(mRedoList.size()); }
    std::int32_t getEntryCount() const { return mEntryCount; }

private:
    std::int32_t mEntryCount = 0;
    std::list<CCmdBaseDesign*> mRedoList;
    std::list<CCmdBaseDesign*> mUndoList;
    std::int32_t mMaxEntries = kMaxEntries;
};

} // namespace UICEby
