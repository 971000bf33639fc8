/*
 * Makes each of three command classes register its own creator, so a further command needs its
 * call added here.
 */
#include "swc/swc/swcregistration.h"

#include "swc/swc/ccmdswcloadnewcombination.h"
#include "swc/swc/ccmdswcloadsewcatalogentries.h"
#include "swc/swc/ccmdswcsavestitchsnapshot.h"

namespace SWC {

void registerCommands()
{
    CCmdSWCLoadNewCombination::registerCreator();
    CCmdSWCLoadSewCatalogEntries::registerCreator();
    CCmdSWCSaveStitchSnapshot::registerCreator();
}

} // namespace SWC
