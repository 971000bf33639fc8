/*
 * Creates the shaft control that fits the requested kind of work and owns it until it is released.
 * One control exists at a time, bound to the thread context that asked for it, and lookup and
 * release succeed just for that context. A mutex guards the control and its context, which are set
 * and cleared together.
 */
#include "drive/usc/cuppershaftcontrolmgr.h"

#include "drive/usc/cuppershaftcontrolemc.h"
#include "drive/usc/cuppershaftcontrolswc.h"
#include "drive/usc/cuppershaftcontrolvsr.h"
#include "drive/usc/cuppershaftcontrolvsrfreehand.h"
#include "drive/usc/cuppershaftcontrolzudavarev.h"
#include "drive/usc/cuppershaftoverlockfrontcovermanager.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <string>

namespace USC {

namespace {

    // The machine model whose sewing control is the overlock front-cover
    // manager.
    constexpr double kOverlockModel = 18.0;

    // A missing parameter or value gives false, so the standard sewing control is used. The
    // comparison can be exact because 18 has an exact floating-point representation.
    bool isOverlockModel()
    {
        PARI::CParameterPtr model = PARI::getParameter(PARI::ZEL_MODEL);
        if (!model)
            return false;
        PARI::CVariant* value = model->getValue(PARI::LAYER_TEMP);
        // A model published as a text counts as none.
        return value != nullptr && value->convertsTo(PARI::FLOAT) && value->getDouble() == kOverlockModel;
    }

    // The sewing charts are refined by derived classes, so their behaviour
    // starts once the control is whole; the others start themselves.
    template <class T> std::unique_ptr<T> started(std::unique_ptr<T> control)
    {
        control->startBehavior();
        return control;
    }

} // namespace

CUpperShaftControlMGR::~CUpperShaftControlMGR()
{
    // The control goes first, so that its destructor still finds the public parameters in place.
    mControl.reset();
    CUpperShaftControl::releasePublicParameters();
}

// Returns null while a control is held, even for the same context, so releaseControl has to come
// first. An unknown type also gives null and changes nothing. The constructors run under the lock
// and must not call back into the manager, since the mutex is not recursive.
USCI::IUpperShaftControl* CUpperShaftControlMGR::createControl(std::int32_t type, OMThread* context)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mControl)
        return nullptr;
    std::unique_ptr<USCI::IUpperShaftControl> control;
    switch (type) {
    case USCI::eControlSewing:
        if (isOverlockModel())
            control = started(std::make_unique<CUpperShaftOverlockFrontCoverManager>(context));
        else
            control = started(std::make_unique<CUpperShaftControlSWC>(context));
        break;
    case USCI::eControlStitchRegulator:
        control = std::make_unique<CUpperShaftControlVSR>(context);
        break;
    case USCI::eControlFreeHandStitchRegulator:
        control = started(std::make_unique<CUpperShaftControlVSRFreeHand>(context));
        break;
    case USCI::eControlEmbroidery:
        control = std::make_unique<CUpperShaftControlEMC>(context);
        break;
    case USCI::eControlPaintWork:
        control = std::make_unique<CUpperShaftControlZudavArev>(context);
        break;
    default:
        return nullptr;
    }
    // Stored only after construction has succeeded; an exception before this point leaves the
    // manager empty.
    mControl = std::move(control);
    mContext = context;
    return mControl.get();
}

// The manager keeps ownership: the pointer is valid until releaseControl or the manager's end.
// Another context gets null.
USCI::IUpperShaftControl* CUpperShaftControlMGR::getControl(OMThread* context)
{
    std::lock_guard<std::mutex> lock(mMutex);
    return context == mContext ? mControl.get() : nullptr;
}

// This form is not supported: it asserts and returns null whatever the arguments are.
USCI::IUpperShaftControl* CUpperShaftControlMGR::getControl(std::int32_t, OMThread*, bool)
{
    ZEL_ASSERT(false);
    return nullptr;
}

// Returns true only if a control was really destroyed. With none held, mContext is null, so a null
// context passes the first test and is turned away by the second. The control's destructor runs
// under the lock.
bool CUpperShaftControlMGR::releaseControl(OMThread* context)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (context != mContext)
        return false;
    mContext = nullptr;
    if (!mControl)
        return false;
    mControl.reset();
    return true;
}

} // namespace USC
