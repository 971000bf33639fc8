#include "embroidery/emmcmdng/cmodulechecks.h"

#include "embroidery/ebyi/cmsgebymodulesensorsactivestate.h"
#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/emmcmdng/cebyhoopstate.h"
#include "embroidery/emmcmdng/cebymodule.h"

namespace EMMCmdNG {

namespace {

    void end(CMDI::ICmd& command, bool successful)
    {
        if (successful)
            command.notifySuccessful();
        else
            command.notifyFailed();
    }

} // namespace

void CCmdEMMCalibrationWithHoopAllowed::doExecute()
{
    EBYI::IEbyDesign* design = EBYI::IEbyDesign::getInstance();
    bool allowed = false;
    if (design != nullptr) {
        allowed = design->isCalibrationAllowedHoop();
        if (!allowed && design->isCalibrationCheckHoop()) {
            const MMU::CRcPtr<const EBYI::CMsgEBYModuleSensorsActiveState> sensors
                = EBYI::CMsgEBYModuleSensorsActiveState::getLastMessage();
            allowed = sensors && sensors->getXAxisSensorIsActivated();
        }
    }
    end(*this, allowed);
}

void CCmdEMMHoopStateHasChanged::doExecute() { end(*this, CEbyHoopState::isHoopChanging()); }

void CCmdEMMModuleInHoopExchangePosition::doExecute() { end(*this, CEbyModule::getInstance().isInExchangePosition()); }

void CCmdEMMMoveModuleWithHoopAttached::doExecute() { end(*this, EBYI::IEbyHoop::getInstance() != nullptr); }

} // namespace EMMCmdNG
