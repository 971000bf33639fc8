/*
 * Owns the foot detection and the parameter-set loader and passes the subsystem steps on to both.
 * The steps have to come in order: create makes the two objects, resolve and read return false
 * without them, and initialise and start simply skip a missing one.
 */
#include "axes/pfrostra2/cpfrecognitionmgr.h"

#include "axes/pfrostra2/cpresserfootiddetection.h"
#include "axes/pfrostra2/cpresserfootloader.h"
#include "frame/sym/csubsysteminstance.h"

namespace PFROstra2 {

namespace {

    SYM::CSubSystemInstance<CPFRecognitionMGR> gInstance;

} // namespace

CPFRecognitionMGR::CPFRecognitionMGR() = default;

CPFRecognitionMGR::~CPFRecognitionMGR()
{
    // Both parts go before the registration is cleared, so a registered manager can still be found
    // while they are destroyed.
    mDetection.reset();
    mLoader.reset();
    gInstance.clear(this);
}

void CPFRecognitionMGR::registerInstance(CPFRecognitionMGR* manager) { gInstance.set(manager); }

CPFRecognitionMGR* CPFRecognitionMGR::getInstance() { return gInstance.get(); }

void CPFRecognitionMGR::doCreateSubSystem()
{
    mDetection = std::make_unique<CPresserFootIdDetection>(getThread());
    mLoader = std::make_unique<CPresserFootLoader>();
}

bool CPFRecognitionMGR::doResolveRelations()
{
    if (mDetection == nullptr || mLoader == nullptr)
        return false;
    // The detection's result is kept aside so that the loader resolves its relations even when the
    // detection failed.
    const bool detection = mDetection->resolveRelations();
    return mLoader->resolveRelations() && detection;
}

bool CPFRecognitionMGR::doReadConfiguration()
{
    if (mDetection == nullptr || mLoader == nullptr)
        return false;
    const bool detection = mDetection->readConfiguration();
    return mLoader->readConfiguration() && detection;
}

void CPFRecognitionMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    if (mDetection != nullptr)
        mDetection->initialize(token);
    if (mLoader != nullptr)
        mLoader->initialize(token);
}

void CPFRecognitionMGR::doStart()
{
    if (mLoader != nullptr)
        mLoader->start();
}

void CPFRecognitionMGR::doTerminate() { mDetection.reset(); }

} // namespace PFROstra2
