#pragma once

#include "ui/uici/iuiwinadapter.h"
#include "ui/uuii/iuuiwindowmanager.h"

namespace UICSim {

class CUISimulation;

// The base of the simulator's control windows: a window adapter that is the
// screen window's window manager, bound to the panel behaviour.
class CUISimWin : public UICI::IUIWinAdapter, public UUII::IUUIWindowManager {
public:
    explicit CUISimWin(CUISimulation& simulation);
    ~CUISimWin() override;

    CUISimulation& getSimulation() { return mSimulation; }

private:
    CUISimulation& mSimulation;
};

} // namespace UICSim
