#pragma once

#include "swc/swc/aswcobject.h"
#include "swc/swc/cswcmaindrive.h"
#include "swc/swc/cswcsewingworker.h"
#include "swc/swc/iswccombinationstarter.h"
#include "swc/swc/iswcfunctionchaincontroller.h"
#include "swc/swc/iswclmssensorcb.h"
#include "swc/swc/iswcmsgbusclient.h"
#include "swc/swc/iswcoperations.h"
#include "swc/swc/iswcstitchsnapshot.h"

#include <memory>

class OMThread;

namespace SWC {

class CSwcConfiguration;
class ISewingController;

// Makes the parts of the sewing controller object. A part that is not made
// (null) leaves the controller without it: every operation on it then does
// nothing and answers false.
class CSwcControllerParts {
public:
    virtual ~CSwcControllerParts() = default;

    // The process-wide length-measurement updater, made unless it exists;
    // deleted with the controller.
    virtual std::unique_ptr<ASwcObject> createLMSUpdater(OMThread*) { return nullptr; }
    virtual std::unique_ptr<ISwcCombinationStarter> createCombinationStarter(ISewingController&, OMThread*)
    {
        return nullptr;
    }
    virtual std::unique_ptr<CSwcSewingWorker> createSewingWorker(CSwcConfiguration&, ISewingController&)
    {
        return nullptr;
    }
    virtual std::unique_ptr<CSwcMainDrive> createMainDrive(ISewingController&) { return nullptr; }
    virtual std::unique_ptr<ASwcObject> createNeedlePositionXObserver(ISewingController&) { return nullptr; }
    virtual std::unique_ptr<ISwcLMSSensorCB> createLMSSensorCB(ISewingController&, OMThread*) { return nullptr; }
    virtual std::unique_ptr<ISwcFunctionChainController> createFunctionChainController(ISewingController&)
    {
        return nullptr;
    }
    virtual std::unique_ptr<ISwcOperations> createOperations(ISewingController&) { return nullptr; }
    virtual std::unique_ptr<ISwcMsgBusClient> createMsgBusClient(OMThread*) { return nullptr; }
    virtual std::unique_ptr<ISwcStitchSnapShot> createStitchSnapShot(ISewingController&) { return nullptr; }
};

} // namespace SWC
