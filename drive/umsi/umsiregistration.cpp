/*
 * Makes the message classes and the script command classes of the UMSI package known by calling
 * the static registerCreator of each class. Messages and commands go through two separate
 * functions, and neither calls the other, so a program that needs both has to call both. The
 * functions hold no state and hand back no result, so a caller learns nothing here about how a
 * registration went.
 */
#include "drive/umsi/umsiregistration.h"

#include "drive/umsi/ccmdumsbeforestart.h"
#include "drive/umsi/ccmdumscheckdrivedisable.h"
#include "drive/umsi/ccmdumscheckdrivestate.h"
#include "drive/umsi/ccmdumscheckresult.h"
#include "drive/umsi/ccmdumscontextwindowreached.h"
#include "drive/umsi/ccmdumscontextwindowregister.h"
#include "drive/umsi/ccmdumsdelaystart.h"
#include "drive/umsi/ccmdumsdisablestart.h"
#include "drive/umsi/ccmdumslockdrive.h"
#include "drive/umsi/ccmdumsmovetowindow.h"
#include "drive/umsi/ccmdumspositionsetmaxspeed.h"
#include "drive/umsi/ccmdumspositionwindowreached.h"
#include "drive/umsi/ccmdumsresolutiontovariable.h"
#include "drive/umsi/ccmdumswindowstatetovariable.h"
#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumshammerforbid.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"
#include "drive/umsi/cmsgumsmovetowindow.h"
#include "drive/umsi/cmsgumsmovetowindowfast.h"
#include "drive/umsi/cmsgumsovercurrentcontrol.h"
#include "drive/umsi/cmsgumspositionadjustwindowsize.h"
#include "drive/umsi/cmsgumspositionoffset.h"
#include "drive/umsi/cmsgumspositionregisterwindow.h"
#include "drive/umsi/cmsgumspositionresult.h"
#include "drive/umsi/cmsgumspositionsetmaxspeed.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cmsgumsresult.h"

namespace UMSI {

// The list is kept by hand: a message class added to the package also needs its include above and
// a line here. The function has no guard of its own against being run twice; it simply repeats the
// calls.
void registerMessages()
{
    CMsgUMSDisableStart::registerCreator();
    CMsgUMSDisableStartResult::registerCreator();
    CMsgUMSDriveState::registerCreator();
    CMsgUMSResult::registerCreator();
    CMsgUMSImmediatelyBeforeStartFailed::registerCreator();
    CMsgUMSImmediatelyBeforeStartOk::registerCreator();
    CMsgUMSImmediatelyBeforeStart::registerCreator();
    CMsgUMSMoveToWindow::registerCreator();
    CMsgUMSPositionSetMaxSpeed::registerCreator();
    CMsgUMSPositionSetMinWindowTime::registerCreator();
    CMsgUMSPositionRegisterWindow::registerCreator();
    CMsgUMSPositionWindowReached::registerCreator();
    CMsgUMSHammerForbid::registerCreator();
    CMsgUMSMoveToWindowFast::registerCreator();
    CMsgUMSOverCurrentControl::registerCreator();
    CMsgUMSPositionAdjustWindowSize::registerCreator();
    CMsgUMSPositionOffset::registerCreator();
    CMsgUMSPositionResult::registerCreator();
}

// Command classes are named one by one as well, and a class left out gets no creator from here. A
// script that names a command relies on that creator, so this has to run before such a script is
// built.
void registerCommands()
{
    CCmdUMSBeforeStart::registerCreator();
    CCmdUMSCheckDriveDisable::registerCreator();
    CCmdUMSCheckDriveState::registerCreator();
    CCmdUMSCheckResult::registerCreator();
    CCmdUMSContextWindowReached::registerCreator();
    CCmdUMSContextWindowRegister::registerCreator();
    CCmdUMSDelayStart::registerCreator();
    CCmdUMSDisableStart::registerCreator();
    CCmdUMSLockDrive::registerCreator();
    CCmdUMSMoveToWindow::registerCreator();
    CCmdUMSPositionSetMaxSpeed::registerCreator();
    CCmdUMSPositionWindowReached::registerCreator();
    CCmdUMSResolutionToVariable::registerCreator();
    CCmdUMSWindowStateToVariable::registerCreator();
}

} // namespace UMSI
