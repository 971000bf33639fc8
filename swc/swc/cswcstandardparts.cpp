/*
 * Builds the stitch manager and mode changer for a sewing controller manager and picks the
 * concrete classes for parts a sewing controller asks for. makeStandardSwcParts hands makeSwcParts
 * a factory, the mode changer takes it, and a controller built through it receives a parts object
 * made for it alone. Beside these plain makers, prepareMode holds the real logic: it brings one
 * controller into a sewing mode in a fixed order, from callbacks through stop control, virtual
 * functions and the combination to the axes. Stitch manager, processor, drive and worker may each
 * be null there, and their steps are then skipped.
 */
#include "swc/swc/cswcstandardparts.h"

#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/csewingcontroller.h"
#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcmaindrivecomposition.h"
#include "swc/swc/cswcfunctionchaincontroller.h"
#include "swc/swc/cswclmssensorcb.h"
#include "swc/swc/cswclmsupdater.h"
#include "swc/swc/cswcoperations.h"
#include "swc/swc/cswcsewingworkerduallayercoords.h"
#include "swc/swc/cswcstitchsnapshot.h"
#include "swc/swc/iswccoorddistributor.h"
#include "swc/swc/cswcmsgbusclient.h"
#include "swc/swc/cswcneedlepositionxobserver.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <utility>

namespace SWC {

CSwcParts makeSwcParts(
    CSewingControllerMGR& manager, OMThread* thread, const CSwcModeChanger::CControllerFactory& makeController)
{
    CSwcParts parts;
    // The mode changer needs the raw pointer, so the manager stays in a local until that object is
    // made; after the move, get() would return null. Moving the owner leaves the object at its
    // address, so the pointer handed over remains valid.
    auto stitchManager = std::make_unique<CStitchManager>(thread);
    parts.mModeChanger
        = std::make_unique<CSwcModeChanger>(manager.getName(), stitchManager.get(), &manager, thread, makeController);
    parts.mStitchManager = std::move(stitchManager);
    return parts;
}

CSwcParts makeStandardSwcParts(CSewingControllerMGR& manager, OMThread* thread)
{
    return makeSwcParts(manager, thread,
        [](const std::string& name, CStitchManager* stitchManager,
            CSewingControllerMGR* owner) -> std::unique_ptr<ISewingController> {
            // The lambda captures nothing, so it can be called after this function has returned.
            // Each call makes a new parts object and passes its ownership on, so two controllers
            // never share one.
            return CSewingController::create(
                name, stitchManager, owner, std::make_unique<CSwcStandardControllerParts>());
        });
}

std::unique_ptr<ISwcCombinationStarter> CSwcStandardControllerParts::createCombinationStarter(
    ISewingController& controller, OMThread* thread)
{
    return std::make_unique<CSwcCombinationStarter>(&controller, thread);
}

std::unique_ptr<ISwcMsgBusClient> CSwcStandardControllerParts::createMsgBusClient(OMThread* thread)
{
    return std::make_unique<CSwcMsgBusClient>(thread);
}

std::unique_ptr<ASwcObject> CSwcStandardControllerParts::createNeedlePositionXObserver(ISewingController& controller)
{
    return std::make_unique<CSwcNeedlePositionXObserver>(&controller);
}

std::unique_ptr<CSwcSewingWorker> CSwcStandardControllerParts::createSewingWorker(
    CSwcConfiguration& configuration, ISewingController& controller)
{
    // The distributor's maker is passed as a function and not run here, because it takes the axis
    // server that the worker receives in this same call. The worker declares the axes ahead of the
    // distributor and the clock generator, so they are destroyed after both.
    return std::make_unique<CSwcSewingWorkerDualLayerCoords>(
        configuration, controller, &createCoordDistributor, std::make_unique<CSwcAxisServer>());
}

std::unique_ptr<ISwcOperations> CSwcStandardControllerParts::createOperations(ISewingController& controller)
{
    return std::make_unique<CSwcOperations>(controller);
}

std::unique_ptr<ISwcFunctionChainController> CSwcStandardControllerParts::createFunctionChainController(
    ISewingController& controller, OMThread* thread)
{
    return std::make_unique<CSwcFunctionChainController>(controller, thread);
}

std::unique_ptr<ASwcObject> CSwcStandardControllerParts::createLMSUpdater(OMThread* thread)
{
    return std::unique_ptr<ASwcObject>(CSwcLMSUpdater::createInstance(thread));
}

std::unique_ptr<ISwcStitchSnapShot> CSwcStandardControllerParts::createStitchSnapShot(ISewingController& controller)
{
    return std::make_unique<CSwcStitchSnapShot>(controller);
}

std::unique_ptr<ISwcLMSSensorCB> CSwcStandardControllerParts::createLMSSensorCB(
    ISewingController& controller, OMThread* thread)
{
    return std::make_unique<CSwcLMSSensorCB>(controller, thread);
}

std::unique_ptr<CSwcMainDrive> CSwcStandardControllerParts::createMainDrive(ISewingController& controller)
{
    return std::make_unique<CSwcMainDriveComposition>(controller);
}

bool CSwcStandardControllerParts::prepareMode(ESwcSewingMode mode, CSewingController& controller)
{
    // True for both regulator modes. Where those two differ, the code below tests for VSRSewing
    // itself: free-hand sewing has vsr true, yet takes the same stop controller as regular sewing.
    const bool vsr = mode != ESwcSewingMode::Sewing;
    USPI::IUniversalSewingProcessor* processor = controller.getItsIUniversalSewingProcessor();
    controller.doRegisterCB();
    if (vsr) {
        if (ISwcStitchManager* stitchManager = controller.getItsCStitchManager())
            stitchManager->quitEditing();
        // The stitch regulator sews the single pattern.
        if (controller.isCombinationMode() && processor != nullptr) {
            const PARI::CParameterPtr single
                = PARI::makeParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false));
            // The value goes to the temporary layer, and the change is sent on only if the
            // processor answers true.
            if (processor->setControlLinkValue(single, nullptr, true, true, false, PARI::LAYER_TEMP))
                controller.sendChangeParameterRef(single);
        }
    }
    // The answers are not used.
    if (CSwcMainDrive* drive = controller.getItsCSwcMainDrive()) {
        if (mode == ESwcSewingMode::VSRSewing)
            drive->setSwcVSRStopController();
        else
            drive->setSwcStopController();
    }
    controller.setVSRModeActive(vsr);
    // This function is only switched on here: without a processor or without the parameter the
    // call is left out, and its state stays as it was.
    if (processor != nullptr
        && !processor->getControlLinkParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, -1, -1, -1).isNull())
        controller.activateVFPatternTemporaryBreakAtEnd(true);
    controller.activateVFFunctionChainSecuring(!vsr);
    controller.activateVFFunctionChainTemporaryBreakAtEnd(!vsr);
    controller.activateVFFunctionChainFootControllerBackKick(true);
    // Unlike the two chain functions above, which are on in regular sewing alone, this one is also
    // on in free-hand sewing; only VSRSewing turns it off.
    controller.activateVFActionTemporaryImmediatelyInsertSecuringStitches(mode != ESwcSewingMode::VSRSewing);
    controller.doFirstModePreparation();
    if (processor != nullptr) {
        if (vsr)
            processor->prepareVsrCombination();
        else
            processor->prepareSewingCombination();
    }
    // The worker gives the axes their roles for the mode.
    bool prepared = true;
    // Without a worker the result stays true. A refusal does not end the method early: the axis
    // ranges are still published and false is returned afterwards.
    if (CSwcSewingWorker* worker = controller.getSewingWorker()) {
        switch (mode) {
        case ESwcSewingMode::Sewing:
            prepared = worker->doPrepareSewingMode();
            break;
        case ESwcSewingMode::VSRSewing:
            prepared = worker->doPrepareVSRSewingMode();
            break;
        case ESwcSewingMode::VSRFreeHandSewing:
            prepared = worker->doPrepareVSRFreeHandSewingMode();
            break;
        }
    }
    controller.publishAxisRanges();
    return prepared;
}

} // namespace SWC
