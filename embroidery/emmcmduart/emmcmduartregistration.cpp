/*
 * Makes the serial versions of the move and hoop type commands available by calling
 * registerCreator on each class. Nothing in this code registers a class by itself: a further
 * command of this kind needs its include and its own call in registerCommands, which has to run
 * before such a command is asked for.
 */
#include "embroidery/emmcmduart/emmcmduartregistration.h"

#include "embroidery/emmcmduart/ccmdemmextmovemoduledriverunninguart.h"
#include "embroidery/emmcmduart/ccmdemmextmovemoduletoreferencepositionuart.h"
#include "embroidery/emmcmduart/ccmdemmgetandsethooptypeuart.h"
#include "embroidery/emmcmduart/ccmdemmmovemoduledriverunninguart.h"
#include "embroidery/emmcmduart/ccmdemmmovemoduleoffsetuart.h"
#include "embroidery/emmcmduart/ccmdemmmovemoduletohooppositionuart.h"
#include "embroidery/emmcmduart/ccmdemmmovemoduletoreferencepositionuart.h"

namespace EMMCmdUART {

void registerCommands()
{
    CCmdEMMExtMoveModuleDriveRunningUART::registerCreator();
    CCmdEMMExtMoveModuleToReferencePositionUART::registerCreator();
    CCmdEMMGetAndSetHoopTypeUART::registerCreator();
    CCmdEMMMoveModuleDriveRunningUART::registerCreator();
    CCmdEMMMoveModuleOffsetUART::registerCreator();
    CCmdEMMMoveModuleToHoopPositionUART::registerCreator();
    CCmdEMMMoveModuleToReferencePositionUART::registerCreator();
}

} // namespace EMMCmdUART
