/*
 * Holds the panel's fabric observer, bobbin winder and two sensors from create() until
 * terminateChildren(). Before and after that span the getters return null, so callers have to
 * check. Parameter messages and the initialise and deinitialise steps do no work of their own
 * here.
 */
#include "ui/uicsim/cuisimulation.h"

#include "ui/uicsim/csimfabricobserver.h"
#include "ui/uicsim/cuicsimbobbinwinder.h"
#include "ui/uicsim/cuicsimsensor.h"

namespace UICSim {

CUISimulation::CUISimulation(OMThread* thread)
    : UICI::IUISubApp(thread)
{
}

CUISimulation::~CUISimulation() = default;

bool CUISimulation::create()
{
    mFabricObserver = std::make_unique<CSimFabricObserver>();
    mBobbinWinder = std::make_unique<CUICSimBobbinWinder>();
    mFeedDog = std::make_unique<CUICSimSensor>(CUICSimSensor::kFeedDog);
    mBobbinWinderSwitch = std::make_unique<CUICSimSensor>(CUICSimSensor::kBobbinWinder);
    return true;
}

void CUISimulation::terminateChildren()
{
    mFabricObserver.reset();
    mBobbinWinder.reset();
    mFeedDog.reset();
    mBobbinWinderSwitch.reset();
    // The panel's own objects are gone before the base class ends its part.
    UICI::IUISubApp::terminateChildren();
}

void CUISimulation::onMessage(const PARI::CMsgPARParameterChanged& /*message*/) {}

// The panel has no child things: the token is let go, which confirms.
void CUISimulation::doInitialize(UICI::CUIConfirmationTokenPtr /*token*/) {}

void CUISimulation::doDeinitialize(UICI::CUIConfirmationTokenPtr /*token*/) {}

} // namespace UICSim
