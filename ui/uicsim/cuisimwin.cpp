/*
 * Supplies a screen layout with the actions and models it binds, tied to one simulation that is
 * held by reference and so has to outlive the window. The create functions allocate at each call
 * and keep no pointer, so the receiver takes charge of the object. The fabric observer and its
 * model differ: they are only looked up through the simulation.
 */
#include "ui/uicsim/cuisimwin.h"

#include "ui/uicsim/csimfabricobserver.h"
#include "ui/uicsim/cuicsimmodelpfeitem.h"
#include "ui/uicsim/cuisimactions.h"
#include "ui/uicsim/cuisimmodelcontexthelp.h"
#include "ui/uicsim/cuisimpanelactions.h"
#include "ui/uicsim/cuisimulation.h"

namespace UICSim {

CUISimWin::CUISimWin(CUISimulation& simulation)
    : mSimulation(simulation)
{
}

CUISimWin::~CUISimWin() = default;

CUISimActionEncoder* CUISimWin::createEncoderAction(std::uint16_t code, std::int32_t delta)
{
    return new CUISimActionEncoder(code, delta);
}

CUISimActionKey* CUISimWin::createKeyAction(std::uint16_t keyCode, bool pressed)
{
    return new CUISimActionKey(keyCode, pressed);
}

CUISimActionOpenEbyStitchFolder* CUISimWin::createOpenEmbroideryFolderAction()
{
    return new CUISimActionOpenEbyStitchFolder();
}

CUISimActionTerminate* CUISimWin::createTerminateAction() { return new CUISimActionTerminate(); }

CUISimModelKeyLED* CUISimWin::createKeyLedModel(std::int32_t ledId) { return new CUISimModelKeyLED(ledId); }

CUISimModelContextHelp* CUISimWin::createContextHelpModel() { return new CUISimModelContextHelp(); }

CSimFabricObserver* CUISimWin::getFabricObserver() { return mSimulation.getFabricObserver(); }

UIF::CUIFValueModel* CUISimWin::getFabricModel()
{
    // Null before the simulation's create() and after its termination; the null is passed on, not
    // dereferenced.
    CSimFabricObserver* observer = getFabricObserver();
    return observer != nullptr ? observer->getFabricModel() : nullptr;
}

UIF::CUIFValueModel* CUISimWin::createItemModel(const std::string& itemName)
{
    return new CUICSimModelPFEItem(itemName);
}

} // namespace UICSim
