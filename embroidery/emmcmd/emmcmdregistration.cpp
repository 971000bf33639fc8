#include "embroidery/emmcmd/emmcmdregistration.h"

#include "embroidery/emmcmd/ccmdemmcheckcut.h"
#include "embroidery/emmcmd/ccmdemmchecktieoff.h"
#include "embroidery/emmcmd/ccmdemmchecktieon.h"
#include "embroidery/emmcmd/ccmdemmcmdusercancelled.h"
#include "embroidery/emmcmd/ccmdemmdesignloaded.h"
#include "embroidery/emmcmd/ccmdemmebypositionisinhooparea.h"
#include "embroidery/emmcmd/ccmdemmebystartpositioninnexthoopposition.h"
#include "embroidery/emmcmd/ccmdemmebystartpositionisinhooparea.h"
#include "embroidery/emmcmd/ccmdemmgeteepromparameter.h"
#include "embroidery/emmcmd/ccmdemminitialisestitchdatabuffer.h"
#include "embroidery/emmcmd/ccmdemminserttieoff.h"
#include "embroidery/emmcmd/ccmdemminserttieon.h"
#include "embroidery/emmcmd/ccmdemmmodulemoveparameterstovariable.h"
#include "embroidery/emmcmd/ccmdemmseteepromparameter.h"
#include "embroidery/emmcmd/ccmdemmsethooppositions.h"
#include "embroidery/emmcmd/ccmdemmstitchdatatovariable.h"
#include "embroidery/emmcmd/ccmdemmstitchingstatus.h"
#include "embroidery/emmcmd/ccmdemmtieoffspeed.h"

namespace EMMCmd {

void registerCommands()
{
    CCmdEMMCheckCut::registerCreator();
    CCmdEMMCheckTieOff::registerCreator();
    CCmdEMMCheckTieOn::registerCreator();
    CCmdEMMCmdUserCancelled::registerCreator();
    CCmdEMMDesignLoaded::registerCreator();
    CCmdEMMEbyPositionIsInHoopArea::registerCreator();
    CCmdEMMEbyStartPositionInNextHoopPosition::registerCreator();
    CCmdEMMEbyStartPositionIsInHoopArea::registerCreator();
    CCmdEMMGetEepromParameter::registerCreator();
    CCmdEMMInitialiseStitchDataBuffer::registerCreator();
    CCmdEMMInsertTieOff::registerCreator();
    CCmdEMMInsertTieOn::registerCreator();
    CCmdEMMModuleMoveParametersToVariable::registerCreator();
    CCmdEMMSetEepromParameter::registerCreator();
    CCmdEMMSetHoopPositions::registerCreator();
    CCmdEMMStitchDataToVariable::registerCreator();
    CCmdEMMStitchingStatus::registerCreator();
    CCmdEMMTieOffSpeed::registerCreator();
}

} // namespace EMMCmd
