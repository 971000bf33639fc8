#pragma once

#include "swc/swc/csewingcontrollermgr.h"
#include "swc/swc/cswccontrollerparts.h"
#include "swc/swc/cswcmodechanger.h"

namespace SWC {

// The manager's two top objects: the stitch manager, then the mode changer
// over it with the controller that makeController builds.
CSwcParts makeSwcParts(
    CSewingControllerMGR& manager, OMThread* thread, const CSwcModeChanger::CControllerFactory& makeController);
// The same with the sewing controller over the standard parts.
CSwcParts makeStandardSwcParts(CSewingControllerMGR& manager, OMThread* thread);

// The controller's parts built so far: the combination starter, the
// message-bus client, the needle-position observer, the sewing worker, the
// main drive, the operation table, the function chains, the length
// measurement, the stitch snapshot and the preparation of the sewing modes; the others stay for
// their own makers.
class CSwcStandardControllerParts : public CSwcControllerParts {
public:
    std::unique_ptr<ISwcCombinationStarter> createCombinationStarter(
        ISewingController& controller, OMThread* thread) override;
    std::unique_ptr<ISwcMsgBusClient> createMsgBusClient(OMThread* thread) override;
    std::unique_ptr<ASwcObject> createNeedlePositionXObserver(ISewingController& controller) override;
    // The dual-layer worker over the axes and the coordinate distributor.
    std::unique_ptr<CSwcSewingWorker> createSewingWorker(
        CSwcConfiguration& configuration, ISewingController& controller) override;
    std::unique_ptr<CSwcMainDrive> createMainDrive(ISewingController& controller) override;
    std::unique_ptr<ISwcOperations> createOperations(ISewingController& controller) override;
    std::unique_ptr<ASwcObject> createLMSUpdater(OMThread* thread) override;
    std::unique_ptr<ISwcLMSSensorCB> createLMSSensorCB(ISewingController& controller, OMThread* thread) override;
    std::unique_ptr<ISwcFunctionChainController> createFunctionChainController(
        ISewingController& controller, OMThread* thread) override;
    std::unique_ptr<ISwcStitchSnapShot> createStitchSnapShot(ISewingController& controller) override;
    // The start of a sewing mode on the controller; true unless a part
    // that answers refuses.
    bool prepareMode(ESwcSewingMode mode, CSewingController& controller) override;
};

} // namespace SWC
