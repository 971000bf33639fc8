#include "swc/swc/cswcstandardparts.h"

#include "swc/swc/cstitchmanager.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswcmsgbusclient.h"
#include "swc/swc/cswcneedlepositionxobserver.h"

#include <utility>

namespace SWC {

CSwcParts makeSwcParts(
    CSewingControllerMGR& manager, OMThread* thread, const CSwcModeChanger::CControllerFactory& makeController)
{
    CSwcParts parts;
    auto stitchManager = std::make_unique<CStitchManager>(thread);
    parts.mModeChanger
        = std::make_unique<CSwcModeChanger>(manager.getName(), stitchManager.get(), &manager, thread, makeController);
    parts.mStitchManager = std::move(stitchManager);
    return parts;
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

} // namespace SWC
