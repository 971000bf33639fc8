#pragma once

namespace PDCI {

// The touch control that calibrates the touch screen. The simulator's
// screen is clicked with the mouse: no touch control registers, and the
// touch calibration finds none.
class ITouchControlMGR {
public:
    virtual ~ITouchControlMGR() = default;

    // None in this program.
    static ITouchControlMGR* getInstance();
};

} // namespace PDCI
