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

#include <cstdint>
#include <memory>

class OMThread;

namespace SWC {

class CSewingController;
class CSwcConfiguration;
class ISewingController;

// The sewing modes the controller prepares.
enum class ESwcSewingMode : std::uint8_t { Sewing, VSRSewing, VSRFreeHandSewing };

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
    virtual std::unique_ptr<ISwcFunctionChainController> createFunctionChainController(ISewingController&, OMThread*)
    {
        return nullptr;
    }
    virtual std::unique_ptr<ISwcOperations> createOperations(ISewingController&) { return nullptr; }
    virtual std::unique_ptr<ISwcMsgBusClient> createMsgBusClient(OMThread*) { return nullptr; }
    virtual std::unique_ptr<ISwcStitchSnapShot> createStitchSnapShot(ISewingController&) { return nullptr; }

    // The preparation of a sewing mode on the controller; false while the
    // sewing modes are not given.
    virtual bool prepareMode(ESwcSewingMode, CSewingController&) { return false; }
};

} // namespace SWC
