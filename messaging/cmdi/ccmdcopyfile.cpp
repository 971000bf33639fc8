#include "messaging/cmdi/ccmdcopyfile.h"

#include "frame/ossi/iosservicemgr.h"
#include "trace/seri/cutilities.h"
#include "trace/tcsi/tracetypes.h"

namespace CMDI {

std::string CCmdCopyFile::targetPath(const std::string& destination, std::int32_t backupNr)
{
    if (backupNr <= 0)
        return destination;
    const std::string number = std::to_string(backupNr);
    // The dot of the file's own name: a dot in a folder name is left alone,
    // and a name without one gets the number at its end.
    const std::size_t nameStart = destination.find_last_of("\\/|");
    const std::size_t dot = destination.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return destination + number;
    return destination.substr(0, dot) + number + destination.substr(dot);
}

void CCmdCopyFile::doExecute()
{
    const std::string target = targetPath(mDestinationPath, mBackupNr);
    if (SERI::CUtilities::copyFile(mSourcePath, target)) {
        notifySuccessful();
        return;
    }
    trace("Failed to copy from " + mSourcePath + " to " + target, TCSI::eTraceError);
    notifyFailed();
}

void CCmdGetFreeMemSize::doExecute()
{
    if (!OSSI::hasInstance()) {
        notifyFailed();
        return;
    }
    std::uint32_t heapSize = 0;
    std::uint32_t used = 0;
    OSSI::getInstance()->getHeapUsage(heapSize, used);
    const std::uint32_t freeBytes = heapSize > used ? heapSize - used : 0;
    const std::uint32_t value = mBlockSize > 1 ? freeBytes / static_cast<std::uint32_t>(mBlockSize) : freeBytes;
    getSession()->getVariableContext(true)->setVariable(mResult, static_cast<double>(value));
    notifySuccessful();
}

} // namespace CMDI
