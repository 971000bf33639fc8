#include "trace/tcs/tcsregistration.h"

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

} // namespace TCS
