/*
 * Calls registerCreator of each message class in the package, after which the factory can build
 * them from their class names.
 */
#include "asl/asli/asliregistration.h"

#include "asl/asli/cmsgasldisabletieon.h"
#include "asl/asli/cmsgaslfabricmovedtoofast.h"
#include "asl/asli/cmsgaslforceupdate.h"
#include "asl/asli/cmsgaslrange.h"
#include "asl/asli/cmsgaslsetstitchlength.h"
#include "asl/asli/cmsgaslsew.h"
#include "asl/asli/cmsgaslsewactive.h"
#include "asl/asli/cmsgaslsewresult.h"
#include "asl/asli/cmsgaslupdatefailed.h"
#include "asl/asli/cmsgaslupdatesuccessful.h"

namespace ASLI {

// A new message class needs its include and its line here; without them creation by name does not
// find it.
void registerMessages()
{
    CMsgASLDisableTieOn::registerCreator();
    CMsgASLFabricMovedTooFast::registerCreator();
    CMsgASLForceUpdate::registerCreator();
    CMsgASLRange::registerCreator();
    CMsgASLSetStitchLength::registerCreator();
    CMsgASLSew::registerCreator();
    CMsgASLSewActive::registerCreator();
    CMsgASLSewResult::registerCreator();
    CMsgASLUpdateFailed::registerCreator();
    CMsgASLUpdateSuccessful::registerCreator();
}

} // namespace ASLI
