/*
 * The base constructor sends the direction factor, so before any derived constructor body runs.
 */
#include "embroidery/emmcmd/icalculatethreadtension.h"

#include "parameters/pari/paramids.h"

namespace EMMCmd {

ICalculateThreadTension::ICalculateThreadTension() { sendFloat(PARI::EBY_THREAD_TENSION_DIRECTION_FACTOR, 1.0f); }

} // namespace EMMCmd
