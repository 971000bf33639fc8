/*
 * Takes the release and stop values straight from the item; a generation overrides either method
 * to supply its own.
 */
#include "embroidery/emmcmd/imodulemoveparameters.h"

#include "embroidery/ebyi/idrivespeeditem.h"

namespace EMMCmd {

IModuleMoveParameters::~IModuleMoveParameters() = default;

double IModuleMoveParameters::getReleaseValue(EBYI::IDriveSpeedItem& item) { return item.getReleaseConf(); }

double IModuleMoveParameters::getStopValue(EBYI::IDriveSpeedItem& item) { return item.getEfStop(); }

} // namespace EMMCmd
