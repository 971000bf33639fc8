/*
 * Derives one indicator value from two parameter adapters and a dismissed flag. create()
 * subscribes and takes a reference to the object itself; terminate() drops the adapters and that
 * reference. Adapter changes go straight on to the listeners, while setValue(0) sets the flag and
 * a publication of either parameter clears it.
 */
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"

#include "parameters/pari/paramids.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/cuiparameters.h"

namespace UICSew {

namespace {
    bool isOn(UICI::CUIParamAdapter* adapter)
    {
        // A parameter that is not visible counts as off, even with a value other than 0.
        return adapter != nullptr && adapter->isVisible() && adapter->getValue() != 0.0F;
    }
} // namespace

CUICSewModelIsManualSegmentFeatureActive::CUICSewModelIsManualSegmentFeatureActive(UICI::CUIParameters* parameters)
    : mParameters(parameters)
{
    if (mParameters == nullptr)
        TCSI::assertFailed("cuicsewmodelismanualsegmentfeatureactive", 56);
}

CUICSewModelIsManualSegmentFeatureActive::~CUICSewModelIsManualSegmentFeatureActive() { dropAdapters(); }

bool CUICSewModelIsManualSegmentFeatureActive::create()
{
    if (!mReady && mParameters != nullptr) {
        mReady = true;
        // Keeps the object alive until terminate(); mReady stops a second create() from taking
        // another reference.
        addRef();
        UIF::listenTo(mManual, mParameters->getParamAdapter(PARI::SEW_MANUAL_IS_ACTIVE), this);
        UIF::listenTo(mTapering, mParameters->getParamAdapter(PARI::SEW_TAPERING_IS_ACTIVE), this);
        listenToParameter(PARI::SEW_MANUAL_IS_ACTIVE, true);
        listenToParameter(PARI::SEW_TAPERING_IS_ACTIVE, true);
    }
    return true;
}

void CUICSewModelIsManualSegmentFeatureActive::terminate()
{
    if (!mReady)
        return;
    mReady = false;
    // The receiver stays subscribed: a later publication still ends a
    // dismissal.
    dropAdapters();
    // Comes last, since it may delete the object.
    release();
}

void CUICSewModelIsManualSegmentFeatureActive::dropAdapters()
{
    UIF::stopListening(mManual, this);
    UIF::stopListening(mTapering, this);
}

float CUICSewModelIsManualSegmentFeatureActive::getValue()
{
    if (mDismissed)
        return 0.0F;
    // Tapering is asked first, so 2 results when both are on.
    if (isOn(mTapering))
        return 2.0F;
    return isOn(mManual) ? 1.0F : 0.0F;
}

void CUICSewModelIsManualSegmentFeatureActive::setValue(float value)
{
    if (value != 0.0F)
        return;
    mDismissed = true;
    notifyListeners();
}

void CUICSewModelIsManualSegmentFeatureActive::onMessage(const PARI::CMsgPARParameterChanged& /*message*/)
{
    if (!mDismissed)
        return;
    // The published value is not looked at, so even an unchanged one ends the dismissal.
    mDismissed = false;
    notifyListeners();
}

} // namespace UICSew
