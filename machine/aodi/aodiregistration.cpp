#include "machine/aodi/aodiregistration.h"

#include "machine/aodi/cmsgaodstartplayingwavefile.h"

namespace AODI {

void registerMessages() { CMsgAODStartPlayingWaveFile::registerCreator(); }

} // namespace AODI
