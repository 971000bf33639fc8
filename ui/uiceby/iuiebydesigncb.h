#pragma once

namespace UICEby {

// A listener of the combined-design document. Every operation does nothing
// unless a listener overrides it. The document does not own its listeners.
// UI thread.
class IUIEbyDesignCB {
public:
    IUIEbyDesignCB() = default;
    IUIEbyDesignCB(const IUIEbyDesignCB&) = delete;
    IUIEbyDesignCB& operator=(const IUIEbyDesignCB&) = delete;
    virtual ~IUIEbyDesignCB() = default;

    // The document refreshed its information models after a change.
    virtual void onDesignChanged(bool /*restartRedraw*/, int /*reason*/) {}
    // The current stitch moved; stitchDelta counts the needle-penetrating
    // stitches between the two, negative when moving back.
    virtual void onStitchSelected(int /*previousStitch*/, int /*selectedStitch*/, int /*stitchDelta*/) {}
    // The current stop layer (colour) changed.
    virtual void onStopLayerSelected(int /*previousLayer*/, int /*selectedLayer*/) {}
};

} // namespace UICEby
