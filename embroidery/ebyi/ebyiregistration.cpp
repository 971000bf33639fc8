/*
 * Makes the embroidery messages and script commands known to their factories, so that they can be
 * created from a class name. Each class brings its own registerCreator, and the two functions here
 * gather the calls, which keeps the choice of classes in one place. Messages and commands are
 * entered by separate functions, and neither calls the other. A class that is missing from the
 * lists still compiles, so the gap shows only when its name is looked up.
 */
#include "embroidery/ebyi/ebyiregistration.h"

#include "embroidery/ebyi/ccmdebycalibratemodule.h"
#include "embroidery/ebyi/ccmdebyclearhoopstatus.h"
#include "embroidery/ebyi/ccmdebydetecthoop.h"
#include "embroidery/ebyi/ccmdebygethoopposition.h"
#include "embroidery/ebyi/ccmdebyloaddesign.h"
#include "embroidery/ebyi/ccmdebymovehooptodefinedposition.h"
#include "embroidery/ebyi/ccmdebymovemodulerelative.h"
#include "embroidery/ebyi/cmsgebycalibratemodule.h"
#include "embroidery/ebyi/cmsgebydetecthoop.h"
#include "embroidery/ebyi/cmsgebyembroiderytimes.h"
#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebyhoopposition.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "embroidery/ebyi/cmsgebyincreasethreadtensiononebystart.h"
#include "embroidery/ebyi/cmsgebyloadstitchdata.h"
#include "embroidery/ebyi/cmsgebymodulecoordinates.h"
#include "embroidery/ebyi/cmsgebymodulesensorsactivestate.h"
#include "embroidery/ebyi/cmsgebymodulesensorsstate.h"
#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/cmsgebymovehooptoposition.h"
#include "embroidery/ebyi/cmsgebymovehooptopositionandsetstitchindex.h"
#include "embroidery/ebyi/cmsgebymovemoduletoparkposition.h"
#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebyrunningisallowed.h"
#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/ebyi/cmsgebystitchdata.h"
#include "embroidery/ebyi/cmsgebystitchingstarted.h"
#include "embroidery/ebyi/cmsgebystitchingstatus.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "embroidery/ebyi/cmsgebytracebufferelement.h"
#include "embroidery/ebyi/cmsgebytriggerthreadtensionstrategy.h"
#include "embroidery/ebyi/cmsgebywritestitchindextoeeprom.h"

namespace EBYI {

// CMsgEBYLoadStitchData is not entered although its header is included: createMessage answers null
// for that name and reports an assertion, and the message test expects both. Entering it here
// would make that test fail. A new message that must be creatable by name needs its include above
// and a line here.
void registerMessages()
{
    CMsgEBYCalibrateModule::registerCreator();
    CMsgEBYDetectHoop::registerCreator();
    CMsgEBYEmbroideryTimes::registerCreator();
    CMsgEBYErrorCode::registerCreator();
    CMsgEBYHoopPosition::registerCreator();
    CMsgEBYHoopStatus::registerCreator();
    CMsgEBYIncreaseThreadTensionOnEbyStart::registerCreator();
    CMsgEBYModuleCoordinates::registerCreator();
    CMsgEBYModuleSensorsActiveState::registerCreator();
    CMsgEBYModuleSensorsState::registerCreator();
    CMsgEBYMoveHoopToDefinedPosition::registerCreator();
    CMsgEBYMoveHoopToPosition::registerCreator();
    CMsgEBYMoveHoopToPositionAndSetStitchIndex::registerCreator();
    CMsgEBYMoveModuleToParkPosition::registerCreator();
    CMsgEBYReceiveData::registerCreator();
    CMsgEBYRunningIsAllowed::registerCreator();
    CMsgEBYSelectedVirtualHoop::registerCreator();
    CMsgEBYSendData::registerCreator();
    CMsgEBYStitchData::registerCreator();
    CMsgEBYStitchingStarted::registerCreator();
    CMsgEBYStitchingStatus::registerCreator();
    CMsgEBYStitchingStopped::registerCreator();
    CMsgEBYTraceBufferElement::registerCreator();
    CMsgEBYTriggerThreadTensionStrategy::registerCreator();
    CMsgEBYWriteStitchIndexToEeprom::registerCreator();
}

// Some commands share the end of their name with a message, such as CCmdEBYDetectHoop and
// CMsgEBYDetectHoop. They are different classes, and entering one does not enter the other, so a
// pair needs a line in both functions.
void registerCommands()
{
    CCmdEBYCalibrateModule::registerCreator();
    CCmdEBYClearHoopStatus::registerCreator();
    CCmdEBYDetectHoop::registerCreator();
    CCmdEBYGetHoopPosition::registerCreator();
    CCmdEBYLoadDesign::registerCreator();
    CCmdEBYMoveHoopToDefinedPosition::registerCreator();
    CCmdEBYMoveModuleRelative::registerCreator();
}

} // namespace EBYI
