#include "asl/asli/asliregistration.h"

#include "asl/asli/cmsgaslfabricmovedtoofast.h"
#include "asl/asli/cmsgaslrange.h"
#include "asl/asli/cmsgaslsetstitchlength.h"

namespace ASLI {

void registerMessages()
{
    CMsgASLFabricMovedTooFast::registerCreator();
    CMsgASLRange::registerCreator();
    CMsgASLSetStitchLength::registerCreator();
}

} // namespace ASLI
