/*
 * Makes the power-down command known by registering its creator.
 */
#include "machine/pdoi/pdoiregistration.h"

#include "machine/pdoi/ccmdpdopowerdown.h"

namespace PDOI {

void registerCommands() { CCmdPDOPowerDown::registerCreator(); }

} // namespace PDOI
