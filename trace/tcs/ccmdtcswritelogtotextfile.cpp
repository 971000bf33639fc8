#include "trace/tcs/ccmdtcswritelogtotextfile.h"

#include "trace/tcs/writelogtotextfile.h"

namespace TCS {

void CCmdTCSWriteLogToTextfile::doExecute()
{
    // The reason of a failure is already on the "TCS" area.
    std::string error;
    if (writeLogToTextfile(mFilename, error))
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace TCS
