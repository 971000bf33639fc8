#pragma once

#include "swc/swc/iswcmodechanger.h"

#include <cstdint>

namespace SWC {

// What the controller asks of the stitch manager.
class ISwcStitchManager : public IStitchManager {
public:
    virtual void enterEditing() = 0;
    virtual void quitEditing() = 0;
    virtual bool isEditing() const = 0;
    virtual bool isDeselected() const = 0;
    // The selected pattern's number; false when none is selected.
    virtual bool queryPatternSelected(std::int32_t& pattern) = 0;
    virtual std::int32_t getState() const = 0;
    virtual void generateDedicatedExport() = 0;
    virtual void startSewing(std::int32_t value) = 0;
    // Re-enters the controller's combination or single mode.
    virtual void reapplyCombinationMode() = 0;
    // The combination is post-processed; unless forced, not while the main
    // drive runs.
    virtual void requestPostProcessing(bool forced) = 0;
};

} // namespace SWC
