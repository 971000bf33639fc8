#include "machine/aodi/aodiregistration.h"

#include "machine/aodi/cmsgaodplayingwavefilestatechanged.h"
#include "machine/aodi/cmsgaodstartplayingwavefile.h"
#include "machine/aodi/cmsgaodstopplayingwavefile.h"

namespace AODI {

void registerMessages()
{
    CMsgAODStartPlayingWaveFile::registerCreator();
    CMsgAODPlayingWaveFileStateChanged::registerCreator();
    CMsgAODStopPlayingWaveFile::registerCreator();
}

} // namespace AODI
