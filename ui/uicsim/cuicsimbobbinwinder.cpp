/*
 * Tops up the fill level item by one step per timer tick. Both item models report to modelChanged,
 * which alone decides whether the timer runs; a tick only asks for a higher level.
 */
#include "ui/uicsim/cuicsimbobbinwinder.h"

#include "ui/uicsim/cuicsimmodelpfeitem.h"

#include <algorithm>

namespace UICSim {

CUICSimBobbinWinder::CUICSimBobbinWinder()
    : mFillLevelModel(new CUICSimModelPFEItem("BobbinWinderFillLevel"))
    , mMotorModel(new CUICSimModelPFEItem("BobbinWinderMotor"))
{
    for (CUICSimModelPFEItem* model : { mFillLevelModel, mMotorModel }) {
        model->addRef();
        model->addListener(this);
    }
}

CUICSimBobbinWinder::~CUICSimBobbinWinder()
{
    stopTimer();
    for (CUICSimModelPFEItem* model : { mFillLevelModel, mMotorModel }) {
        // Stop listening first: the model may live on after the release if others hold it.
        model->removeListener(this);
        model->release();
    }
}

void CUICSimBobbinWinder::modelChanged()
{
    // An empty bobbin, level 0, is never filled.
    if (mFillLevelModel->getValue() > 0.0F && mMotorModel->getValue() > mMotorModel->getMin()) {
        // Every new level comes back here, so a running timer is left alone.
        if (!mFillTimerRunning) {
            startTimerCyclic(kFillPeriodMs);
            mFillTimerRunning = true;
        }
        return;
    }
    stopTimer();
    mFillTimerRunning = false;
}

// The emulator's report of the new level calls modelChanged again.
void CUICSimBobbinWinder::onMessage(const MSGI::CMsgTimer& /*tick*/)
{
    const double level = static_cast<double>(mFillLevelModel->getValue()) + kFillStep;
    // From 0.9 the step gives 1.1, held at 1.0.
    mFillLevelModel->setValue(static_cast<float>(std::min(1.0, level)));
}

} // namespace UICSim
