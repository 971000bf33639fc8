/*
 * Registers the creators of the log file messages and of the text copy command; scripts can use
 * that command once registerCommands() has run.
 */
#include "trace/tcs/tcsregistration.h"

#include "trace/tcs/ccmdtcswritelogtotextfile.h"
#include "trace/tcs/cmsgtcsappendlogtofile.h"
#include "trace/tcs/cmsgtcsenablelogtofile.h"
#include "trace/tcs/cmsgtcswritelogtofile.h"

namespace TCS {

void registerMessages()
{
    CMsgTCSEnableLogToFile::registerCreator();
    CMsgTCSWriteLogToFile::registerCreator();
    CMsgTCSAppendLogToFile::registerCreator();
}

void registerCommands() { CCmdTCSWriteLogToTextfile::registerCreator(); }

} // namespace TCS
