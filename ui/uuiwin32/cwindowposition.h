#pragma once

#include "peg/PegTypes.h"

namespace UUIWin32 {

// The screen window's position, kept in the registry store.
class CWindowPosition {
public:
    static constexpr const char* kKeyPath = "Software\\Velmora\\Zel\\UUIWin32\\MainWindow";

    // Where a window of that client size opens: centred on the desktop (at
    // (20, 20) when the desktop is unknown), then each stored coordinate
    // that is a DWORD; negative coordinates become 0. A stored value of
    // another type is reported and that coordinate keeps the centred value.
    static PegPoint initial(const PegRect& desktop, int width, int height);
    // Writes both coordinates, as on every move of the window.
    static void store(int x, int y);
};

} // namespace UUIWin32
