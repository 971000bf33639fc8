#include "ui/uicsim/cuisimwin.h"

#include "ui/uicsim/cuisimulation.h"

namespace UICSim {

CUISimWin::CUISimWin(CUISimulation& simulation)
    : mSimulation(simulation)
{
}

CUISimWin::~CUISimWin() = default;

} // namespace UICSim
