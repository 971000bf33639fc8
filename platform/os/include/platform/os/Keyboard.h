#pragma once

namespace platform::os {

// Whether the PC keyboard's Ctrl key is held now. The headless simulator has
// no keyboard of its own, so the answer is what setControlKeyHeld last set
// (false at start).
bool isControlKeyHeld();
// The screen window reports the key here; tests hold it by hand.
void setControlKeyHeld(bool held);

} // namespace platform::os
