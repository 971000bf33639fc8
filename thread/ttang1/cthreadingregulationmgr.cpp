/*
 * Builds the four parts of the thread-tension subsystem, takes them through configuration and
 * calibration, and takes them down in the order their references demand. The dynamic tension is
 * built on the stepper handler, so the handler is created before it and outlives it or is released
 * from it first. Steps check the parts for null, since termination and a missing calibration
 * configuration remove some of them.
 */
#include "thread/ttang1/cthreadingregulationmgr.h"

#include "thread/ttang1/cdynamicthreadtension.h"
#include "thread/ttang1/ctensioncalibration.h"
#include "thread/ttang1/cthreadhandler.h"
#include "thread/ttang1/cttahandler.h"

namespace TTANG1 {

CThreadingRegulationMGR::CThreadingRegulationMGR() = default;

CThreadingRegulationMGR::~CThreadingRegulationMGR()
{
    mCalibration.reset();
    mThreadHandler.reset();
    // The dynamic tension calls the handler.
    mDynamic.reset();
    mHandler.reset();
    clearInstance(this);
}

void CThreadingRegulationMGR::doCreateSubSystem()
{
    mHandler = std::make_unique<CTTAHandler>(getThread());
    mDynamic = std::make_unique<CDynamicThreadTension>(*mHandler);
    mThreadHandler = std::make_unique<CThreadHandler>();
    mCalibration = std::make_unique<CTensionCalibration>(getThread());
    mCalibration->createConfiguration();
}

bool CThreadingRegulationMGR::doReadConfiguration()
{
    // Both reads get their own variable, so a failure of the first does not skip the second.
    const bool handler = mHandler != nullptr && mHandler->readConfiguration();
    const bool dynamic = mDynamic != nullptr && mDynamic->readConfiguration();
    // Dropped before the points are sent, so without a loaded calibration nothing is sent below;
    // the result does not depend on it.
    if (mCalibration != nullptr && !mCalibration->isConfigurationLoaded())
        mCalibration.reset();
    if (mHandler != nullptr && mCalibration != nullptr) {
        TCalibrationPoints points {};
        mHandler->getCalibrationPoints(points);
        const TPointWeights weights = mCalibration->getApparatusWeights();
        send(points, weights);
    }
    return handler && dynamic;
}

void CThreadingRegulationMGR::doInitialize(SYMI::CConfirmationTokenPtr) {}

void CThreadingRegulationMGR::doCalibrate(SYMI::CConfirmationTokenPtr token)
{
    // Both parts get the token: the handler keeps it until a command ends, the thread handler only
    // during its load.
    if (mHandler != nullptr)
        mHandler->calibrate(token);
    if (mThreadHandler != nullptr)
        mThreadHandler->loadThread(token);
}

void CThreadingRegulationMGR::doTerminate()
{
    // The dynamic tension lives on and must not reach the ended handler.
    if (mDynamic != nullptr)
        mDynamic->releaseHandler();
    mHandler.reset();
    mThreadHandler.reset();
}

OMThread* getManagerThread()
{
    TTAI::IThreadTensionAdjustmentMGR* manager = TTAI::IThreadTensionAdjustmentMGR::getInstance();
    return manager != nullptr ? manager->getThread() : nullptr;
}

} // namespace TTANG1
