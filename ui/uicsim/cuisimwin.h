#pragma once

#include "ui/uici/iuiwinadapter.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <cstdint>
#include <string>

namespace UIF {
class CUIFValueModel;
}

namespace UICSim {

class CUISimulation;
class CSimFabricObserver;
class CUISimActionEncoder;
class CUISimActionKey;
class CUISimActionOpenEbyStitchFolder;
class CUISimActionTerminate;
class CUISimModelContextHelp;
class CUISimModelKeyLED;

// The base of the simulator's control windows: a window adapter that is the
// screen window's window manager, bound to the panel behaviour.
class CUISimWin : public UICI::IUIWinAdapter, public UUII::IUUIWindowManager {
public:
    explicit CUISimWin(CUISimulation& simulation);
    ~CUISimWin() override;

    CUISimulation& getSimulation() { return mSimulation; }

    // Each a new object for the layout, without a reference yet.
    CUISimActionEncoder* createEncoderAction(std::uint16_t code, std::int32_t delta);
    CUISimActionKey* createKeyAction(std::uint16_t keyCode, bool pressed);
    CUISimActionOpenEbyStitchFolder* createOpenEmbroideryFolderAction();
    CUISimActionTerminate* createTerminateAction();
    CUISimModelKeyLED* createKeyLedModel(std::int32_t ledId);
    CUISimModelContextHelp* createContextHelpModel();
    // The behaviour's fabric observer (none once it ended) and its fabric
    // model, the same at every call.
    CSimFabricObserver* getFabricObserver();
    UIF::CUIFValueModel* getFabricModel();
    // A new model of the emulated item.
    UIF::CUIFValueModel* createItemModel(const std::string& itemName);

private:
    CUISimulation& mSimulation;
};

} // namespace UICSim
