#pragma once

#include <cstdint>
#include <string>

namespace UICEby {

// What the document asks of its presentation models after a change: the
// refresh steps of the design selector, the stop-layer models and the
// information texts. The embroidery drawing derives the real models; until
// they are installed the document refreshes nothing. UI thread.
class IUICEbyDocumentModels {
public:
    IUICEbyDocumentModels() = default;
    IUICEbyDocumentModels(const IUICEbyDocumentModels&) = delete;
    IUICEbyDocumentModels& operator=(const IUICEbyDocumentModels&) = delete;
    virtual ~IUICEbyDocumentModels() = default;

    // "%d" of the selected index + 1, empty without selection.
    virtual void setDesignSelectorText(const std::string& text) = 0;
    virtual void resetStopLayerSelector() = 0;
    virtual void refreshStopLayerModels() = 0;
    virtual void refreshStopLayerModeText() = 0;
    // Can-delete, can-clone, has-multiple-stop-layers and has-design.
    virtual void refreshSelectionModels() = 0;
    // The information texts from the box and stitch count of the selection.
    virtual void writeInfoTexts(std::int32_t width, std::int32_t height, std::int32_t stitches) = 0;
    // Undo and redo counters, group and ungroup.
    virtual void notifyCounters() = 0;
    virtual void notifyHoopPosMode() = 0;
    // The current-thread brand model's cutting-tool state.
    virtual void setCuttingToolState(bool active) = 0;
};

} // namespace UICEby
