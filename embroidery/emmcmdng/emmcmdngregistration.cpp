/*
 * Enters the module's script commands into the command factory by calling each class's own
 * registerCreator. The calls take no arguments and pass nothing on to each other, so this function
 * is simply the list of what it registers.
 */
#include "embroidery/emmcmdng/emmcmdngregistration.h"

#include "embroidery/emmcmdng/ccmdemmbootloadercmd.h"
#include "embroidery/emmcmdng/ccmdemmflashmemory.h"
#include "embroidery/emmcmdng/cfirmwarecommands.h"
#include "embroidery/emmcmdng/cmodulechecks.h"
#include "embroidery/emmcmdng/cmodulequeries.h"

namespace EMMCmdNG {

// Registration is an explicit call and not the work of static objects, so this function enters
// none of the commands until it runs. A new command class needs its header above and its call in
// this list.
void registerCommands()
{
    CCmdEMMBootloaderCmd::registerCreator();
    CCmdEMMCalibrationWithHoopAllowed::registerCreator();
    CCmdEMMChangeBaudRate::registerCreator();
    CCmdEMMCheckMinFWVersion::registerCreator();
    CCmdEMMGetAndSetModuleSensorsState::registerCreator();
    CCmdEMMGetErrorCode::registerCreator();
    CCmdEMMGetFirmwareVersion::registerCreator();
    CCmdEMMGetFirmwareVersionExtended::registerCreator();
    CCmdEMMGetModulePosition::registerCreator();
    CCmdEMMGetModuleSensorsActiveState::registerCreator();
    CCmdEMMHoopStateHasChanged::registerCreator();
    CCmdEMMModuleInHoopExchangePosition::registerCreator();
    CCmdEMMMoveModuleWithHoopAttached::registerCreator();
    CCmdEMMReadFromFlashMemory::registerCreator();
    CCmdEMMSendData::registerCreator();
    CCmdEMMSendDataWaitAcknowledgeNG::registerCreator();
    CCmdEMMSendDataWaitResponseNG::registerCreator();
    CCmdEMMSendFileData::registerCreator();
    CCmdEMMUpdateFirmwareVersion::registerCreator();
    CCmdEMMWaitCmdConfirmation::registerCreator();
    CCmdEMMWriteToFlashMemory::registerCreator();
}

} // namespace EMMCmdNG
