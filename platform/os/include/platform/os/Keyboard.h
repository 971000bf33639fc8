#pragma once

namespace platform::os {

// Whether the PC keyboard's Ctrl key is held now: what setControlKeyHeld last
// set (false at start). The screen window sets it at every key it is told of;
// without a window nothing does.
bool isControlKeyHeld();
// Any thread.
void setControlKeyHeld(bool held);

} // namespace platform::os
