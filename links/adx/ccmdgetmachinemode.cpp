#include "links/adx/ccmdgetmachinemode.h"

#include "links/adx/cmachinemode.h"
#include "links/adx/cservice.h"

namespace ADX {

CCmdGetMachineMode::CCmdGetMachineMode(const CADXInputStreamPtr& stream, std::uint32_t blockLength)
{
    readParameters(*stream, blockLength);
}

bool CCmdGetMachineMode::execute()
{
    int runMode = 0;
    bool ebyRunningAllowed = false;
    if (mService != nullptr) {
        mService->refreshRunMode();
        runMode = mService->getRunMode();
        ebyRunningAllowed = mService->isEbyRunningAllowed();
    }
    CMachineMode(runMode, ebyRunningAllowed).writeRecord(mStatus);
    notifyDone(0);
    return true;
}

} // namespace ADX
