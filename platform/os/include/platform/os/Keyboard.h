#pragma once

namespace platform::os {

// Whether the PC keyboard's Ctrl key is held now. The headless simulator has
// no keyboard of its own, so the answer is what setControlKeyHeld last set
// (false at start).
bool isControlKeyHeld();
// Tests hold the key by hand; nothing reports the PC's key yet.
void setControlKeyHeld(bool held);

} // namespace platform::os
