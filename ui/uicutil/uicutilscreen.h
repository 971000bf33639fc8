#pragma once

class PegThing;

namespace UUII {
class IUUIWindowManager;
}

namespace UICUtil {

// The screen's window manager: the UI subsystem's, else the default one.
UUII::IUUIWindowManager& getScreenWindowManager();
// Its root window, which popups open on.
PegThing* getScreenRoot();

} // namespace UICUtil
