#pragma once

#include "parameters/pari/cparameter.h"
#include "ui/uici/iuithing.h"

#include <cstdint>

namespace UICSew {

// What the sewing control asks of a stitch preview: a small picture of it.
class IUICSewStitchSnapshot {
public:
    virtual ~IUICSewStitchSnapshot() = default;
    // A ZEL_THUMBNAIL parameter (none when nothing could be drawn).
    virtual PARI::CParameterPtr renderHistoryThumbnail(std::int32_t width, std::int32_t height) = 0;
};

// What the sewing control asks of the preview of the loaded combination;
// the preview itself derives from it and is a child thing of the control.
class IUICSewStitchSnapshotCombination : public UICI::IUIBehavior, public IUICSewStitchSnapshot {
public:
    // The highest pattern index (-1: empty combination).
    virtual std::int32_t getHighestPatternIndex() = 0;
    // The selected pattern index (-1: none).
    virtual std::int32_t getSelectedPatternIndex() = 0;
    // Inserts go before the selected pattern.
    virtual bool isInsertBefore() = 0;
    // Removes the pattern at the index; -1 removes all of them.
    virtual void removePattern(std::int32_t index) = 0;
    // The main drive stopped: the pattern previews renew their segments.
    virtual void onDriveStopped() = 0;
    virtual PARI::CParameterPtr renderThumbnail(
        std::int32_t width, std::int32_t height, bool rotated, bool keepAspect, bool useSaveView)
        = 0;
    // The preview of one pattern of the combination, none when it has none.
    virtual IUICSewStitchSnapshot* getPatternSnapshot(std::int32_t index) = 0;
    // Its all-patterns-selected model exists and reads above 0.
    virtual bool allPatternsSelected() const { return false; }
};

} // namespace UICSew
