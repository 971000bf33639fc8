#pragma once

namespace PDCI {

class ITouchControl;

// The pointing-device control that owns the touch control. The simulator's
// screen is clicked with the mouse: no component registers one, and the
// touch calibration finds none.
class ITouchControlMGR {
public:
    virtual ~ITouchControlMGR() = default;

    // None when the device has no touch panel.
    virtual ITouchControl* getTouchControl() = 0;

    // None unless one registered (only tests do).
    static ITouchControlMGR* getInstance();
    static void registerInstance(ITouchControlMGR* manager);
    static void clearInstance(ITouchControlMGR* manager);
};

} // namespace PDCI
