#include "asl/asl/cgetversion.h"

#include "asl/asl/cvsrversions.h"
#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CGetVersion::CGetVersion(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
    : CVsrSingleCommand(reader, writer, SShape { "CGetVersion", 5, kDefaultTimeoutMs, false })
    , mVersions(versions)
{
    setRequest(sRequest.data(), 1);
}

void CGetVersion::evaluate()
{
    const std::uint8_t letter = answer(0);
    if (letter != 'B' && letter != 'E' && letter != 'H') {
        reject();
        return;
    }
    const std::string text = answerText(4);
    if (mVersions != nullptr) {
        if (letter == 'B')
            mVersions->setBootloaderVersion(text);
        else if (letter == 'E')
            mVersions->setApplicationVersion(text);
        else
            mVersions->setHardwareRevision(text);
    }
    mCallback->commandDone();
    finish();
}

} // namespace ASL
