/*
 * Reports as 1 or 0 whether the length control parameter is visible through its adapter, and
 * passes changes of two adapters on to its listeners. create() attaches to the adapters and
 * terminate() lets go of them.
 */
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"

namespace UICSew {

CUICSewModelHasLengthControlFeature::CUICSewModelHasLengthControlFeature(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    if (mParameters == nullptr)
        TCSI::assertFailed("cuicsewmodelhaslengthcontrolfeature", 46);
}

CUICSewModelHasLengthControlFeature::~CUICSewModelHasLengthControlFeature() { dropAdapters(); }

bool CUICSewModelHasLengthControlFeature::create()
{
    // Without a parameter table the model stays unready, create() still returns true and the value
    // stays 0.
    if (!mReady && mParameters != nullptr) {
        mReady = true;
        addRef();
        UIF::listenTo(mLengthControlMode, mParameters->getParamAdapter(PARI::SEW_LENGTH_CONTROL_MODE), this);
        // getValue() never reads this adapter; it is held only so that its changes reach
        // modelChanged().
        UIF::listenTo(mStitchCounter, mParameters->getParamAdapter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE), this);
    }
    return true;
}

void CUICSewModelHasLengthControlFeature::terminate()
{
    if (!mReady)
        return;
    mReady = false;
    dropAdapters();
    // Gives back the reference from create() and may destroy this object, so nothing may follow
    // it.
    release();
}

void CUICSewModelHasLengthControlFeature::dropAdapters()
{
    UIF::stopListening(mLengthControlMode, this);
    UIF::stopListening(mStitchCounter, this);
}

float CUICSewModelHasLengthControlFeature::getValue()
{
    return mLengthControlMode != nullptr && mLengthControlMode->isVisible() ? 1.0F : 0.0F;
}

} // namespace UICSew
