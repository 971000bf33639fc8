/*
 * Converts another model's value into a signed percentage and passes on its changes.
 * modelChanged() computes the target and shows it at once or starts a timer, whose ticks then move
 * the shown value there.
 */
#include "ui/uicutil/cuimodelmodifiedpercentage.h"

#include "trace/tcsi/tcsiassert.h"

namespace UICUtil {

CUIModelModifiedPercentage::CUIModelModifiedPercentage(UIF::CUIFValueModel* model, bool animate)
    : mAnimate(animate)
{
    if (model == nullptr) {
        TCSI::assertFailed("cuimodelmodifiedpercentage", __LINE__);
        return;
    }
    UIF::listenTo(mModel, model, this);
    mShown = mTarget = percentageOf(*mModel);
}

CUIModelModifiedPercentage::~CUIModelModifiedPercentage() { UIF::stopListening(mModel, this); }

// With minimum 0, default 50 and maximum 150, a value of 75 gives 25 and a value of 40 gives -20.
float CUIModelModifiedPercentage::percentageOf(UIF::CUIFValueModel& model)
{
    const float d = model.getDefault();
    const float v = model.getValue();
    if (v > d) {
        const float range = model.getMax() - d;
        return range > 0.0F ? (v - d) * 100.0F / range : 100.0F;
    }
    if (v < d) {
        const float range = d - model.getMin();
        return range > 0.0F ? -(d - v) * 100.0F / range : -100.0F;
    }
    return 0.0F;
}

bool CUIModelModifiedPercentage::isSelected() { return mModel != nullptr && mModel->isSelected(); }

bool CUIModelModifiedPercentage::isVisible() { return mModel != nullptr && mModel->isVisible(); }

void CUIModelModifiedPercentage::modelChanged()
{
    if (mModel == nullptr)
        return;
    mShown = mTarget = percentageOf(*mModel);
    // A change during a running count jumps straight to the new target; the next tick then ends
    // the count.
    if (mAnimate && !isArmed()) {
        mAnimate = false;
        mShown = 0.0F;
        startTimerCyclic(kStepMs);
    }
    notifyListeners();
}

void CUIModelModifiedPercentage::onMessage(const MSGI::CMsgTimer&)
{
    const bool rising = mTarget > mShown;
    mShown += rising ? kStep : -kStep;
    // Stops an overshoot: a target of 12 shows 5, 10, then 12.
    if (rising ? mShown >= mTarget : mShown <= mTarget) {
        mShown = mTarget;
        stopTimer();
        mAnimate = true;
    }
    notifyListeners();
}

} // namespace UICUtil
