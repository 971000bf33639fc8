/*
 * Sends 'J' and passes a valid one-byte answer on through modeIs; other bytes are rejected.
 */
#include "asl/asl/cgetmode.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ivsrcommandexecutor.h"
#include "asl/asl/ivsrfootcb.h"

namespace ASL {

CGetMode::CGetMode(CVSRReader* reader, CVSRWriter* writer)
    : CVsrSingleCommand(reader, writer, SShape { "CGetMode", 1, kDefaultTimeoutMs, true })
{
    setRequest(&mRequestByte, 1);
}

void CGetMode::evaluate()
{
    const std::uint8_t mode = answer(0);
    if (mode != 'a' && mode != 'p') {
        reject();
        return;
    }
    trace(TCSI::eTraceInfo, mode == 'a' ? "CR:Mode*a****************" : "CR:Mode*p****************");
    mCallback->modeIs(static_cast<char>(mode));
    finish();
}

// The count is compared before it is raised: starting from 0, kRetryMax time-outs go to the
// executor, and the next one reports commandTimeout.
void CGetMode::onTimeElapsed()
{
    mWriter->releaseWrite();
    if (mTimeoutRetries >= kRetryMax) {
        mCallback->commandTimeout();
        finish();
        return;
    }
    mExecutor->onCommandTimeout(this, mCallback);
    ++mTimeoutRetries;
}

} // namespace ASL
