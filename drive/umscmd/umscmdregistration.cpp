#include "drive/umscmd/umscmdregistration.h"

#include "drive/umscmd/ccmdumscalibration55rpm.h"
#include "drive/umscmd/ccmdumscalibrationcalculate.h"
#include "drive/umscmd/ccmdumscalibrationgetspeed.h"
#include "drive/umscmd/ccmdumsstartmovetowindow.h"
#include "drive/umscmd/ccmdumswindowstateinmodetovariable.h"

namespace UMSCmd {

void registerCommands()
{
    CCmdUMSCalibration55rpm::registerCreator();
    CCmdUMSCalibrationCalculate::registerCreator();
    CCmdUMSCalibrationGetSpeed::registerCreator();
    CCmdUMSStartMoveToWindow::registerCreator();
    CCmdUMSWindowStateInModeToVariable::registerCreator();
}

} // namespace UMSCmd
