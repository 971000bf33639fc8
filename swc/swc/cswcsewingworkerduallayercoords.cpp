/*
 * Carries out the worker operations by passing them to the parts it owns: stitch, tie-up and
 * clutch requests go to the coordinate distributor, LMS waiting and the window receiver to the
 * clock generator, ranges and axis selection to the axis server. The parts build on each other, as
 * the distributor is made with the axes and the clock generator with the distributor. Silent mode
 * and the start involve both distributor and clock generator, and there the order or the
 * evaluation of both calls matters.
 */
#include "swc/swc/cswcsewingworkerduallayercoords.h"

#include "frame/ossi/ossiassert.h"
#include "oxf/OMThread.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcclockgenerator.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/swc/iswccoorddistributor.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/ctimetrace.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

// Takes over the axis server, which may be null, and makes the other two parts. The controller is
// kept by reference and has to outlive the worker.
CSwcSewingWorkerDualLayerCoords::CSwcSewingWorkerDualLayerCoords(CSwcConfiguration& configuration,
    ISewingController& controller, const CDistributorFactory& makeDistributor, std::unique_ptr<CSwcAxisServer> axes)
    : mConfiguration(configuration)
    , mController(controller)
    , mAxes(std::move(axes))
{
    // The thread that constructs the worker is the one given to both parts, so the place of
    // construction matters.
    OMThread* thread = OMThread::current();
    if (makeDistributor)
        mDistributor = makeDistributor(controller, thread, mAxes.get());
    // An empty factory, or one that returns null, ends here. Most operations below use the
    // distributor without a test; doReadConfiguration() and doStartBehavior() are the ones that
    // answer false without it.
    ZEL_ASSERT(mDistributor != nullptr);
    // The clock generator is made on top of the distributor, so a missing distributor means that
    // both are missing and both asserts report.
    if (mDistributor != nullptr)
        mClock = std::make_unique<CSwcClockGenerator>(&controller, mDistributor.get(), thread);
    ZEL_ASSERT(mClock != nullptr);
}

CSwcSewingWorkerDualLayerCoords::~CSwcSewingWorkerDualLayerCoords()
{
    // The clock generator was given a plain pointer to the distributor and must go first. The axis
    // server, whose pointer the distributor factory received, is released after this body together
    // with the other members.
    mClock.reset();
    mDistributor.reset();
}

bool CSwcSewingWorkerDualLayerCoords::doReadConfiguration()
{
    return mDistributor != nullptr && mDistributor->doReadConfiguration();
}

bool CSwcSewingWorkerDualLayerCoords::doStartBehavior()
{
    // Two separate results, because a single && over both calls would skip the clock generator as
    // soon as the distributor refuses. With false and true both have been tried and the answer is
    // false.
    const bool distributor = mDistributor != nullptr && mDistributor->startBehavior();
    const bool clock = mClock != nullptr && mClock->startBehavior();
    return distributor && clock;
}

bool CSwcSewingWorkerDualLayerCoords::getRangeOfFabricFeedX(CSwcAxisRange& range)
{
    // A missing axis server is treated like a missing axis: rangeOf() gets null and answers false.
    return rangeOf(mAxes != nullptr ? mAxes->getFabricFeedXAxis() : nullptr, range);
}

bool CSwcSewingWorkerDualLayerCoords::getRangeOfFabricFeedY(CSwcAxisRange& range)
{
    return rangeOf(mAxes != nullptr ? mAxes->getFabricFeedYAxis() : nullptr, range);
}

bool CSwcSewingWorkerDualLayerCoords::getRangeOfNeedlePositionX(CSwcAxisRange& range)
{
    return rangeOf(mAxes != nullptr ? mAxes->getNeedlePositionXAxis() : nullptr, range);
}

// True says that the axis exists, not that its device is available; isAvailable() is not asked
// here.
bool CSwcSewingWorkerDualLayerCoords::rangeOf(CSwcLogicalAxis* axis, CSwcAxisRange& range)
{
    if (axis == nullptr)
        return false;
    axis->getMinMm(range.mMinMm);
    // The lower end of the neutral zone goes into the origin field and the upper end into the zero
    // field, here in mm and below in steps. Swapping the two would still compile.
    axis->getNeutralLowerMm(range.mOriginMm);
    axis->getNeutralUpperMm(range.mZeroMm);
    axis->getMaxMm(range.mMaxMm);
    axis->getMinSteps(range.mMinSteps);
    axis->getNeutralLowerSteps(range.mOriginSteps);
    axis->getNeutralUpperSteps(range.mZeroSteps);
    axis->getMaxSteps(range.mMaxSteps);
    return true;
}

bool CSwcSewingWorkerDualLayerCoords::doForcedFeedStep(bool reset) { return mDistributor->doForcedFeedStep(reset); }
void CSwcSewingWorkerDualLayerCoords::doDisableAxisMoves() { mDistributor->doDisableAxisMoves(); }
void CSwcSewingWorkerDualLayerCoords::doEnableAxisMoves() { mDistributor->doEnableAxisMoves(); }

// The clock generator falls silent first and, in doExitSilentMode(), returns last. The
// distributor's silent phase thus lies within that of the clock generator, and reversing either
// pair would break this nesting.
void CSwcSewingWorkerDualLayerCoords::doEnterSilentMode()
{
    mClock->toEnterSilentMode();
    mDistributor->toEnterSilentMode();
}

void CSwcSewingWorkerDualLayerCoords::doExitSilentMode()
{
    mDistributor->toExitSilentMode();
    mClock->toExitSilentMode();
}

void CSwcSewingWorkerDualLayerCoords::doRegisterCB() { mClock->registerWindowReceiver(); }
void CSwcSewingWorkerDualLayerCoords::doUnregisterCB() { mClock->unregisterWindowReceiver(); }

// The parameter id goes through unchanged, including the -1 for an update that no parameter
// caused.
void CSwcSewingWorkerDualLayerCoords::doUpdateCurrentStitch(std::int32_t parameterId, bool immediately)
{
    if (immediately)
        mDistributor->updateCurrentStitchImmediately(parameterId);
    else
        mDistributor->updateCurrentStitch(parameterId);
}

void CSwcSewingWorkerDualLayerCoords::doUpdatePresserFootPressure(float pressure)
{
    mDistributor->updatePresserFootPressure(pressure);
}

void CSwcSewingWorkerDualLayerCoords::doUpdateThreadTension() { mDistributor->updateThreadTension(); }
void CSwcSewingWorkerDualLayerCoords::doUpdateUpperFeedY() { mDistributor->updateUpperFeedY(); }

void CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()
{
    // Has to be a named object: it lives to the end of the method and so spans the distributor
    // call, whereas a temporary would be gone before it.
    TCSI::CTimeTrace timer(getTimeTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault,
        "SWC::CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()");
    mDistributor->toSWCStartCurrentCombination();
}

// Without an axis server the answer is a plain false; unlike the base, nothing is traced or
// reported.
bool CSwcSewingWorkerDualLayerCoords::doPrepareSewingMode() { return mAxes != nullptr && mAxes->selectAxesForSewing(); }

bool CSwcSewingWorkerDualLayerCoords::doPrepareVSRSewingMode()
{
    return mAxes != nullptr && mAxes->selectAxesForVSRModes();
}

// Free-hand sewing uses the same axis selection, so a change to doPrepareVSRSewingMode() affects
// both modes.
bool CSwcSewingWorkerDualLayerCoords::doPrepareVSRFreeHandSewingMode() { return doPrepareVSRSewingMode(); }

bool CSwcSewingWorkerDualLayerCoords::hasFabricFeedX()
{
    CSwcLogicalAxis* axis = mAxes != nullptr ? mAxes->getFabricFeedXAxis() : nullptr;
    // Asked anew on each call, since availability can change: a CSwcParameterAxis, for one,
    // becomes available once its parameter is published.
    return axis != nullptr && axis->isAvailable();
}

bool CSwcSewingWorkerDualLayerCoords::hasNeedleBarClutch()
{
    CSwcLogicalAxis* axis = mAxes != nullptr ? mAxes->getNeedleBarClutchAxis() : nullptr;
    return axis != nullptr && axis->isAvailable();
}

std::int32_t CSwcSewingWorkerDualLayerCoords::queryCommandSupplier() { return mDistributor->queryCommandSupplier(); }
bool CSwcSewingWorkerDualLayerCoords::isInTriggerWindow() { return mDistributor->isInTriggerWindow(); }
bool CSwcSewingWorkerDualLayerCoords::isTieUpRequested() { return mDistributor->isTieUpRequested(); }
bool CSwcSewingWorkerDualLayerCoords::doFinishTieUp() { return mDistributor->doFinishTieUp(); }

void CSwcSewingWorkerDualLayerCoords::notifyStitchPatternParameter(PARI::CParameterPtr parameter)
{
    mDistributor->notifyStitchPatternParameter(std::move(parameter));
}

void CSwcSewingWorkerDualLayerCoords::updateClutchInvolvement() { mDistributor->updateClutchInvolvement(); }
void CSwcSewingWorkerDualLayerCoords::requestLMSReset() { mDistributor->requestLMSReset(); }
void CSwcSewingWorkerDualLayerCoords::refreshClutchInvolvement() { mDistributor->refreshClutchInvolvement(); }
// The position is dropped, as the distributor's notice takes no argument.
void CSwcSewingWorkerDualLayerCoords::notifyImmediatelyBeforeStart(std::int32_t)
{
    mDistributor->notifyImmediatelyBeforeStart();
}

bool CSwcSewingWorkerDualLayerCoords::setClutchInvolvementEnabled(bool enabled)
{
    return mDistributor->setClutchInvolvementEnabled(enabled);
}

void CSwcSewingWorkerDualLayerCoords::setClutchRequest(bool request) { mDistributor->setClutchRequest(request); }

// The one operation that goes back to the controller instead of to an owned part.
bool CSwcSewingWorkerDualLayerCoords::notifyProcessorPosition(std::int32_t value)
{
    return mController.notifyProcessorPosition(value);
}

bool CSwcSewingWorkerDualLayerCoords::applyThreadTensionStrategies(PARI::CParameterPtr parameter)
{
    return mDistributor->applyThreadTensionStrategies(std::move(parameter));
}

bool CSwcSewingWorkerDualLayerCoords::setFullFabricFeedXRange(bool full)
{
    return mDistributor->setFullFabricFeedXRange(full);
}

void CSwcSewingWorkerDualLayerCoords::passToCommandSupplier(std::int32_t argument)
{
    mDistributor->passToCommandSupplier(argument);
}

void CSwcSewingWorkerDualLayerCoords::setBaseAxisFlag(bool flag) { mDistributor->setBaseAxisFlag(flag); }

// done and request have the same type, so the compiler would not notice if they were exchanged;
// the distributor expects them in this order, between the two integers.
bool CSwcSewingWorkerDualLayerCoords::insertSecuringStitches(
    std::int32_t first, PARI::CParameterPtr done, PARI::CParameterPtr request, std::int32_t second)
{
    return mDistributor->insertSecuringStitches(first, std::move(done), std::move(request), second);
}

void CSwcSewingWorkerDualLayerCoords::insertSecuringStitchAtNeedle(std::int32_t argument)
{
    mDistributor->insertSecuringStitchAtNeedle(argument);
}

void CSwcSewingWorkerDualLayerCoords::insertTieUpCommand() { mDistributor->insertTieUpCommand(); }
void CSwcSewingWorkerDualLayerCoords::releaseTieUpStitches() { mDistributor->releaseTieUpStitches(); }
void CSwcSewingWorkerDualLayerCoords::resetNeedleBarClutch() { mDistributor->resetNeedleBarClutch(); }

void CSwcSewingWorkerDualLayerCoords::releaseConfiguredTieUpStitches(std::int32_t value)
{
    mDistributor->releaseConfiguredTieUpStitches(value);
}

void CSwcSewingWorkerDualLayerCoords::applyNeedleBarClutch() { mDistributor->applyNeedleBarClutch(); }

void CSwcSewingWorkerDualLayerCoords::setVSRInsertSecuringStitchesIsActive(bool active)
{
    mDistributor->setVSRInsertSecuringStitchesIsActive(active);
}

void CSwcSewingWorkerDualLayerCoords::setMyWaitForLMS(bool wait) { mClock->setMyWaitForLMS(wait); }

void CSwcSewingWorkerDualLayerCoords::setNeedleBarClutchState(bool state)
{
    // Without an available clutch the request is dropped silently. resetNeedleBarClutch() and
    // applyNeedleBarClutch() make no such test and always reach the distributor.
    if (hasNeedleBarClutch())
        mDistributor->setNeedleBarClutchState(state);
}

bool CSwcSewingWorkerDualLayerCoords::selectStitchTypeShifter(PARI::CParameterPtr parameter)
{
    return mDistributor->selectStitchTypeShifter(std::move(parameter));
}

bool CSwcSewingWorkerDualLayerCoords::selectStitchPatternShifter(PARI::CParameterPtr parameter)
{
    return mDistributor->selectStitchPatternShifter(std::move(parameter));
}

void CSwcSewingWorkerDualLayerCoords::requestTieUp() { mDistributor->requestTieUp(); }

bool CSwcSewingWorkerDualLayerCoords::prepareCurrentStitchUpdate()
{
    return mDistributor->prepareCurrentStitchUpdate();
}

void CSwcSewingWorkerDualLayerCoords::setCommandSupplierFlag(std::int32_t value)
{
    mDistributor->setCommandSupplierFlag(value);
}

// Goes to the same part as setMyWaitForLMS(), so the wait and the arrival of the value meet in the
// clock generator.
void CSwcSewingWorkerDualLayerCoords::valueFromLMSReceived() { mClock->toValueFromLMSReceived(); }

void CSwcSewingWorkerDualLayerCoords::handleRestartSegment(std::int32_t position)
{
    TCSI::CTimeTrace timer(getTimeTraceArea(), TCSI::eTraceInfo, TCSI::eKindDefault,
        "SWC::CSwcSewingWorkerDualLayerCoords::handleRestartSegment()");
    mDistributor->restartSegment(position);
}

void CSwcSewingWorkerDualLayerCoords::setCombinationMode(bool on) { mDistributor->setCombinationMode(on); }

void CSwcSewingWorkerDualLayerCoords::setMaxDifferenceCoords(const CSwcMaxDifferenceCoords& extents, bool force)
{
    mDistributor->setMaxDifferenceCoords(extents, force);
}

// Fixes force to false for callers that have just the extents. It calls the distributor directly,
// so anything added to setMaxDifferenceCoords() above would not apply here.
void CSwcSewingWorkerDualLayerCoords::setMaxDifferenceCoordsUnforced(const CSwcMaxDifferenceCoords& extents)
{
    mDistributor->setMaxDifferenceCoords(extents, false);
}

} // namespace SWC
